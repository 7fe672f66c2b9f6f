// The options dialogs on an X server of the tests' own, as a person sees them: the
// colour-scheme editor, the firewall properties dialog and the sample options dialog are
// each shown, painted, captured from the server and compared in 8 x 8 blocks with a
// reviewed image (screenshots/NAME.png) by the dialog test kit.
#include <gtest/gtest.h>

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

using namespace platform;
using namespace dialogtest;

namespace {

using OptionsOnX11Test = X11DialogTest<FixtureConfigTest>;

TEST_F(OptionsOnX11Test, TheColourSchemeEditorIsPainted) {
    ProfileColorSchemeList schemes;
    schemes.Load();
    auto config = GetGlobalConfig();
    ColorSchemesDialog dialog(schemes.Find(u"Yellow / Black"), config.Get(), 0);
    ExpectPainted(dialog, "color_scheme_editor");
}

TEST_F(OptionsOnX11Test, TheFirewallPropertiesDialogIsPainted) {
    YUnknownPointer<FirewallConfig> office(LoadFirewallConfig(YUnicodeString(u"Office")), true);
    FirewallPropertiesDialog dialog(office.Get(), false);
    ExpectPainted(dialog, "firewall_properties");
}

TEST_F(OptionsOnX11Test, TheSampleOptionsDialogIsPainted) {
    SampleOptionsDialog::StateMap().Clear();
    auto config = GetGlobalConfig();
    SampleOptionsDialog dialog(*config.Get(), *sampleSession.Get());
    // The page that holds every kind of row, with its log file's rows enabled.
    ExpectPainted(dialog, "sample_options", [&] {
        SelectPage(dialog, dialog.transfers);
        Click(Item(dialog.transfers.GetSafeHwnd(), IDC_SAMPLE_LOG));
    });
}

}  // namespace
