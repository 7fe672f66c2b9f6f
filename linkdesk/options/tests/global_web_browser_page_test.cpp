// The Web Browser page: the browser's options through the controls, its path and DDE
// enabled only without the desktop's browser, an empty path refused then, the layout where
// only the terminal program is installed, the browser's file picker, and the request
// buttons recording their one-shot requests and disabling themselves.
#include <gtest/gtest.h>

#include "linkdesk/global_general_pages_resources.h"
#include "linkdesk/options/pages/global_web_browser_page.h"
#include "linkdesk/options/tests/global_options_fixture.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Opens the options dialog on the Web Browser page, works its controls from a callback and
// compares config afterwards. Page and Control look the page up in the dialog at hand, so they
// serve while that dialog is open. Page values reach config when the page is left, even if the
// dialog is then cancelled, which is why a test can cancel and still find them stored. The
// default-application requests are plain flags on config beside the options, and a test that sets
// them clears them by hand before opening the dialog again.
class GlobalWebBrowserPageTest : public GlobalOptionsTest {
protected:
    // The result of FindPage is dereferenced unchecked, so the dialog must contain this page.
    YDescriptorPage& Page(GlobalOptionsDialog& dialog) {
        return *dialog.FindPage(kGlobalWebBrowserPage);
    }
    HWND Control(GlobalOptionsDialog& dialog, UINT id) {
        return Item(Page(dialog).GetSafeHwnd(), id);
    }
};

TEST_F(GlobalWebBrowserPageTest, ABrowserPathIsNeededOnlyWithoutTheDesktopsBrowser) {
    const struct {
        const char* name;
        bool useRegistry;
        const char16_t* path;
        bool leaves;
    } cases[] = {
        {"desktopsBrowserEmptyPath", true, u"", true},
        {"ownBrowser", false, u"/usr/bin/firefox", true},
        {"ownBrowserEmptyPath", false, u"", false},
        // Blanks count as a path, as the page always took them.
        {"ownBrowserBlanks", false, u"   ", true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Drops what the dialog class keeps from one opening to the next, so that a case does not
        // start from the state of the one before.
        GlobalOptionsDialog::DeleteStateMap();
        std::vector<std::u16string> messages;
        bool left = false;
        Run(
            [&](GlobalOptionsDialog& dialog) -> std::optional<int> {
                SelectPage(dialog, Page(dialog));
                const HWND path = Control(dialog, IDC_BROWSER_PATH);
                // The desktop's browser is the starting choice, so the path is disabled until the
                // click below clears that box. The rollback at the end of the loop restores this
                // for the next case.
                EXPECT_FALSE(IsWindowEnabled(path));
                if (!entry.useRegistry) {
                    Click(Control(dialog, IDC_BROWSER_USE_REGISTRY));
                }
                for (UINT id : {IDC_BROWSER_PATH, IDC_BROWSER_BROWSE, IDC_BROWSER_USE_DDE}) {
                    EXPECT_EQ(IsWindowEnabled(Control(dialog, id)) != FALSE, !entry.useRegistry);
                }
                SetText(path, entry.path);
                // Moving to the first page is the actual test: an empty path with the own browser
                // chosen keeps the current page where it is, so left stays false and one message
                // appears.
                SelectPage(dialog, *dialog.GetOptionPages()[0]);
                left = dialog.GetCurrentPage() != &Page(dialog);
                return IDCANCEL;
            },
            &messages);
        EXPECT_EQ(left, entry.leaves);
        EXPECT_EQ(messages.size(), entry.leaves ? 0u : 1u);
        if (entry.leaves) {
            EXPECT_EQ(config->Get(opt::global::HttpUseRegistryEntry), entry.useRegistry ? 1 : 0);
            EXPECT_EQ(ToU16String(config->Get(opt::global::HttpBrowserApplication)), entry.path);
        } else {
            // Compares the beginning alone: rfind from position 0 can match nowhere else, so the
            // message may go on after this sentence.
            EXPECT_EQ(messages[0].rfind(u"Browser Application cannot be blank.", 0), 0u);
        }
        config->Rollback();
    }
}

// The telnet label is built from the installed program's name, and the four SSH controls are
// visible in the second case alone. The control id is added to a failure because the loop would
// otherwise not tell which one was wrong.
TEST_F(GlobalWebBrowserPageTest, OnlyTheTelnetRowShowsWhereOnlyTheTerminalProgramIs) {
    const struct {
        const char* name;
        std::vector<std::string> programs;
        const char16_t* telnet;
        bool sshRows;
    } cases[] = {
        {"terminalProgram", {"Ondrel"}, u"Make Ondrel Your Default &Telnet Application", false},
        {"sshTerminal", {"Quelltern"}, u"Make Quelltern Your Default &Telnet Application", true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        InstallPrograms(entry.programs);
        Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
            SelectPage(dialog, Page(dialog));
            EXPECT_EQ(TextOf(Control(dialog, IDC_BROWSER_TELNET)), entry.telnet);
            for (UINT id : {IDC_BROWSER_SSH1, IDC_BROWSER_SSH1_LABEL, IDC_BROWSER_SSH2,
                            IDC_BROWSER_SSH2_LABEL}) {
                EXPECT_EQ(IsWindowVisible(Control(dialog, id)) != FALSE, entry.sshRows) << id;
            }
            return IDCANCEL;
        });
    }
}

// SSH1 is left unclicked as the control case: its button must stay enabled and its flag false
// while the other two are recorded on OK.
TEST_F(GlobalWebBrowserPageTest, ARequestButtonRecordsItsRequestAndDisablesItself) {
    InstallPrograms({"Quelltern"});
    Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
        SelectPage(dialog, Page(dialog));
        for (UINT id : {IDC_BROWSER_TELNET, IDC_BROWSER_SSH2}) {
            Click(Control(dialog, id));
            EXPECT_FALSE(IsWindowEnabled(Control(dialog, id)));
        }
        EXPECT_TRUE(IsWindowEnabled(Control(dialog, IDC_BROWSER_SSH1)));
        // Nothing is recorded before the page is left.
        EXPECT_FALSE(config->makeDefaultTelnetApplication);
        return IDOK;
    });
    EXPECT_TRUE(config->makeDefaultTelnetApplication);
    EXPECT_FALSE(config->makeDefaultSsh1Application);
    EXPECT_TRUE(config->makeDefaultSsh2Application);
    // The program clears the requests once carried out: the next opening offers them again.
    config->makeDefaultTelnetApplication = config->makeDefaultSsh2Application = false;
    // No page is selected this time, so the page's window has to exist as soon as the dialog opens
    // for the button to be found enabled.
    Run([&](GlobalOptionsDialog& dialog) -> std::optional<int> {
        EXPECT_TRUE(IsWindowEnabled(Control(dialog, IDC_BROWSER_TELNET)));
        return IDCANCEL;
    });
}

TEST_F(GlobalWebBrowserPageTest, TheFilePickerFillsInTheBrowsersPath) {
    // Without the desktop's browser the browse button is enabled; otherwise the click would have
    // nothing to act on.
    config->Set(opt::global::HttpUseRegistryEntry, 0);
    std::u16string path;
    // Filled in through the last argument of ShowGlobalOptionsDialog while the dialog is up. The
    // callback captures it by reference and so sees the dialog, not the null it holds here.
    GlobalOptionsDialog* live = nullptr;
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        SelectPage(*live, Page(*live));
        Click(Control(*live, IDC_BROWSER_BROWSE));
        // Copied out while the dialog is open, since the edit is gone once the call returns.
        path = TextOf(Control(*live, IDC_BROWSER_PATH));
        return IDCANCEL;
    });
    driver.commonAnswer = IDOK;
    driver.commonReply = u"/opt/browser/run";
    ShowGlobalOptionsDialog(YUnicodeString(), true, false, false, 500, true, nullptr, nullptr,
                            nullptr, &live);
    EXPECT_EQ(path, u"/opt/browser/run");
}

}  // namespace
