// The migration wizard on an X server as a person sees it: each of its four pages, the
// last after a migration ran, compared with a reviewed image in 8 x 8 blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "migrate/migration_wizard.h"
#include "migrate/migrator.h"
#include "migrate/tests/migrate_test_support.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/property_sheet.h"
#include "platform/text.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;

namespace {

// The largest mean channel difference allowed over an 8 x 8 block (anti-aliased text may
// differ a little between font versions).
constexpr int kBlockTolerance = 24;
const std::string kReviewed = MIGRATE_X11_FIXTURES;

class MigrationWizardOnX11Test : public MigrateTest {
protected:
    void SetUp() override {
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
    }
    void TearDown() override { SetModalResponder({}); }
};

// The control's rectangle in the sheet's client area.
RECT PlaceInSheet(HWND sheet, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(sheet, &corners[0]);
    ScreenToClient(sheet, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The page's text control (which shows the scratch folder's name) is left out.
void ExpectLooksReviewed(MigrationWizard& wizard, UINT pathControl, const std::string& name) {
    const HWND window = wizard.GetSafeHwnd();
    std::vector<RECT> blanked;
    if (pathControl != 0) {
        blanked.push_back(PlaceInSheet(window, wizard.GetActivePage()->GetDlgItem(pathControl)));
    }
    const std::string written = ::testing::TempDir() + name + ".png";
    EXPECT_LE(x11test::CompareWithReviewedImage(window, kReviewed + "/" + name + ".png", written,
                                                kBlockTolerance, blanked),
              kBlockTolerance)
        << "compare " << written << " with the reviewed " << kReviewed << "/" << name << ".png";
}

TEST_F(MigrationWizardOnX11Test, EachPageLooksAsReviewed) {
    // Paths of fixed length, so the pictures do not depend on the scratch folder's name.
    MakeOlderFolder("old");
    const ScopedEnvironment appData("XDG_CONFIG_HOME", Native("appdata"));
    ASSERT_EQ(
        LoadProtocols(3, YUnicodeString(ToUtf16(MIGRATE_TEST_PROGRAM_FOLDER, CP_UTF8).c_str())), 0);
    MigrationWizard wizard(3, Path("old"), YUnicodeString(), true);
    const char* const names[] = {"intro", "old_folder", "new_folder", "results"};
    const UINT pathControls[] = {0, 1011, 1006, 1001};
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind != ModalPrompt::Kind::Dialog) {
            return IDOK;
        }
        const auto step = static_cast<std::size_t>(prompt.attempt - 1);
        if (step >= std::size(names)) {
            return std::nullopt;
        }
        if (step == 3) {
            x11test::PumpUntil(
                [&] { return IsWindowEnabled(wizard.GetDlgItem(ID_WIZFINISH)) != 0; });
        }
        ExpectLooksReviewed(wizard, pathControls[step], names[step]);
        return static_cast<int>(step == 3 ? ID_WIZFINISH : ID_WIZNEXT);
    });
    wizard.DoModal();
    EXPECT_EQ(wizard.GetResult(), 0);
}

}  // namespace
