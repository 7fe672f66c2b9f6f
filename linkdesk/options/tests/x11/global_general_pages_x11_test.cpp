// The Global Options dialog's General, Default Session, Tabs and Web Browser pages on an X
// server of the tests' own, each selected in the dialog, painted, captured and compared in
// 8 x 8 blocks with a reviewed image (screenshots/global_NAME.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "linkdesk/options/global_options_dialog.h"
#include "linkdesk/options/pages/global_auto_session_page.h"
#include "linkdesk/options/pages/global_general_page.h"
#include "linkdesk/options/pages/global_tabs_page.h"
#include "linkdesk/options/pages/global_web_browser_page.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/testing/x11_dialog_capture.h"
#include "linkdesk/options/tests/global_options_fixture.h"

// Xlib's macros (None, Bool, Status) come last, after every name they could clash with.
#include "platform/x11/testing/x11_test_support.h"

using namespace platform;
using namespace dialogtest;

namespace {

class GlobalGeneralPagesOnX11Test : public GlobalOptionsTest {
protected:
    void SetUp() override {
        GlobalOptionsTest::SetUp();
        if (x11test::Server().peer == nullptr) {
            GTEST_SKIP() << "no X server: " << x11test::Server().failure;
        }
    }
};

TEST_F(GlobalGeneralPagesOnX11Test, EachPageIsPainted) {
    config->Set(opt::global::AutoSessionName, YUnicodeString(u"Lab\\router:\\"));
    config->Set(opt::global::UseAutoSession, 1);
    config->Set(opt::global::DoubleClickAction, kDoubleClickCloseTab);
    config->Set(opt::global::StatusIndicatorWidth, 6);
    const struct {
        const char* name;
        const PageDescriptor* page;
    } cases[] = {
        {"general", &kGlobalGeneralPage},
        {"default_session", &kGlobalAutoSessionPage},
        {"tabs", &kGlobalTabsPage},
        {"web_browser", &kGlobalWebBrowserPage},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        GlobalOptionsDialog::DeleteStateMap();
        GlobalOptionsDialog dialog(config.Get(), YUnicodeString(), true, false, false, 500, true,
                                   nullptr, nullptr, nullptr);
        const std::string name = std::string("global_") + entry.name;
        const std::string reviewed =
            (std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "screenshots" / (name + ".png"))
                .string();
        EXPECT_LE(CaptureDialog(dialog, reviewed, "linkdesk_options_" + name + ".png",
                                [&] { SelectPage(dialog, *dialog.FindPage(*entry.page)); }),
                  kBlockTolerance)
            << "compare " << ::testing::TempDir() + "linkdesk_options_" + name + ".png with "
            << reviewed;
    }
}

}  // namespace
