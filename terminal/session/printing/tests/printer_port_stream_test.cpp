// The printer port: bytes to a port device or file, the printer's answers back to the
// connection, the end of controller mode split between passes, a port that cannot open.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "foundation/counted_object.h"
#include "platform/tests/temp_folder.h"
#include "platform/text.h"
#include "terminal/session/printing/printer_port_stream.h"
#include "terminal/session/printing/tests/printing_test_support.h"

namespace {

using printing_test::RecordingConnection;
using printing_test::RecordingPrintSession;

// Drives a port stream against two kinds of port: a plain file, read back here to see which bytes
// have been written so far, and a pseudo-terminal whose peer thread echoes everything, so that
// printer answers can be followed to a recording connection. Received data comes from a string
// source, whose unread rest shows where the stream stopped consuming.
std::string ReadPortFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A pseudo-terminal standing for a printer: whatever is printed to it, it answers back.
class EchoingPrinterPeer {
public:
    EchoingPrinterPeer() {
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // If one of these steps fails, portPath_ stays empty, which the test asserts against
        // before it uses the port.
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0) {
            portPath_ = ::ptsname(master_);
        }
        // Started last, when the descriptor is settled. Should the setup have failed with master_
        // at -1, poll ignores the negative descriptor and the loop just waits until it is stopped.
        echo_ = std::thread([this] { Echo(); });
    }
    ~EchoingPrinterPeer() {
        // The order matters: the thread uses master_ until it is joined, so the descriptor is
        // closed only after that.
        stop_ = true;
        echo_.join();
        ::close(master_);
    }
    const std::string& PortPath() const { return portPath_; }

private:
    void Echo() {
        char bytes[256];
        while (!stop_) {
            pollfd wait{master_, POLLIN, 0};
            // The 20 ms timeout bounds how long the destructor waits for the thread to notice
            // stop_.
            if (::poll(&wait, 1, 20) <= 0 || (wait.revents & POLLIN) == 0) {
                continue;
            }
            const ssize_t count = ::read(master_, bytes, sizeof bytes);
            if (count > 0) {
                [[maybe_unused]] const ssize_t written = ::write(master_, bytes, count);
            }
        }
    }

    int master_ = -1;
    std::string portPath_;
    // Atomic because the destructor sets it while the echo thread reads it.
    std::atomic<bool> stop_{false};
    std::thread echo_;
};

TEST(PrinterPortStream, PrinterAnswersReachTheConnection) {
    EchoingPrinterPeer printer;
    ASSERT_FALSE(printer.PortPath().empty());
    YUnknownPointer<RecordingConnection> connection(new RecordingConnection, true);
    RecordingPrintSession session;
    PrinterPortStream stream(session, platform::ToUtf16(printer.PortPath(), platform::CP_UTF8),
                             nullptr, connection.Get(), "VT100");
    ASSERT_FALSE(stream.IsFailed());

    StringReceiveSource link;
    link.Append("status?\r\n\x1b[4ion screen");
    EXPECT_FALSE(stream.PrintReceived(link));
    EXPECT_EQ(link.Unread(), "on screen");
    // The echo arrives from other threads, so the test waits for its 9 characters: seven of
    // "status?" plus CR and LF.
    EXPECT_EQ(connection->WaitForWritten(9), "status?\r\n");

    // While the connection takes nothing, answers wait for it to be ready again.
    connection->SetBlocked(true);
    // The closing line feed makes the stream write the collected line to the port.
    for (char16_t ch : std::u16string(u"more\n")) {
        stream.PutChar(ch, 0);
    }
    // Gives the echo time to come back, so that the unchanged text below means the answer was held
    // and not merely late.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(connection->WaitForWritten(0), "status?\r\n");
    connection->SetBlocked(false);
    // The 9 characters from before and the 5 of "more" with its line feed.
    EXPECT_EQ(connection->WaitForWritten(14), "status?\r\nmore\n");
    EXPECT_TRUE(session.reports.empty());
}

TEST(PrinterPortStream, EndSequenceSplitBetweenPassesIsFound) {
    const std::string received = "data\x1b[4i";
    // The literals are broken after \x9b because a hex escape would otherwise take the following 4
    // as one more digit.
    const struct {
        const char* emulation;
        std::string received;
    } cases[] = {{"VT100", "data\x1b[4i"},
                 {"VT220",
                  "data\x9b"
                  "4i"},
                 {"WYSE50", "data\x14"}};
    for (const auto& test : cases) {
        // Starts at 1 and stops before the full length, so neither pass is without bytes. For the
        // 8 bytes of the VT100 case that gives splits 1 to 7, of which 5 to 7 cut through the end
        // sequence.
        for (std::size_t split = 1; split < test.received.size(); ++split) {
            SCOPED_TRACE(std::string(test.emulation) + " split at " + std::to_string(split));
            TempFolder folder;
            const std::string port = folder.Path() + "/printer";
            std::ofstream(port).close();
            RecordingPrintSession session;
            StringReceiveSource link;
            {
                // The inner scope releases the stream before the file is read, as "data" has no
                // line end that would write it out earlier.
                PrinterPortStream stream(session, platform::ToUtf16(port, platform::CP_UTF8),
                                         nullptr, nullptr, test.emulation);
                link.Append(test.received.substr(0, split));
                EXPECT_TRUE(stream.PrintReceived(link));
                link.Append(test.received.substr(split) + "after");
                EXPECT_FALSE(stream.PrintReceived(link));
                EXPECT_EQ(link.Unread(), "after");
            }
            EXPECT_EQ(ReadPortFile(port), "data");
        }
    }
}

TEST(PrinterPortStream, PortThatCannotOpenIsReportedOnceAndDiscards) {
    RecordingPrintSession session;
    PrinterPortStream stream(session, u"/nonexistent/lp9", nullptr, nullptr, "VT100");
    EXPECT_TRUE(stream.IsFailed());
    ASSERT_EQ(session.reports.size(), 1u);
    EXPECT_EQ(session.reports[0].code, 0xE100001Au);
    EXPECT_EQ(
        session.reports[0].text.rfind(u"Could not open printer port /nonexistent/lp9:\r\n\r\n", 0),
        0u);

    StringReceiveSource link;
    link.Append("discarded\x1b[4ishown");
    // A failed stream still looks for the end of controller mode; otherwise the text meant for the
    // screen would be discarded too.
    EXPECT_FALSE(stream.PrintReceived(link));
    EXPECT_EQ(link.Unread(), "shown");
    link.Append("more");
    EXPECT_TRUE(stream.PrintReceived(link));
    EXPECT_EQ(link.Unread(), "");
    EXPECT_FALSE(stream.PutChar(u'x', 0));
    EXPECT_EQ(session.reports.size(), 1u);
}

TEST(PrinterPortStream, CollectedBytesAreWrittenAtLineEndsAndRelease) {
    TempFolder folder;
    const std::string port = folder.Path() + "/printer";
    std::ofstream(port).close();
    RecordingPrintSession session;
    {
        PrinterPortStream stream(session, platform::ToUtf16(port, platform::CP_UTF8), nullptr,
                                 nullptr, "WYSE60");
        for (char16_t ch : std::u16string(u"one\ntwo")) {
            stream.PutChar(ch, 0);
        }
        // Only the finished line is in the file; "two" is still being collected.
        EXPECT_EQ(ReadPortFile(port), "one\n");
        // DC4 ends controller mode for this emulation: it writes out what was collected and is not
        // printed itself.
        EXPECT_FALSE(stream.PutChar(u'\x14', 0));
        EXPECT_EQ(ReadPortFile(port), "one\ntwo");
        // A character put after the end is still collected, and reaches the file when the stream
        // is released.
        stream.PutChar(u'3', 0);
    }
    EXPECT_EQ(ReadPortFile(port), "one\ntwo3");
}

}  // namespace
