// The spooler and printers' device contexts over the recording back end.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/text_output.h"
#include "platform/errors.h"
#include "platform/printing/printer_dc.h"
#include "platform/printing/printer_defaults.h"
#include "platform/printing/recording_print_backend.h"
#include "platform/printing/spooler.h"

namespace platform {
namespace {

// Searches for `text` as a substring of a single recorded line, so a caller can give just the part
// of a drawing record it cares about. Text split over two lines is not found, and a page with no
// lines gives false.
bool SpoolerPageHas(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Installs a recording back end with the printers "Laser" (the default) and "Dot Matrix"
// for one test.
class SpoolerTest : public ::testing::Test {
protected:
    SpoolerTest()
        : backend_(std::make_shared<RecordingPrintBackend>(
              std::vector<std::u16string>{u"Laser", u"Dot Matrix"})),
          previous_(SetPrintBackend(backend_)) {}
    // The printing calls take no back end argument and use the one installed, so the earlier one
    // has to be put back. This also undoes a back end that a test body installs itself, because
    // previous_ still holds the one from before the fixture.
    ~SpoolerTest() override { SetPrintBackend(previous_); }

    // Must stay declared before previous_: members are initialized in declaration order, and the
    // initializer of previous_ passes backend_ to SetPrintBackend.
    std::shared_ptr<RecordingPrintBackend> backend_;
    std::shared_ptr<PrintBackend> previous_;
};

TEST_F(SpoolerTest, RawDocumentReachesThePrinterByteForByte) {
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(u"Dot Matrix", &printer, nullptr));
    const DOC_INFO_1W info{u"Ondrel", nullptr, nullptr};
    // The result is the job's number, and 0 means failure, so the check is for more than zero and
    // not for a particular number.
    EXPECT_GT(StartDocPrinterW(printer, 1, &info), 0u);
    ASSERT_TRUE(StartPagePrinter(printer));
    std::string bytes("line\r\n\x1b[1m\0\xff\x0c", 11);
    DWORD written = 0;
    ASSERT_TRUE(WritePrinter(printer, bytes.data(), static_cast<DWORD>(bytes.size()), &written));
    EXPECT_EQ(written, bytes.size());
    ASSERT_TRUE(WritePrinter(printer, "tail", 4, &written));
    EXPECT_TRUE(EndPagePrinter(printer));
    EXPECT_TRUE(EndDocPrinter(printer));
    EXPECT_TRUE(ClosePrinter(printer));

    const auto jobs = backend_->Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0]->printer, u"Dot Matrix");
    EXPECT_EQ(jobs[0]->document, u"Ondrel");
    // Both writes land in the same job, in order, with nothing between or around them: opening and
    // ending the page adds no bytes to a raw document.
    EXPECT_EQ(jobs[0]->data, bytes + "tail");
    EXPECT_TRUE(jobs[0]->finished);
    EXPECT_FALSE(jobs[0]->aborted);
}

TEST_F(SpoolerTest, CallsOutOfOrderAndUnknownPrintersFail) {
    HANDLE printer = nullptr;
    // Clears the error first, so that the check below cannot pass on a code left by an earlier
    // call.
    SetLastError(0);
    EXPECT_FALSE(OpenPrinterW(u"Plotter", &printer, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
    EXPECT_EQ(printer, nullptr);

    ASSERT_TRUE(OpenPrinterW(u"Laser", &printer, nullptr));
    // Starts at a value the call would not give, so the zero checked below must have been stored
    // by the failed write.
    DWORD written = 7;
    EXPECT_FALSE(WritePrinter(printer, "x", 1, &written));  // no document yet
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(written, 0u);
    EXPECT_FALSE(StartPagePrinter(printer));
    EXPECT_FALSE(EndDocPrinter(printer));

    const DOC_INFO_1W info{u"doc", nullptr, nullptr};
    EXPECT_EQ(StartDocPrinterW(printer, 2, &info), 0u);  // only level 1
    // Succeeds straight after the refused level 2 call, so a refused start leaves no document open
    // on the handle.
    ASSERT_GT(StartDocPrinterW(printer, 1, &info), 0u);
    EXPECT_EQ(StartDocPrinterW(printer, 1, &info), 0u);  // one document at a time
    EXPECT_FALSE(EndPagePrinter(printer));               // no page open

    // Closing with the document open abandons it.
    EXPECT_TRUE(ClosePrinter(printer));
    EXPECT_FALSE(ClosePrinter(printer));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Of the three starts only the accepted one made a job; the refused level and the refused
    // second document left no record.
    ASSERT_EQ(backend_->Jobs().size(), 1u);
    EXPECT_TRUE(backend_->Jobs()[0]->aborted);
    EXPECT_FALSE(backend_->Jobs()[0]->finished);
}

TEST_F(SpoolerTest, FailedWriteTakesNothing) {
    // The limit counts bytes over the whole job: "abc" brings it to 3 and is taken, while "de"
    // would bring it to 5 and is refused.
    backend_->FailWritesAfter(4);
    HANDLE printer = nullptr;
    ASSERT_TRUE(OpenPrinterW(u"Laser", &printer, nullptr));
    const DOC_INFO_1W info{u"doc", nullptr, nullptr};
    ASSERT_GT(StartDocPrinterW(printer, 1, &info), 0u);
    DWORD written = 0;
    EXPECT_TRUE(WritePrinter(printer, "abc", 3, &written));
    EXPECT_FALSE(WritePrinter(printer, "de", 2, &written));
    // One of the two bytes would still have fitted under the limit of 4, but a write is taken
    // whole or not at all. The count was 3 after the first write, so the failed call reset it.
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
    EXPECT_EQ(backend_->Jobs()[0]->data, "abc");
    ClosePrinter(printer);
}

TEST_F(SpoolerTest, PrinterContextHasThePageAsItsCapabilities) {
    HDC dc = CreateDCW(nullptr, u"Laser", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    // The page is 8.5 by 11 inches at 200 dots per inch: 8.5 * 200 = 1700 and 11 * 200 = 2200. A
    // strip of 50 dots on each side cannot be printed on, which leaves 1700 - 2 * 50 = 1600 by
    // 2200 - 2 * 50 = 2100.
    const struct {
        int index;
        int value;
    } caps[] = {
        {LOGPIXELSX, 200},      {LOGPIXELSY, 200},     {PHYSICALWIDTH, 1700},
        {PHYSICALHEIGHT, 2200}, {PHYSICALOFFSETX, 50}, {PHYSICALOFFSETY, 50},
        {HORZRES, 1600},        {VERTRES, 2100},       {BITSPIXEL, 32},
    };
    for (const auto& cap : caps) {
        SCOPED_TRACE(cap.index);
        EXPECT_EQ(GetDeviceCaps(dc, cap.index), cap.value);
    }
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);  // gone
    EXPECT_EQ(CreateDCW(nullptr, u"Plotter", nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

// A printer's own page (a 600 dpi A4 printer with strips of 0.25 inch at the left and
// right and 0.2 inch at the top and bottom), put on another paper it offers with the same
// strips, and turned by a landscape orientation.
TEST(PrinterModelTest, EachPrinterHasItsPageOnThePaperAndInTheOrientationAskedFor) {
    // The printable size is the page less its strip on both sides: 4960 - 2 * 150 = 4660 and 7016
    // - 2 * 120 = 6776.
    constexpr PageMetrics kA4At600{600, 4960, 7016, 150, 120, 4660, 6776};
    // "Label" gives only a name, so the rest of its model takes default values; the table below
    // expects those to be a 200 dpi Letter page.
    const auto previous = SetPrintBackend(std::make_shared<RecordingPrintBackend>(
        std::vector<PrinterModel>{{u"Office", kA4At600, DMPAPER_A4}, {u"Label"}}));
    const DEVMODEW a4Landscape{DMORIENT_LANDSCAPE, DMPAPER_A4, DMBIN_AUTO};
    const DEVMODEW a4{DMORIENT_PORTRAIT, DMPAPER_A4, DMBIN_AUTO};
    const DEVMODEW letter{DMORIENT_PORTRAIT, DMPAPER_LETTER, DMBIN_AUTO};
    const DEVMODEW letterLandscape{DMORIENT_LANDSCAPE, DMPAPER_LETTER, DMBIN_AUTO};
    const DEVMODEW a5{DMORIENT_PORTRAIT, DMPAPER_A5, DMBIN_UPPER};
    const DEVMODEW envelope{DMORIENT_PORTRAIT, DMPAPER_ENV_10, DMBIN_AUTO};  // not offered
    // Letter on "Office" is 8.5 * 600 = 5100 by 6600 dots, and the same strips leave 5100 - 300 =
    // 4800 by 6600 - 240 = 6360. Landscape swaps width with height and also the two offsets, so
    // 150,120 becomes 120,150. Paper that is not offered falls back to the printer's own page.
    const struct {
        const char16_t* printer;
        const DEVMODEW* mode;
        int caps[8];
    } cases[] = {
        {u"Office", nullptr, {600, 600, 4960, 7016, 150, 120, 4660, 6776}},
        {u"Office", &a4, {600, 600, 4960, 7016, 150, 120, 4660, 6776}},
        {u"Office", &a4Landscape, {600, 600, 7016, 4960, 120, 150, 6776, 4660}},
        {u"Office", &letter, {600, 600, 5100, 6600, 150, 120, 4800, 6360}},
        {u"Office", &letterLandscape, {600, 600, 6600, 5100, 120, 150, 6360, 4800}},
        {u"Office", &envelope, {600, 600, 4960, 7016, 150, 120, 4660, 6776}},
        {u"Label", nullptr, {200, 200, 1700, 2200, 50, 50, 1600, 2100}},
        {u"Label", &letter, {200, 200, 1700, 2200, 50, 50, 1600, 2100}},
        {u"Label", &a5, {200, 200, 1165, 1654, 50, 50, 1065, 1554}},
    };
    // Paired by position with the `caps` columns of the table above, so a change of order must be
    // made in both places.
    const int indexes[8] = {LOGPIXELSX,      LOGPIXELSY,      PHYSICALWIDTH, PHYSICALHEIGHT,
                            PHYSICALOFFSETX, PHYSICALOFFSETY, HORZRES,       VERTRES};
    for (const auto& test : cases) {
        // Names the case by its paper number in a failure message; 0 stands for a case without a
        // mode.
        SCOPED_TRACE(test.mode != nullptr ? test.mode->dmPaperSize : 0);
        HDC dc = CreateDCW(nullptr, test.printer, nullptr, test.mode);
        ASSERT_NE(dc, nullptr);
        for (int cap = 0; cap < 8; ++cap) {
            SCOPED_TRACE(indexes[cap]);
            EXPECT_EQ(GetDeviceCaps(dc, indexes[cap]), test.caps[cap]);
        }
        EXPECT_TRUE(DeleteDC(dc));
    }
    SetPrintBackend(previous);
}

TEST_F(SpoolerTest, DrawnPagesAreRecordedPageByPage) {
    HDC dc = CreateDCW(nullptr, u"Laser", nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(StartPage(dc), SP_ERROR);  // no document yet
    const DOCINFOW info{sizeof(DOCINFOW), u"Ondrel", nullptr, nullptr, 0};
    ASSERT_GT(StartDocW(dc, &info), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_TRUE(TextOutW(dc, 10, 20, u"one", 3));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_TRUE(TextOutW(dc, 10, 20, u"two", 3));
    // EndDoc ends the open page.
    ASSERT_GT(EndDoc(dc), 0);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);

    const auto jobs = backend_->Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    // The second page counts although EndPage was not called for it, since EndDoc closed it.
    ASSERT_EQ(jobs[0]->pages.size(), 2u);
    EXPECT_TRUE(SpoolerPageHas(jobs[0]->pages[0], "text 10,20 \"one\""));
    // Both texts are drawn at the same point, so only the words can show that the second page's
    // output stayed out of the first.
    EXPECT_FALSE(SpoolerPageHas(jobs[0]->pages[0], "\"two\""));
    EXPECT_TRUE(SpoolerPageHas(jobs[0]->pages[1], "text 10,20 \"two\""));
    EXPECT_TRUE(jobs[0]->finished);

    // A document abandoned by AbortDoc or left open at DeleteDC does not print.
    ASSERT_GT(StartDocW(dc, &info), 0);
    EXPECT_GT(AbortDoc(dc), 0);
    ASSERT_GT(StartDocW(dc, &info), 0);
    EXPECT_TRUE(DeleteDC(dc));
    // The list has to be fetched again because `jobs` is a copy made before the later documents.
    // The records belong to the back end and so can be read after the context is deleted.
    const auto after = backend_->Jobs();
    // In the order they were started: the finished document, the one ended by AbortDoc and the one
    // left open at DeleteDC.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_TRUE(after[1]->aborted);
    EXPECT_TRUE(after[2]->aborted);
    EXPECT_FALSE(after[2]->finished);
}

TEST_F(SpoolerTest, ApplicationPrinterFollowsTheDefaultUntilChosen) {
    PrinterDefaults defaults;
    ASSERT_TRUE(GetPrinterDefaults(&defaults));
    EXPECT_EQ(defaults.printerName, u"Laser");
    EXPECT_EQ(defaults.mode.dmOrientation, DMORIENT_PORTRAIT);

    // An unknown printer is refused with 0 and the current choice stays as it was.
    EXPECT_EQ(SelectPrinter(u"Plotter", DMORIENT_LANDSCAPE, 9, 1), 0);
    ASSERT_TRUE(GetPrinterDefaults(&defaults));
    EXPECT_EQ(defaults.printerName, u"Laser");

    EXPECT_EQ(SelectPrinter(u"Dot Matrix", DMORIENT_LANDSCAPE, 9, 1), 1);
    ASSERT_TRUE(GetPrinterDefaults(&defaults));
    EXPECT_EQ(defaults.printerName, u"Dot Matrix");
    EXPECT_EQ(defaults.mode.dmOrientation, DMORIENT_LANDSCAPE);
    // The third argument of SelectPrinter comes back as the paper size.
    EXPECT_EQ(defaults.mode.dmPaperSize, 9);

    // Forgetting the choice follows the default printer with its own page settings again.
    ForgetPrinter();
    ASSERT_TRUE(GetPrinterDefaults(&defaults));
    EXPECT_EQ(defaults.printerName, u"Laser");
    // Orientation and paper go back together with the name, so nothing of the landscape choice is
    // carried over to the default printer.
    EXPECT_EQ(defaults.mode.dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(defaults.mode.dmPaperSize, DMPAPER_LETTER);

    // No printer at all: no defaults.
    SetPrintBackend(std::make_shared<RecordingPrintBackend>(std::vector<std::u16string>{}));
    EXPECT_EQ(GetDefaultPrinterName(), u"");
    EXPECT_FALSE(GetPrinterDefaults(&defaults));
}

TEST_F(SpoolerTest, DefaultPrinterNameIsAskedWithItsSizeFirst) {
    // Asked with no buffer: the size it needs, zero included.
    DWORD size = 0;
    EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(size, 6u);  // "Laser"
    std::u16string name(size, u'?');
    size = 5;
    EXPECT_FALSE(GetDefaultPrinterW(name.data(), &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    // Relies on the failed call above having stored the needed size: `size` went in as 5 and must
    // now be 6 for this call to succeed.
    ASSERT_TRUE(GetDefaultPrinterW(name.data(), &size));
    // The explicit length takes in the terminating NUL, since the reported size is five letters
    // plus the terminator.
    EXPECT_EQ(name, std::u16string(u"Laser", 6));

    SetPrintBackend(std::make_shared<RecordingPrintBackend>(std::vector<std::u16string>{}));
    size = 10;
    EXPECT_FALSE(GetDefaultPrinterW(name.data(), &size));
    // Having no default printer gives its own error, so a caller can tell it from a buffer that is
    // too short and does not retry with a larger one.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(size, 0u);
}

}  // namespace
}  // namespace platform
