// Choosing the application's printer with a "PRINTER.CFG" file of aliases
// (fixtures/printer_cfg/PRINTER.CFG): a section named after the printer gives the real
// printer, its page settings, and the global margins and printer font.
#include "linkdesk/options/printer_selection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "linkdesk/options/tests/fixture_config.h"
#include "platform/printing/print_backend.h"
#include "platform/printing/printer_defaults.h"
#include "platform/printing/recording_print_backend.h"

namespace {

constexpr short kPortrait = 1;
constexpr short kLandscape = 2;
constexpr short kLetter = 1;

class PrinterSelectionTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        // "Office" is the system's default printer.
        previousBackend_ =
            platform::SetPrintBackend(std::make_shared<platform::RecordingPrintBackend>(
                std::vector<std::u16string>{u"Office", u"Lab"}));
        global_ = GetGlobalConfig();
    }
    void TearDown() override {
        global_ = YUnknownPointer<GlobalConfig>();
        platform::SetPrintBackend(previousBackend_);
        FixtureConfigTest::TearDown();
    }

    static YUnicodeString CfgPath() {
        return ToYUnicodeString(
            (std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "fixtures/printer_cfg/PRINTER.CFG")
                .u16string());
    }
    // The application's printer as "name orientation paper-size paper-source".
    static std::string Chosen() {
        platform::PrinterDefaults defaults;
        if (!platform::GetPrinterDefaults(&defaults)) {
            return "none";
        }
        return platform::FromUtf16(defaults.printerName, platform::CP_UTF8) + " " +
               std::to_string(defaults.mode.dmOrientation) + " " +
               std::to_string(defaults.mode.dmPaperSize) + " " +
               std::to_string(defaults.mode.dmDefaultSource);
    }

    YUnknownPointer<GlobalConfig> global_;

private:
    std::shared_ptr<platform::PrintBackend> previousBackend_;
};

TEST_F(PrinterSelectionTest, ASectionNamedAfterThePrinterChoosesItsPrinterPageMarginsAndFont) {
    const YMarginData before(0.1, 0.2, 0.3, 0.4);
    const YLogFont beforeFont(90, -12, 0, 0, 0, 400, 0, 0, 0, 0, 3, 2, 1, 49, u"Before");
    const struct {
        const char* name;
        std::u16string printer;
        int result;
        std::string chosen;
        YMarginData margins;
        int fontSize;
        std::u16string_view face;
    } cases[] = {
        // The alias names "Lab" in landscape on paper 9; the source stays the caller's (3).
        {"alias with a printer", u"Accounts", 1, "Lab 2 9 3", YMarginData(1.0, 0.5, 0.25, 0.5), 120,
         u"Lucida Console"},
        // Section names are compared exactly.
        {"alias in another case", u"accounts", 1, "Office 1 1 4", YMarginData(0.5, 0.5, 0.5, 0.5),
         100, u"Courier"},
        // No printer in the section: back to the default printer, yet its margins and the
        // default font are taken.
        {"alias without a printer", u"Draft", 0, "Office 1 1 7", YMarginData(0.5, 1.0, 0.5, 0.5),
         100, u"Courier"},
        {"alias of an unknown printer", u"Gone", 0, "Office 1 1 7", YMarginData(0.5, 0.5, 0.5, 0.5),
         100, u"Courier"},
        // No section: the printer as named, the options untouched.
        {"printer without alias", u"Lab", 1, "Lab 1 1 3", before, 90, u"Before"},
        {"unknown printer", u"Plotter", 0, "Office 1 1 7", before, 90, u"Before"},
        {"no printer", u"", 0, "Office 1 1 7", before, 90, u"Before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            YLock lock(global_.Get());
            global_->Set(opt::global::PageMargins, before);
            global_->Set(opt::global::PrinterFont, beforeFont);
        }
        // Another printer chosen before: a fallback forgets it.
        ASSERT_EQ(platform::SelectPrinter(u"Lab", kLandscape, 9, 1), 1);

        EXPECT_EQ(SelectPrinterWithFile(CfgPath(), global_.Get(), c.printer, kPortrait, kLetter, 3),
                  c.result);
        EXPECT_EQ(Chosen(), c.chosen);
        EXPECT_EQ(global_->Get(opt::global::PageMargins), c.margins);
        const YLogFont font = global_->Get(opt::global::PrinterFont);
        EXPECT_EQ(font.lfPointSize, c.fontSize);
        EXPECT_EQ(font.GetFaceName(), c.face);
    }
    const YLogFont aliased = [&] {
        SelectPrinterWithFile(CfgPath(), global_.Get(), u"Accounts", kPortrait, kLetter, 7);
        return YLogFont(global_->Get(opt::global::PrinterFont));
    }();
    EXPECT_EQ(aliased.lfHeight, -16);
    EXPECT_EQ(aliased.lfWeight, 700);
    EXPECT_EQ(aliased.lfPitchAndFamily, 49);
}

TEST_F(PrinterSelectionTest, WithoutTheFileOrGlobalOptionsThePrinterIsStillChosen) {
    const YMarginData before(0.1, 0.2, 0.3, 0.4);
    {
        YLock lock(global_.Get());
        global_->Set(opt::global::PageMargins, before);
    }
    // A missing file: the printer as named.
    EXPECT_EQ(SelectPrinterWithFile(Path("PRINTER.CFG"), global_.Get(), u"Accounts", kLandscape,
                                    kLetter, 7),
              0);
    EXPECT_EQ(
        SelectPrinterWithFile(Path("PRINTER.CFG"), global_.Get(), u"Lab", kLandscape, kLetter, 7),
        1);
    EXPECT_EQ(Chosen(), "Lab 2 1 7");

    // No global options to write into: the alias still picks the printer and page.
    EXPECT_EQ(SelectPrinterWithFile(CfgPath(), nullptr, u"Accounts", kPortrait, kLetter, 3), 1);
    EXPECT_EQ(Chosen(), "Lab 2 9 3");
    EXPECT_EQ(global_->Get(opt::global::PageMargins), before);
}

}  // namespace
