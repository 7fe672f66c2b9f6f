// The margin checker against a 600 dpi Letter printer with quarter-inch unprintable strips:
// margins that pass, each side's minimum with its message, margins off the page or
// crossing, no printer at all, and a font scaled to the printer.
#include "linkdesk/options/print_margins.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/letter_printer.h"
#include "platform/printing/recording_print_backend.h"

using namespace platform;
using namespace dialogtest;

namespace {

// The fixture swaps in a recording print backend for the process and puts the old one back when
// the test ends. A YValidateMargins is used in steps: Init takes the margins and perhaps a font
// and needs a printer, and only then can the checks or the line height be asked for. CheckOverlap
// and CheckMinimumMargins return 1 for a pass and 0 for a failure, whose text GetMessage gives.
// The driver records message boxes, which separates failures shown to the user from those only
// reported to the caller.
class PrintMarginsTest : public ::testing::Test {
protected:
    explicit PrintMarginsTest(std::vector<PrinterModel> printers = {{u"Office", kLetterAt600}})
        : previous_(SetPrintBackend(std::make_shared<RecordingPrintBackend>(std::move(printers)))) {
    }
    ~PrintMarginsTest() override { SetPrintBackend(previous_); }

    DialogDriver driver_{[](HWND, int) { return std::optional<int>(); }};
    std::shared_ptr<PrintBackend> previous_;
};

TEST_F(PrintMarginsTest, EachSideHasItsMinimumAndMarginsMustStayOnThePage) {
    // A quarter inch is 150 dots at 600 dpi, so 0.25 just passes and 0.24 (144 dots) fails. A
    // Letter page is 8.5 by 11 inches: 4.5 + 4.5 = 9 is too wide and 6 + 6 = 12 too tall, though
    // each of those margins meets its own minimum.
    const struct {
        YMarginData margins;
        int overlap;
        int minimum;
        const char16_t* message;
        double least;
    } cases[] = {
        {{0.5, 0.5, 0.5, 0.5}, 1, 1, u"", 0},
        {{0.25, 0.25, 0.25, 0.25}, 1, 1, u"", 0},
        {{0.1, 0.5, 0.5, 0.5}, 1, 0, u"The minimum left margin is 0.250", 0.25},
        {{0.5, 0.2, 0.5, 0.5}, 1, 0, u"The minimum right margin is 0.250", 0.25},
        {{0.5, 0.5, 0.0, 0.5}, 1, 0, u"The minimum top margin is 0.250", 0.25},
        {{0.5, 0.5, 0.5, 0.24}, 1, 0, u"The minimum bottom margin is 0.250", 0.25},
        // Left is checked first, whatever else fails.
        {{0.0, 0.0, 0.0, 0.0}, 1, 0, u"The minimum left margin is 0.250", 0.25},
        {{9.0, 0.5, 0.5, 0.5}, 0, 1, u"Margins are either off the page or overlap", 0},
        {{4.5, 4.5, 0.5, 0.5}, 0, 1, u"Margins are either off the page or overlap", 0},
        {{0.5, 0.5, 6.0, 6.0}, 0, 1, u"Margins are either off the page or overlap", 0},
        {{0.5, 0.5, 0.5, -1.0}, 0, 0, u"", 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(::testing::Message() << test.margins.left << " " << test.margins.right << " "
                                          << test.margins.top << " " << test.margins.bottom);
        YValidateMargins checker;
        ASSERT_TRUE(checker.Init(test.margins));
        // No row expects -1, so a failing check that did not store the minimum would be noticed.
        double least = -1;
        EXPECT_EQ(checker.CheckOverlap(), test.overlap);
        EXPECT_EQ(checker.CheckMinimumMargins(&least), test.minimum);
        // An empty message means that the text is not compared. The row with the -1.0 margin fails
        // both checks, and only the two results are tested there.
        if (*test.message != u'\0') {
            EXPECT_EQ(std::u16string(checker.GetMessage()), test.message);
        }
        if (test.minimum == 0 && *test.message != u'\0') {
            EXPECT_DOUBLE_EQ(least, test.least);
        }
    }
    // Failed checks leave their text in the checker and show no message box.
    EXPECT_TRUE(driver_.messages.empty());
}

TEST_F(PrintMarginsTest, AFontIsScaledToThePrintersResolution) {
    LOGFONTW font{};
    // A negative height asks for a character height rather than a cell height, here 13 pixels.
    font.lfHeight = -13;
    font.lfWeight = 400;
    std::copy_n(u"Courier", 7, font.lfFaceName);
    YValidateMargins checker;
    ASSERT_TRUE(checker.Init(YMarginData(0.5, 0.5, 0.5, 0.5), &font));
    // 13 screen pixels at 96 per inch are about 81 dots at 600 per inch.
    EXPECT_GE(checker.GetLineHeight(), 81);
    // A line may be taller than the characters in it, so the height is held between 81 and 162
    // dots rather than to one value.
    EXPECT_LT(checker.GetLineHeight(), 2 * 81);
}

class NoPrinterTest : public PrintMarginsTest {
protected:
    NoPrinterTest() : PrintMarginsTest({}) {}
};

TEST_F(NoPrinterTest, WithoutAPrinterTheUserIsToldAndNothingIsChecked) {
    YValidateMargins checker;
    // These margins are below the printer's minimum in the other tests, yet the missing printer is
    // the only message: Init fails before margins matter.
    EXPECT_FALSE(checker.Init(YMarginData(0.1, 0.1, 0.1, 0.1)));
    EXPECT_EQ(driver_.messages, std::vector<std::u16string>{u"Cannot get printer defaults.\r\n"});
}

}  // namespace
