// The Global Options and Session Options shells with a test plug-in: its global-pages hook
// is called with the dialog and 1 and adds a page before the dialog opens; its session-pages
// factory's object shows a page when the session dialog opens; both pages are in the
// dialogs' trees, and each pages object is told when its dialog goes and released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/options/global_options_dialog.h"
#include "linkdesk/options/protocol_pages.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/options_test_resources.h"

using namespace platform;
using namespace dialogtest;

namespace {

// The tests run the real modal dialogs under a DialogDriver whose callback reads the open window
// and then answers IDCANCEL, so DoModal returns and the results can be checked. The test hooks,
// the pages object and its destructor append to this shared log, and comparing the whole vector
// proves which calls came, how often and in what order. The fixture empties the log and installs
// the global hook before a test starts. The session test instead reaches its factory through a row
// in the protocol table.
std::vector<std::string> calls;

// The test plug-in's pages: one plain page, and a record of what the dialog asked.
class TestProtocolPages : public YUnknown<IProtocolPages> {
public:
    explicit TestProtocolPages(UINT templateId) : page(templateId) {}
    // Logging from the destructor makes the release visible. The test keeps no reference of its
    // own, so this entry shows that the dialog's side has let go.
    ~TestProtocolPages() override { calls.push_back("released"); }

    // A null config gets a different entry, so the plain "show" that the session test expects also
    // proves that a session configuration was passed in.
    void ShowPages(IPropertyTreeDialog* dialog, SessionConfig* config) override {
        calls.push_back(config != nullptr ? "show" : "show without a session");
        dialog->AddPage(&page);
        dialog->ShowPage(&page);
    }
    void HidePages(IPropertyTreeDialog* dialog) override { dialog->HidePage(&page); }
    void OnDialogDestroy(IPropertyTreeDialog*) override { calls.push_back("dialog destroyed"); }

    // The dialog is given this member's address, so the page lives exactly as long as the pages
    // object. That is why "dialog destroyed" has to come before "released" in the log.
    YPropertyTreePage page;
};

// The hook adds its page itself, so the global test expects the page in the tree without any
// "show" entry. It returns the new object without keeping a reference, which leaves the release to
// the caller.
IProtocolPages* TestGlobalPages(IPropertyTreeDialog* dialog, int value) {
    calls.push_back("global hook " + std::to_string(value));
    auto* pages = new TestProtocolPages(IDD_PLAIN_SECOND);
    dialog->AddPage(&pages->page);
    return pages;
}

// Only the object is made here. Its page reaches the tree later, when the dialog calls ShowPages.
// Logging readOnlyMode lets the test check that the dialog's own mode, 0 or 2, arrives unchanged.
IProtocolPages* TestSessionPages(IPropertyTreeDialog*, int readOnlyMode, ISessionConfig*, IUnknown*,
                                 void*) {
    calls.push_back("session factory " + std::to_string(readOnlyMode));
    return new TestProtocolPages(IDD_PLAIN_LAST);
}

// The tree's top-level texts.
std::vector<std::u16string> TreeTexts(HWND tree) {
    std::vector<std::u16string> texts;
    // TVGN_ROOT gives the first top-level item and TVGN_NEXT its following sibling, so child items
    // are not visited. An empty tree gives an empty list.
    for (auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
         item != nullptr; item = reinterpret_cast<HTREEITEM>(SendMessageW(
                              tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
        char16_t text[64] = {};
        TVITEMW data{};
        data.mask = TVIF_TEXT;
        data.hItem = item;
        data.pszText = text;
        data.cchTextMax = 64;
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
        texts.push_back(text);
    }
    return texts;
}

class OptionsShellsTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        calls.clear();
        // The hook is shared by the process, so the one found here is kept and TearDown puts it
        // back for the tests that follow.
        previousHook_ = GetGlobalPageFactory();
        SetGlobalPageFactory(TestGlobalPages);
    }
    void TearDown() override {
        SetGlobalPageFactory(previousHook_);
        FixtureConfigTest::TearDown();
    }
    GlobalPageFactory previousHook_ = nullptr;
};

TEST_F(OptionsShellsTest, ThePluginsGlobalPageIsInTheTreeAndItsObjectGoesWithTheDialog) {
    GlobalOptionsDialog::DeleteStateMap();
    // The dialog call fills this pointer while the dialog is open and clears it when done: the
    // driver expects it to be set, and the check after the call expects null.
    GlobalOptionsDialog* live = nullptr;
    std::vector<std::u16string> tree;
    std::u16string caption;
    // Tree and caption are copied out through the captured references because the window no longer
    // exists once the call returns.
    DialogDriver driver([&](HWND window, int) -> std::optional<int> {
        tree = TreeTexts(Item(window, kPropertyTreeDialogIds.treeId));
        caption = WindowText(window);
        EXPECT_NE(live, nullptr);
        return IDCANCEL;
    });
    EXPECT_EQ(ShowGlobalOptionsDialog(YUnicodeString(), true, false, false, 500, true, nullptr,
                                      nullptr, nullptr, &live),
              IDCANCEL);
    EXPECT_EQ(live, nullptr);
    EXPECT_EQ(caption, u"Global Options");
    EXPECT_EQ(tree, (std::vector<std::u16string>{u"General", u"Firewall", u"Second"}));
    EXPECT_EQ(calls, (std::vector<std::string>{"global hook 1", "dialog destroyed", "released"}));
}

TEST_F(OptionsShellsTest, TheSessionProtocolsPagesAreShownWhenTheDialogOpens) {
    ConnectProtocolTableElement row;
    // The row carries the sample session's own protocol name, which is how the dialog comes to use
    // this factory for that session.
    row.protocolName = sampleSession->GetTerminalProtocol();
    row.createSessionPages = TestSessionPages;
    GetConnectProtocolTable().Add(row);
    const struct {
        const char* name;
        int readOnlyMode;
        const char16_t* caption;
        bool okEnabled;
    } cases[] = {
        {"editable", 0, u"Session Options - Sample", true},
        {"readOnly", 2, u"Session Options - Sample (Read Only)", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // SetUp clears the log once per test, not once per case. Without this the second case
        // would still hold the first one's entries.
        calls.clear();
        auto config = GetGlobalConfig();
        config->Set(opt::global::SuppressReadOnlySessionOptionsWarning, 1);
        std::vector<std::u16string> tree;
        {
            // The inner block ends the dialog's life before the log is compared, so entries
            // written during its destruction are included.
            SessionOptionsDialog dialog(config.Get(), sampleSession.Get(), nullptr,
                                        entry.readOnlyMode, false, false, 132, false, 500, true);
            DialogDriver driver([&](HWND window, int) -> std::optional<int> {
                tree = TreeTexts(dialog.GetTree());
                EXPECT_EQ(WindowText(window), entry.caption);
                EXPECT_EQ(IsWindowEnabled(Item(window, IDOK)) != FALSE, entry.okEnabled);
                // Cancel closes the dialog in both cases, while OK is expected to be disabled in
                // the read-only one.
                return IDCANCEL;
            });
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        }
        EXPECT_EQ(tree, (std::vector<std::u16string>{u"Connection", u"Last"}));
        EXPECT_EQ(calls,
                  (std::vector<std::string>{"session factory " + std::to_string(entry.readOnlyMode),
                                            "show", "dialog destroyed", "released"}));
    }
}

}  // namespace
