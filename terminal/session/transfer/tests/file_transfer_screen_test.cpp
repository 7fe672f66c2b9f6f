// The progress display in the terminal: its lines for files of unknown and known size, at
// most one line a second but always the final one, the name a remote chose shown without
// its control characters, and the busy state and cursor around a transfer.
#include "terminal/session/transfer/file_transfer_screen.h"

#include "terminal/session/transfer/tests/transfer_test_support.h"

namespace {

class FileTransferScreenTest : public TransferTest {
protected:
    FileTransferScreen screen_{session_.Parts(), u"zmodem"};
};

constexpr char kStartLine[] = "\r\nStarting zmodem transfer.  Press Ctrl+C to cancel.";

}  // namespace

TEST_F(FileTransferScreenTest, AFileOfUnknownSizeShowsBytesRateAndElapsedTime) {
    screen_.Begin();
    EXPECT_EQ(session_.calls, (std::vector<std::string>{"busy 1", "cursor 0"}));
    // The remote chose the name: its escape sequence must not reach the terminal.
    screen_.SetFileName(u"a\x1b[2J.bin");
    screen_.OnProgress(0, 0, 0);
    Advance(2000);
    screen_.OnProgress(0, 500, 0);
    screen_.End();
    screen_.End();
    EXPECT_EQ(session_.terminal, std::string(kStartLine) +
                                     "\r\nTransferring a[2J.bin...\r\n"
                                     "\r          0 bytes     0 bytes/sec 00:00:01   0 Errors"
                                     "\r        500 bytes   250 bytes/sec 00:00:02   0 Errors"
                                     "\r\n\r\n");
    EXPECT_EQ(session_.calls,
              (std::vector<std::string>{"busy 1", "cursor 0", "cursor 1", "busy 0"}));
}

TEST_F(FileTransferScreenTest, AFileOfKnownSizeShowsPercentKilobytesAndTimeLeft) {
    screen_.Begin();
    screen_.SetFileName(u"b.bin");
    // Within the second of the name line: no progress line yet.
    screen_.OnProgress(0, 0, 5000);
    screen_.OnProgress(0, 1000, 5000);
    Advance(1000);
    screen_.OnProgress(0, 2500, 5000);
    screen_.OnError();
    // The final line comes even within the same second, with the elapsed time.
    screen_.OnProgress(0, 5000, 5000);
    EXPECT_EQ(session_.terminal, std::string(kStartLine) +
                                     "\r\nTransferring b.bin...\r\n"
                                     "\r   50%       2 KB    2 KB/s 00:00:01 ETA   0 Errors"
                                     "\r  100%       4 KB    4 KB/s 00:00:01       1 Errors\r\n");
}

TEST_F(FileTransferScreenTest, AResumedFileCountsItsRateFromWhereItResumedAndTheNextFileBelow) {
    screen_.Begin();
    screen_.SetFileName(u"c.bin");
    screen_.OnProgress(600, 0, 1000);
    Advance(2000);
    screen_.OnProgress(600, 1000, 1000);
    screen_.OnNextFile();
    screen_.SetFileName(u"d.bin");
    screen_.OnProgress(0, 0, 0);
    EXPECT_EQ(session_.terminal,
              std::string(kStartLine) +
                  "\r\nTransferring c.bin...\r\n"
                  "\r  100%    1000 bytes  200 bytes/s 00:00:02       0 Errors\r\n"
                  "\r\n\r\nTransferring d.bin...\r\n"
                  "\r          0 bytes     0 bytes/sec 00:00:01   0 Errors");
}
