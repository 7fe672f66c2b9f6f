// The session's terminal pages inside the Session Options dialog: after an edit on each of
// them (every page left, so its values reached the session), Cancel and the caller's
// roll-back leave the session's file byte for byte as it was, key map included; OK keeps the
// edits, whose options are compared with a reviewed list.
#include <gtest/gtest.h>

#include <optional>

#include "linkdesk/config/session_database.h"
#include "linkdesk/keymap/keymap.h"
#include "linkdesk/options/options_checkpoint.h"
#include "linkdesk/options/session_options_dialog.h"
#include "linkdesk/options/testing/dialog_driver.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/fixture_config.h"
#include "linkdesk/options/tests/session_test_protocols.h"
#include "linkdesk/session_terminal_pages_resources.h"
#include "platform/window/virtual_keys.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Sets up what the tests need for the session's terminal pages and runs one round of edits over
// them twice, ended once by Cancel and once by OK. PageOf finds a page by its template,
// EditEachPage walks the pages changing controls, and the test compares the stored files before
// and after. Leaving a page writes its values to the live session, so Cancel alone restores
// nothing: the checkpoint taken before the dialog opens has to be rolled back.
class SessionTerminalPagesCancelTest : public FixtureConfigTest {
protected:
    void SetUp() override {
        FixtureConfigTest::SetUp();
        // Built after the base set-up and released before the base tear-down, so its life lies
        // wholly inside the fixture's.
        programs_.emplace(Native("programs"), std::vector<std::string>{"Ondrel"});
    }
    void TearDown() override {
        programs_.reset();
        FixtureConfigTest::TearDown();
    }

private:
    std::optional<InstalledPrograms> programs_;
};

YDescriptorPage& PageOf(SessionOptionsDialog& dialog, UINT templateId) {
    for (const auto& page : dialog.GetOptionPages()) {
        if (page->GetTemplateId() == templateId) {
            return *page;
        }
    }
    // Throws instead of returning null, so callers can use the reference unchecked.
    throw std::logic_error("no such page");
}

// Changes a control of each page, leaving each page for the next.
void EditEachPage(SessionOptionsDialog& dialog) {
    // Selecting a page leaves the previous one; the check on the current page catches a page that
    // would not let go.
    auto show = [&](UINT templateId) {
        YDescriptorPage& page = PageOf(dialog, templateId);
        SelectPage(dialog, page);
        EXPECT_EQ(dialog.GetCurrentPage(), &page);
        return page.GetSafeHwnd();
    };
    HWND page = show(IDD_SESSION_TERMINAL);
    Click(Item(page, IDC_STERM_VISUAL_BELL));
    page = show(IDD_SESSION_EMULATION);
    const HWND emulations = Item(page, IDC_SEMU_TERMINAL);
    const std::vector<std::u16string> names = ComboEntries(emulations);
    // The index is looked up by text, so the order of the list does not matter.
    ChooseEntry(emulations,
                static_cast<int>(std::find(names.begin(), names.end(), u"Xterm") - names.begin()));
    SetText(Item(page, IDC_SEMU_ROWS), u"40");
    page = show(IDD_SESSION_MODES);
    Click(Item(page, IDC_SMODES_NEW_LINE));
    page = show(IDD_SESSION_EMACS);
    Click(Item(page, IDC_SEMACS_ALT_AS_META));
    page = show(IDD_SESSION_MAPPED_KEYS);
    // No row is chosen first, so the delete acts on the page's own selection; the test expects its
    // Ctrl+F1 entry to be the one removed.
    Click(Item(page, IDC_SKEYS_DELETE));
    Click(Item(page, IDC_SKEYS_MAP_BACKSPACE));
    page = show(IDD_SESSION_EMULATION_ADVANCED);
    Click(Item(page, IDC_SADV_LOCAL_ECHO));
    SetText(Item(page, IDC_SADV_LINE_DELAY), u"20");
    page = show(IDD_SESSION_APPEARANCE);
    ChooseEntry(Item(page, IDC_SLOOK_CURSOR_STYLE), 3);
    Click(Item(page, IDC_SLOOK_USE_CURSOR_COLOR));
    page = show(IDD_SESSION_WINDOW);
    Click(Item(page, IDC_SWIN_ALWAYS_ON_TOP));
    Click(Item(page, IDC_SWIN_USE_POSITION));
    SetText(Item(page, IDC_SWIN_X_POSITION), u"-0");
    // Returning to the first page makes the Window page be left too, which carries its values to
    // the session.
    show(IDD_SESSION_TERMINAL);
}

TEST_F(SessionTerminalPagesCancelTest, CancelAfterEditsLeavesTheSessionFileAsItWas) {
    // A reference to the session's own map, so the later checks see edits and roll-back in place.
    Keymap& keys = sampleSession->GetTerminalConfig().Option(opt::KeymapV2);
    keys.SetKeyCode(IKeymap::kCtrl | VK_F1, IKeymap::kFunctionSend);
    keys.SetKeyValue(IKeymap::kCtrl | VK_F1, u"date\\r");
    // Cancel runs first because its roll-back hands the OK pass an unedited session.
    for (const int end : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(end);
        SessionOptionsDialog::DeleteStateMap();
        auto config = GetGlobalConfig();
        SessionDatabase sessions;
        ASSERT_TRUE(sessions.Save(sampleSession.Get(), true));
        const ConfigSnapshot before(Native("config"));

        OptionsCheckpoint checkpoint({config.Get(), sampleSession.Get()});
        SessionOptionsDialog dialog(config.Get(), sampleSession.Get(), nullptr, 0, false, false,
                                    132, true, 500, true);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            EditEachPage(dialog);
            // The mapping is gone while the dialog is still open, before either button takes
            // effect.
            EXPECT_EQ(keys.GetKeyCode(IKeymap::kCtrl | VK_F1), 0);
            return end;
        });
        EXPECT_EQ(dialog.DoModal(), end);
        EXPECT_TRUE(driver.messages.empty());
        if (end == IDOK) {
            ExpectGolden(std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "golden" / "pages" /
                             "session_terminal_pages_edits.txt",
                         ModifiedOptions("session", *sampleSession.Get()) +
                             ModifiedOptions("terminal", sampleSession->GetTerminalConfig()));
        } else {
            checkpoint.Rollback();
            EXPECT_EQ(keys.GetKeyValue(IKeymap::kCtrl | VK_F1), u"date\\r");
        }
        ASSERT_TRUE(sessions.Save(sampleSession.Get(), false));
        // Cancel must give no changes and OK at least one; the differences are printed on failure.
        EXPECT_EQ(before.Changes().empty(), end != IDOK) << before.Changes();
    }
}

}  // namespace
