// The page printer: lines, tabs, pages, cell attributes, the end of controller mode, idle
// eject and failures, printed on the recording print back end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/drawing/gdi_objects.h"
#include "platform/printing/file_print_backend.h"
#include "platform/printing/print_backend.h"
#include "platform/tests/temp_folder.h"
#include "platform/window/message_clock.h"
#include "terminal/session/printing/printer_stream.h"
#include "terminal/session/printing/tests/printing_test_support.h"

namespace {

using printing_test::InstalledRecordingPrinters;
using printing_test::PageRows;
using printing_test::RecordingPrintSession;

// Prints through a page printer stream and checks the drawing commands that a recording back end
// keeps for each page. Most tests release the stream first, since that finishes the document, and
// then turn the commands into rows of text keyed by their y position. Time is moved by a virtual
// clock where idle eject matters, and the last test swaps in a file back end that runs a small
// script in place of lp.
platform::LOGFONTW PageTestFont(platform::LONG height) {
    platform::LOGFONTW font{};
    font.lfHeight = height;
    std::u16string(u"Courier").copy(font.lfFaceName, 7);
    return font;
}

// A page printer on the printer "Laser" with half-inch margins and a 12-pixel font (25
// printer pixels high, 12 wide at 200 dots per inch): lines start at x 50, y 50 and end
// at x 1550, y 2050.
class PageStreamTest : public ::testing::Test {
protected:
    std::unique_ptr<PrinterStream> MakeStream(std::string emulation = "VT100", int idle = 0) {
        return std::make_unique<PrinterStream>(session_, PrintMargins{}, PageTestFont(-12),
                                               std::move(emulation), idle);
    }
    // Ignores the answers of PutChar; tests that care about the end of controller mode or a
    // failure call the stream directly.
    void Put(PrinterStream& stream, std::u16string_view text, platform::BYTE attribute = 0) {
        for (char16_t ch : text) {
            stream.PutChar(ch, attribute);
        }
    }
    // The pages of the only job so far.
    std::vector<std::vector<std::string>> Pages() {
        // The expectation does not stop the test, so the empty case is answered with no pages
        // instead of reading a job that is not there.
        const auto jobs = printers_->Jobs();
        EXPECT_EQ(jobs.size(), 1u);
        return jobs.empty() ? std::vector<std::vector<std::string>>{} : jobs[0]->pages;
    }

    InstalledRecordingPrinters printers_;
    RecordingPrintSession session_;
};

TEST_F(PageStreamTest, LinesTabsAndFormFeedsLayOutThePages) {
    {
        auto stream = MakeStream();
        // The tab moves from column 3 to column 8, which shows in the row as five blanks.
        Put(*stream, u"abc\tX\r\n");
        // From column 0 the same tab stop gives eight blanks.
        Put(*stream, u"\tY\r\n");
        // The form feed ends the page although "next" has no line end; the text after it starts at
        // the top of page two.
        Put(*stream, u"next\fsecond page\r\n");
    }
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    // The keys are y positions: the first line is at the top margin of 50, and each further one is
    // 25 pixels lower.
    const std::map<int, std::u16string> expected{
        {50, u"abc     X"}, {75, u"        Y"}, {100, u"next"}};
    EXPECT_EQ(PageRows(pages[0]), expected);
    EXPECT_EQ(PageRows(pages[1]), (std::map<int, std::u16string>{{50, u"second page"}}));
    ASSERT_EQ(printers_->Jobs().size(), 1u);
    EXPECT_TRUE(printers_->Jobs()[0]->finished);
    EXPECT_EQ(printers_->Jobs()[0]->document, u"Ondrel");
    // Received data is paused while the job starts.
    EXPECT_EQ(session_.pauses, (std::vector<bool>{true, false}));
}

TEST_F(PageStreamTest, LongLineContinuesAfter1024Characters) {
    {
        // A font one pixel wide and margins at the unprintable edge, so that 1600
        // characters would fit across the page.
        PrinterStream stream(session_, PrintMargins{0.25, 0.25, 0.25, 0.25}, PageTestFont(-1),
                             "VT100", 0);
        // 1100 characters exceed the limit of 1024 by 76, and those 76 form the second row.
        Put(stream, std::u16string(1100, u'x') + u"\r\n");
    }
    const auto rows = PageRows(Pages().at(0));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.begin()->second, std::u16string(1024, u'x'));
    EXPECT_EQ(rows.rbegin()->second, std::u16string(76, u'x'));
}

TEST_F(PageStreamTest, LineEndsAtThePrintableRightEdge) {
    {
        auto stream = MakeStream();
        // (1550 - 50) / 12 = 125 characters fit.
        Put(*stream, std::u16string(130, u'y') + u"\r\n");
    }
    const auto rows = PageRows(Pages().at(0));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.at(50), std::u16string(125, u'y'));
    EXPECT_EQ(rows.at(75), std::u16string(5, u'y'));
}

TEST_F(PageStreamTest, LineFeedsPastTheBottomStartANewPage) {
    {
        auto stream = MakeStream();
        // (2050 - 50) / 25 = 80 lines fit on a page.
        for (int line = 0; line < 81; ++line) {
            Put(*stream, u"l\r\n");
        }
    }
    const auto pages = Pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(PageRows(pages[0]).size(), 80u);
    EXPECT_EQ(PageRows(pages[1]), (std::map<int, std::u16string>{{50, u"l"}}));
}

TEST_F(PageStreamTest, ReceivedDataPrintsUntilTheEndOfControllerMode) {
    // The consumed count includes the end sequence: "ab" and the four bytes of ESC [ 4 i make 6,
    // the one-byte CSI form makes 5, and DC4 makes 3. Where the sequence does not belong to the
    // emulation, the whole input is consumed and printed.
    const struct {
        const char* emulation;
        std::string received;
        std::u16string printed;
        std::size_t consumed;
        bool goesOn;
    } cases[] = {
        {"VT100", "ab\x1b[4icd", u"ab", 6, false},
        {"VT220",
         "ab\x9b"
         "4icd",
         u"ab", 5, false},
        {"WYSE60",
         "ab\x14"
         "cd",
         u"ab", 3, false},
        {"WYSE50", "\x14", u"", 1, false},
        // DC4 is only an end for the Wyse emulations, CSI 4 i only for the others.
        {"WYSE60", "ab\x1b[4icd", u"ab\x1b[4icd", 8, true},
        {"VT100",
         "ab\x14"
         "cd",
         u"ab\x14"
         "cd",
         5, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.emulation) + " " + test.received);
        // A fresh back end for each case, installed over the one of the fixture, so that the job
        // count starts from zero.
        InstalledRecordingPrinters printers;
        StringReceiveSource link;
        link.Append(test.received);
        {
            auto stream = MakeStream(test.emulation);
            EXPECT_EQ(stream->PrintReceived(link), test.goesOn);
            EXPECT_EQ(link.Unread(), test.received.substr(test.consumed));
        }
        const auto jobs = printers->Jobs();
        // Holds for the input of a lone DC4 too: a job exists, but without any text.
        ASSERT_EQ(jobs.size(), 1u);
        std::u16string printed;
        for (const auto& page : jobs[0]->pages) {
            // The rows come in ascending y, so joining them gives the text in reading order.
            for (const auto& [y, row] : PageRows(page)) {
                printed += row;
            }
        }
        EXPECT_EQ(printed, test.printed);
    }
}

TEST_F(PageStreamTest, EndSequenceSplitBetweenPassesIsFound) {
    const std::string received = "ab\x1b[4icd";
    // The sequence occupies bytes 2 to 5. Splits 1 and 2 leave it whole in the second pass, while
    // 3 to 5 cut it after ESC, after [ and after 4.
    for (std::size_t split = 1; split < 6; ++split) {
        SCOPED_TRACE(split);
        StringReceiveSource link;
        auto stream = MakeStream();
        link.Append(received.substr(0, split));
        EXPECT_TRUE(stream->PrintReceived(link));
        link.Append(received.substr(split));
        EXPECT_FALSE(stream->PrintReceived(link));
        EXPECT_EQ(link.Unread(), "cd");
    }
}

TEST_F(PageStreamTest, EndSequenceBrokenByTheRightEdgeIsFound) {
    // 124 characters and ESC fill the line to its right edge; "[4i" would start the next.
    StringReceiveSource link;
    // The 125 characters up to ESC use up the (1550 - 50) / 12 cells of the line, so the search
    // for the end must carry on across the wrap.
    link.Append(std::string(124, 'y') + "\x1b[4i" + "shown");
    auto stream = MakeStream();
    EXPECT_FALSE(stream->PrintReceived(link));
    EXPECT_EQ(link.Unread(), "shown");
    stream.reset();
    const auto rows = PageRows(Pages().at(0));
    // A single row shows that the rest of the sequence did not get printed on a second line.
    ASSERT_EQ(rows.size(), 1u);
    // Compares only the 124 letters and leaves open what the row holds after them.
    EXPECT_EQ(rows.at(50).substr(0, 124), std::u16string(124, u'y'));
}

TEST_F(PageStreamTest, CellAttributesChangeHowACharacterIsDrawn) {
    // The cell is 12 by 25 pixels at 50,50. 0x08 swaps the two colors unless black on white is
    // forced; 0x01 draws the character twice, 5 pixels apart; 0x02 adds a line at y 73, which is
    // 50 + 25 - 2; 0x10 draws a blank instead; 0x40 turns q into a horizontal line character.
    const struct {
        platform::BYTE attribute;
        bool forceBlackOnWhite;
        bool unicodeLineDrawing;
        std::vector<std::string> drawn;
    } cases[] = {
        {0x00, false, false, {"fill 50,50-62,75 #FFFFFF", "text 50,50 \"q\"", "#000000"}},
        {0x08, false, false, {"fill 50,50-62,75 #000000", "text 50,50 \"q\"", "#FFFFFF"}},
        {0x08, true, false, {"fill 50,50-62,75 #FFFFFF", "#000000"}},
        {0x01, false, false, {"text 50,50 \"q\"", "text 55,50 \"q\""}},
        {0x02, false, false, {"line 50,73 62,73"}},  // 25 - descent 5 / 2
        {0x10, false, false, {"text 50,50 \" \""}},
        {0x40, false, true, {"text 50,50 \"\xe2\x94\x80\""}},  // U+2500
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.attribute));
        InstalledRecordingPrinters printers;
        // Set on the shared session before the stream is made; both values are assigned for each
        // case, so none carries over to the next.
        session_.settings.forceBlackOnWhite = test.forceBlackOnWhite;
        session_.settings.useUnicodeLineDrawing = test.unicodeLineDrawing;
        {
            auto stream = MakeStream();
            stream->PutChar(u'q', test.attribute);
            stream->PutChar(u'\r', 0);
        }
        const auto jobs = printers->Jobs();
        ASSERT_EQ(jobs.size(), 1u);
        ASSERT_EQ(jobs[0]->pages.size(), 1u);
        std::string log;
        for (const std::string& line : jobs[0]->pages[0]) {
            log += line + "\n";
        }
        // Each part only has to occur somewhere on the page; neither the order nor other drawing
        // is checked.
        for (const std::string& part : test.drawn) {
            EXPECT_NE(log.find(part), std::string::npos) << part << " in\n" << log;
        }
    }
}

TEST_F(PageStreamTest, IdlePageIsEjectedWithTheLineInProgress) {
    // Made before the stream, so that the stream's times come from this clock from the start.
    platform::VirtualClock clock;
    auto stream = MakeStream("VT100", 10);
    Put(*stream, u"abc");  // no line end yet
    // The limit is inclusive: 9999 ms is still too early for a 10 second interval, and one more
    // millisecond reaches it.
    clock.Advance(9999);
    EXPECT_FALSE(stream->Tick());
    clock.Advance(1);
    EXPECT_TRUE(stream->Tick());
    auto jobs = printers_->Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    // The eject ends the whole document, not just the page, although the stream itself lives on.
    EXPECT_TRUE(jobs[0]->finished);
    ASSERT_EQ(jobs[0]->pages.size(), 1u);
    EXPECT_EQ(PageRows(jobs[0]->pages[0]), (std::map<int, std::u16string>{{50, u"abc"}}));

    // The next character starts a new document; output restarts the idle time.
    Put(*stream, u"d");
    EXPECT_EQ(printers_->Jobs().size(), 2u);
    // 15 seconds after "abc" but only 5 after "d", so the stream does not count as idle.
    clock.Advance(5000);
    EXPECT_FALSE(stream->Tick());
}

TEST_F(PageStreamTest, WithoutAnIdleIntervalNothingIsEjected) {
    platform::VirtualClock clock;
    auto stream = MakeStream("VT100", 0);
    Put(*stream, u"abc\r\n");
    // An hour passes; an interval of 0 means that no eject takes place, not that it is due at
    // once.
    clock.Advance(3600 * 1000);
    EXPECT_FALSE(stream->Tick());
    EXPECT_FALSE(printers_->Jobs()[0]->finished);
}

TEST_F(PageStreamTest, AbortAbandonsTheDocument) {
    auto stream = MakeStream();
    Put(*stream, u"abc\r\n");
    stream->Abort();
    // Releasing an aborted stream must not finish the document after all, which the checks below
    // would show.
    stream.reset();
    ASSERT_EQ(printers_->Jobs().size(), 1u);
    EXPECT_TRUE(printers_->Jobs()[0]->aborted);
    EXPECT_FALSE(printers_->Jobs()[0]->finished);
}

// The session chooses the printer before the page is set up from the printer's defaults;
// a printer it cannot choose leaves the system's default printer.
TEST_F(PageStreamTest, TheSessionChoosesThePrinterBeforeThePageIsSetUp) {
    // The selection string lists name, orientation, paper size and paper source. "Plotter" is not
    // among the installed printers and the last name is empty, so both jobs end up on "Laser".
    const struct {
        std::u16string name;
        std::string selection;
        std::u16string printedOn;
    } cases[] = {
        {u"Lab", "Lab 2 9 3", u"Lab"},
        {u"Plotter", "Plotter 2 9 3", u"Laser"},
        {u"", " 2 9 3", u"Laser"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        InstalledRecordingPrinters printers({u"Laser", u"Lab"});
        RecordingPrintSession session;
        session.settings.printerName = c.name;
        session.settings.orientation = 2;
        session.settings.paperSize = 9;
        session.settings.paperSource = 3;
        {
            PrinterStream stream(session, PrintMargins{}, PageTestFont(-12), "VT100", 0);
            // Checked before any character is put, which shows that the choice is made during
            // construction.
            EXPECT_EQ(session.selections, std::vector<std::string>{c.selection});
            Put(stream, u"a\r");
        }
        ASSERT_EQ(printers->Jobs().size(), 1u);
        EXPECT_EQ(printers->Jobs()[0]->printer, c.printedOn);
        EXPECT_TRUE(printers->Jobs()[0]->finished);
        EXPECT_TRUE(session.reports.empty());
    }
}

TEST_F(PageStreamTest, FailuresAreReportedOnceAndPrintNothing) {
    const struct {
        std::vector<std::u16string> printers;
        bool failJobStarts;
        platform::DWORD code;
        std::u16string textStart;
    } cases[] = {
        {{}, false, 0xE1000005, u"Cannot get printer defaults.\r\n"},
        {{u"Laser"}, true, 0xE1000003, u"Could not start print job: "},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.code);
        InstalledRecordingPrinters printers(test.printers);
        printers->FailJobStarts(test.failJobStarts);
        RecordingPrintSession session;
        // The idle interval is set to 10 so that Tick has an interval to work with and its false
        // answer comes with the stream failed.
        PrinterStream stream(session, PrintMargins{}, PageTestFont(-12), "VT100", 10);
        EXPECT_FALSE(stream.PutChar(u'a', 0));
        EXPECT_FALSE(stream.PutChar(u'\r', 0));
        EXPECT_TRUE(stream.IsFailed());
        EXPECT_FALSE(stream.Tick());
        // Two refused characters, yet one report: the second attempt stays silent.
        ASSERT_EQ(session.reports.size(), 1u);
        EXPECT_EQ(session.reports[0].code, test.code);
        // rfind with position 0 can match only at the start, so this is a test for the prefix; the
        // rest of the text may vary.
        EXPECT_EQ(session.reports[0].text.rfind(test.textStart, 0), 0u);
    }
}

// The end of a document tells the user how the hand-over went: an lp that refuses the job
// is a reported failure, an lp that takes it shows the prompt that the document was sent.
TEST(PageStreamHandOverTest, TheUserLearnsWhetherTheDocumentWentToThePrinter) {
    const struct {
        const char* lpExit;
        std::size_t reports;
        std::size_t statuses;
    } cases[] = {{"exit 0", 0, 1}, {"echo 'lp: The printer does not exist.' >&2; exit 1", 1, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.lpExit);
        TempFolder temp;
        const std::string lp = temp.Path() + "/lp";
        // The temporary stream is closed at the end of the statement, so the script is complete
        // before it is made executable and run.
        std::ofstream(lp) << "#!/bin/sh\n" << test.lpExit << "\n";
        ::chmod(lp.c_str(), 0700);
        // The previous back end is kept so that it can be put back for the tests that follow.
        const std::shared_ptr<platform::PrintBackend> previous = platform::SetPrintBackend(
            std::make_shared<platform::FilePrintBackend>(temp.Path() + "/spool", lp));
        RecordingPrintSession session;
        session.settings.printerName = u"Laser";
        {
            // The scope ends before the previous back end returns, because the release of the
            // stream is what hands the document over.
            PrinterStream stream(session, PrintMargins{}, PageTestFont(-12), "VT100", 0);
            EXPECT_TRUE(stream.PutChar(u'a', 0));
            EXPECT_TRUE(stream.PutChar(u'\r', 0));
        }
        platform::SetPrintBackend(previous);
        ASSERT_EQ(session.reports.size(), test.reports);
        if (test.reports > 0) {
            // The refusal has its own code, apart from those for a job that could not start.
            EXPECT_EQ(session.reports[0].code, 0xE1000071u);
            EXPECT_EQ(session.reports[0].text.rfind(
                          u"The document could not be handed to the printer: ", 0),
                      0u);
        }
        ASSERT_EQ(session.statuses.size(), test.statuses);
        if (test.statuses > 0) {
            EXPECT_EQ(session.statuses[0], u"Document sent to the printer.");
        }
    }
}

}  // namespace
