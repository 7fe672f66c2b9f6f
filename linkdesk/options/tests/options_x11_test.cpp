// The options dialogs on an X server of the tests' own, as a person sees them: the
// colour-scheme editor, the firewall properties dialog and the sample options dialog are
// each shown, painted, captured from the server and compared in 8 x 8 blocks with a
// reviewed image (screenshots/NAME.png). The capture of the run is written to the tests'
// temporary folder; ONDREL_UPDATE_FIXTURES=1 makes it the reviewed image.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/options/color_scheme_dialogs.h"
#include "linkdesk/options/firewall_dialogs.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"
#include "linkdesk/options/tests/options_test_support.h"
#include "linkdesk/options/tests/sample_options_dialog.h"
#include "platform/x11/x11_backend.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;
using namespace optionstest;

namespace {

// The largest mean channel difference allowed over an 8 x 8 block (anti-aliased text may
// differ a little between font versions).
constexpr int kBlockTolerance = 24;

class OptionsOnX11Test : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
    }

    // Shows the dialog until the server has it painted, saves its client area as
    // NAME.png in the tests' temporary folder, and closes it with OK.
    void Capture(Dialog& dialog, const std::string& name,
                 const std::function<void()>& prepare = [] {}) {
        const std::string reviewed =
            (std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "screenshots" / (name + ".png"))
                .string();
        const std::string file = "linkdesk_options_" + name + ".png";
        int difference = 256;
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            prepare();
            const unsigned long xid = X11WindowOf(window);
            RECT client{};
            GetClientRect(window, &client);
            x11test::PumpUntil([&] { return x11test::IsMappedOnServer(xid); });
            // Painting settles within a few frames, later on a busy machine: the picture is
            // taken again until it matches or the pump's time runs out.
            difference = x11test::CompareWithReviewed(xid, SIZE{client.right, client.bottom},
                                                      reviewed, file, kBlockTolerance);
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        const std::string written = ::testing::TempDir() + file;
        if (std::getenv("ONDREL_UPDATE_FIXTURES") != nullptr) {
            std::filesystem::copy_file(written, reviewed,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        EXPECT_LE(difference, kBlockTolerance) << "compare " << written << " with " << reviewed;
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
        SendMessageW(dialog.GetTree(), TVM_SELECTITEM, TVGN_CARET,
                     reinterpret_cast<LPARAM>(dialog.transfers.GetTreeItem()));
        PumpAsDialog();
        Click(Item(dialog.transfers.GetSafeHwnd(), IDC_SAMPLE_LOG));
    });
}

}  // namespace
