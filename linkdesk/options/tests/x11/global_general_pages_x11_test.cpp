// The Global Options dialog's General, Default Session, Tabs and Web Browser pages on an X
// server of the tests' own, each selected in the dialog, painted, captured and compared in
// 8 x 8 blocks with a reviewed image (screenshots/global_NAME.png).
#include <gtest/gtest.h>

#include <string>

#include "linkdesk/options/global_options_dialog.h"
#include "linkdesk/options/pages/global_auto_session_page.h"
#include "linkdesk/options/pages/global_general_page.h"
#include "linkdesk/options/pages/global_tabs_page.h"
#include "linkdesk/options/pages/global_web_browser_page.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/testing/x11_dialog_capture.h"
#include "linkdesk/options/tests/global_options_fixture.h"

using namespace platform;
using namespace dialogtest;

namespace {

using GlobalGeneralPagesOnX11Test = X11DialogTest<GlobalOptionsTest>;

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
        ExpectPainted(dialog, std::string("global_") + entry.name,
                      [&] { SelectPage(dialog, *dialog.FindPage(*entry.page)); });
    }
}

}  // namespace
