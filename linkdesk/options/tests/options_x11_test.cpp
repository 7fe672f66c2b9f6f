// The options dialogs on an X server of the tests' own, as a person sees them: the
// colour-scheme editor, the firewall properties dialog and the sample options dialog are
// each shown, painted, captured from the server and compared in 8 x 8 blocks with a
// reviewed image (screenshots/NAME.png). The capture of the run is written to the tests'
// temporary folder; ONDREL_UPDATE_FIXTURES=1 makes it the reviewed image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "linkdesk/config/color_scheme_list.h"
#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/options/color_scheme_dialogs.h"
#include "linkdesk/options/firewall_dialogs.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_support.h"
#include "linkdesk/options/tests/sample_options_dialog.h"
#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/x11/x11_backend.h"
#include "x11_test_support.h"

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
    void Capture(Dialog& dialog, const std::string& name) {
        std::vector<DWORD> pixels;
        int width = 0;
        int height = 0;
        DialogDriver driver([&](HWND window, int) -> std::optional<int> {
            const unsigned long xid = X11WindowOf(window);
            RECT client{};
            GetClientRect(window, &client);
            width = client.right;
            height = client.bottom;
            // Painting settles within a few frames: the capture is taken again until two
            // in a row agree and the face shows more than a few colours.
            std::vector<DWORD> last;
            x11test::PumpUntil([&] {
                if (!x11test::IsMappedOnServer(xid)) {
                    return false;
                }
                last = std::move(pixels);
                pixels = x11test::CaptureWindowPixels(xid, width, height);
                return pixels == last && std::set<DWORD>(pixels.begin(), pixels.end()).size() > 8;
            });
            return IDOK;
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width * height)) << name;
        EXPECT_GT(std::set<DWORD>(pixels.begin(), pixels.end()).size(), 8u) << name;

        const std::string written = ::testing::TempDir() + "linkdesk_options_" + name + ".png";
        HBITMAP bitmap = CreateBitmap(width, height, 1, 32, pixels.data());
        EXPECT_TRUE(SaveBitmapPng(bitmap, written));
        DeleteObject(bitmap);
        const std::string reviewed =
            (std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "screenshots" / (name + ".png"))
                .string();
        if (std::getenv("ONDREL_UPDATE_FIXTURES") != nullptr) {
            std::filesystem::copy_file(written, reviewed,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        HBITMAP expected = LoadBitmapPng(reviewed);
        ASSERT_NE(expected, nullptr) << reviewed;
        const std::vector<DWORD> expectedPixels = GetBitmapPixels(expected);
        DeleteObject(expected);
        ASSERT_EQ(expectedPixels.size(), pixels.size())
            << "compare " << written << " with " << reviewed;
        EXPECT_LE(ImageBlockDifference(expectedPixels, pixels, width), kBlockTolerance)
            << "compare " << written << " with " << reviewed;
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
    SampleOptionsDialog dialog(*config.Get());
    Capture(dialog, "sample_options");
}

}  // namespace
