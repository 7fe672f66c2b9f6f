// The raw printer: bytes to the spooler unchanged, the end of controller mode, failures.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/message_clock.h"
#include "terminal/session/printing/raw_printer_stream.h"
#include "terminal/session/printing/tests/printing_test_support.h"

namespace {

using printing_test::InstalledRecordingPrinters;
using printing_test::RecordingPrintSession;

// Drives a RawPrinterStream against a recording back end and session, and then compares what the
// spooler received with what was put in. Bytes enter either from a receive source through
// PrintReceived or singly through PutChar, whose false answer means that the stream takes no more.
// The cases cover the sequence that ends controller mode, the moments when buffered bytes are
// written, start and write failures, and the idle tick. The back end is declared before the
// stream, so it outlives the stream's last write.
TEST(RawPrinterStream, ReceivedBytesReachTheSpoolerByteForByte) {
    InstalledRecordingPrinters printers({u"Laser", u"Dot Matrix"});
    RecordingPrintSession session;
    // Every byte value but the ending ones, in 8-bit and 7-bit controls alike.
    std::string bytes;
    for (int value = 0; value < 256; ++value) {
        bytes.push_back(static_cast<char>(value));
    }
    bytes += "\r\n\x1b[1mbold\x0c";
    StringReceiveSource link;
    {
        // The inner scope destroys the stream before the job is examined, since the test expects a
        // finished job.
        RawPrinterStream stream(session, "VT100", 0);
        link.Append(bytes);
        // ESC [ 4 i ends the printing: it must not appear in the job's data, and the text after it
        // must stay unread in the source.
        link.Append("\x1b[4i");
        link.Append("shown");
        EXPECT_FALSE(stream.PrintReceived(link));
        EXPECT_EQ(link.Unread(), "shown");
    }
    const auto jobs = printers->Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->printer, u"Laser");
    EXPECT_EQ(jobs[0]->document, u"Ondrel");
    EXPECT_EQ(jobs[0]->data, bytes);
    EXPECT_TRUE(jobs[0]->finished);
    EXPECT_TRUE(session.reports.empty());
}

TEST(RawPrinterStream, EndSequenceAcrossAFullBufferIsFound) {
    // 1023 bytes and ESC fill the buffer; the rest of the sequence comes after.
    InstalledRecordingPrinters printers;
    RecordingPrintSession session;
    RawPrinterStream stream(session, "VT100", 0);
    for (int i = 0; i < 1023; ++i) {
        ASSERT_TRUE(stream.PutChar(u'x', 0));
    }
    EXPECT_TRUE(stream.PutChar(u'\x1b', 0));
    EXPECT_TRUE(stream.PutChar(u'[', 0));
    EXPECT_TRUE(stream.PutChar(u'4', 0));
    EXPECT_FALSE(stream.PutChar(u'i', 0));
    // The stream is still alive here, so the 1023 bytes were written without waiting for its
    // release, and the ESC that shared their buffer was held back.
    EXPECT_EQ(printers->Jobs()[0]->data, std::string(1023, 'x'));
}

TEST(RawPrinterStream, BytesLeftInTheBufferPrintWhenReleased) {
    InstalledRecordingPrinters printers;
    RecordingPrintSession session;
    {
        RawPrinterStream stream(session, "WYSE60", 0);
        for (char16_t ch : std::u16string(u"line\nrest")) {
            stream.PutChar(ch, 0);
        }
        EXPECT_EQ(printers->Jobs()[0]->data, "line\n");  // written at LF
    }
    EXPECT_EQ(printers->Jobs()[0]->data, "line\nrest");
}

TEST(RawPrinterStream, FailuresAreReportedOnce) {
    {
        // The empty list has to be spelled out, because the default argument would install one
        // printer.
        InstalledRecordingPrinters printers(std::vector<std::u16string>{});
        RecordingPrintSession session;
        RawPrinterStream stream(session, "VT100", 0);
        EXPECT_FALSE(stream.PutChar(u'a', 0));
        ASSERT_EQ(session.reports.size(), 1u);
        EXPECT_EQ(session.reports[0].code, 0xE1000005u);
    }
    {
        InstalledRecordingPrinters printers;
        printers->FailJobStarts(true);
        RecordingPrintSession session;
        RawPrinterStream stream(session, "VT100", 0);
        EXPECT_FALSE(stream.PutChar(u'a', 0));
        ASSERT_EQ(session.reports.size(), 1u);
        EXPECT_EQ(session.reports[0].code, 0xE1000003u);
    }
    {
        InstalledRecordingPrinters printers;
        printers->FailWritesAfter(1);
        RecordingPrintSession session;
        RawPrinterStream stream(session, "VT100", 0);
        // The byte is only buffered, so the failing back end is not noticed until the line feed
        // forces a write.
        EXPECT_TRUE(stream.PutChar(u'a', 0));
        EXPECT_FALSE(stream.PutChar(u'\n', 0));  // the write of "a\n" fails
        EXPECT_FALSE(stream.PutChar(u'b', 0));
        EXPECT_EQ(session.messages,
                  (std::vector<std::u16string>{u"RawPrinterStream: Write failed."}));
    }
}

TEST(RawPrinterStream, TickAnswersOnceIdleForTheInterval) {
    platform::VirtualClock clock;
    InstalledRecordingPrinters printers;
    RecordingPrintSession session;
    RawPrinterStream stream(session, "VT100", 10);
    stream.PutChar(u'a', 0);
    // 9000 ms falls short of the interval of 10 seconds, and 1000 ms more reaches it exactly.
    clock.Advance(9000);
    EXPECT_FALSE(stream.Tick());
    clock.Advance(1000);
    EXPECT_TRUE(stream.Tick());
    stream.PutChar(u'b', 0);
    EXPECT_FALSE(stream.Tick());
}

}  // namespace
