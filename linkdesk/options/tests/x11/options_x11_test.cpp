// The options dialogs on an X server of the tests' own, as a person sees them: the
// colour-scheme editor, the firewall properties dialog and the sample options dialog are
// each shown, painted, captured from the server and compared in 8 x 8 blocks with a
// reviewed image (screenshots/NAME.png) by the dialog test kit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/options/color_scheme_dialogs.h"
#include "linkdesk/options/firewall_dialogs.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/testing/x11_dialog_capture.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "linkdesk/options/tests/support/sample_options_dialog.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;
using namespace dialogtest;

namespace {

class OptionsOnX11Test : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
    }

    // Shows the dialog until the server has it painted and compares its client area with
    // screenshots/NAME.png.
    void Capture(
        Dialog& dialog, const std::string& name, const std::function<void()>& prepare = [] {}) {
        const std::string reviewed =
            (std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "screenshots" / (name + ".png"))
                .string();
        const std::string file = "linkdesk_options_" + name + ".png";
        EXPECT_LE(CaptureDialog(dialog, reviewed, file, prepare), kBlockTolerance)
            << "compare " << ::testing::TempDir() + file << " with " << reviewed;
    }
};

TEST_F(OptionsOnX11Test, TheColourSchemeEditorIsPainted) {
    ProfileColorSchemeList schemes;
    schemes.Load();
    auto config = GetGlobalConfig();
    ColorSchemesDialog dialog(schemes.Find(u"Yellow / Black"), config.Get(), 0);
    Capture(dialog, "color_scheme_editor");
}

TEST_F(OptionsOnX11Test, TheFirewallPropertiesDialogIsPainted) {
    YUnknownPointer<FirewallConfig> office(LoadFirewallConfig(YUnicodeString(u"Office")), true);
    FirewallPropertiesDialog dialog(office.Get(), false);
    Capture(dialog, "firewall_properties");
}

TEST_F(OptionsOnX11Test, TheSampleOptionsDialogIsPainted) {
    SampleOptionsDialog::StateMap().Clear();
    auto config = GetGlobalConfig();
    SampleOptionsDialog dialog(*config.Get(), *sampleSession.Get());
    // The page that holds every kind of row, with its log file's rows enabled.
    Capture(dialog, "sample_options", [&] {
        SelectPage(dialog, dialog.transfers);
        Click(Item(dialog.transfers.GetSafeHwnd(), IDC_SAMPLE_LOG));
    });
}

}  // namespace
