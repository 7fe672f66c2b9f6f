// The Global Options pages "Terminal", "Appearance" and the terminal branch's "Advanced"
// over the fixture configuration: the paste pair shown as a box and a list, which options
// each box writes, the ranges of the numbers, the boxes disabled by the program or the
// system, "Never show seconds" following its box without reading the page, the menu and
// toolbar file's browse, and Cancel leaving the settings file as it was.
#include <gtest/gtest.h>

#include "linkdesk/options/global_terminal_view_resources.h"
#include "linkdesk/options/pages/global_terminal_pages.h"
#include "linkdesk/options/testing/dialog_dump.h"
#include "linkdesk/options/tests/global_pages_fixture.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/system_metrics.h"

using namespace platform;
using namespace dialogtest;

namespace {

// The tests open these three pages together in one GlobalPagesDialog, play the user in a
// DialogDriver callback that runs during DoModal, and compare the options afterwards. Terminal
// stands first, and tests work on its controls without showing it, while the other two pages are
// brought up with Show before their controls are used. Options reach the configuration when the
// dialog ends with OK, and leaving a page is what checks its numbers. Tests that repeat the dialog
// over a table of rows mostly return to a known state with Checkpoint and Rollback.
constexpr const PageDescriptor* kTerminalTree[] = {&kGlobalTerminalPage, &kGlobalAppearancePage,
                                                   &kGlobalTerminalAdvancedPage};

// Tests that only need a run ending in OK go through RunOk; those that read messages while the
// dialog is open, or end it with Cancel, build their own dialog and driver.
class GlobalTerminalPagesTest : public GlobalPagesTest {
protected:
    // Runs the dialog with `act` in it and presses OK; false when it did not end with OK.
    bool RunOk(const std::function<void(GlobalPagesDialog&)>& act) {
        GlobalPagesDialog dialog(*config.Get(), kTerminalTree);
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            act(dialog);
            return IDOK;
        });
        const bool ok = dialog.DoModal() == IDOK;
        // Copied out because the driver goes away when this function returns.
        messages = driver.messages;
        return ok;
    }

    // The messages of the latest RunOk; each call replaces them, and tests with a driver of their
    // own do not fill it.
    std::vector<std::u16string> messages;
};

TEST_F(GlobalTerminalPagesTest, ThePastePairShowsAsOneBoxAndAButtonAndIsStoredBack) {
    // Two options are folded into one box and one list, and the middle button wins when both are
    // set: "both" starts as 1, 1, shows entry 0 and is stored back as 1, 0. The popup option stays
    // off only in the row where the right button pastes.
    const struct {
        const char* name;
        int middle, right;
        bool checked;
        int shown;  // 0 middle, 1 right
        int storedMiddle, storedRight;
        bool popupShown;
    } cases[] = {
        {"right", 0, 1, true, 1, 0, 1, false},
        {"both", 1, 1, true, 0, 1, 0, true},
        {"middle", 1, 0, true, 0, 1, 0, true},
        {"none", 0, 0, false, 0, 0, 0, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        config->Set(opt::global::PasteOnMiddleButton, entry.middle);
        config->Set(opt::global::PasteOnRightButton, entry.right);
        // Starts off in each row, so a true afterwards must have been written by the page.
        config->Set(opt::global::RightClickPopupShown, false);
        // The callback changes nothing: pressing OK is enough to rewrite the options, which is how
        // 1, 1 becomes 1, 0.
        EXPECT_TRUE(RunOk([&](GlobalPagesDialog& dialog) {
            const HWND list = dialog.On(IDD_GLOBAL_TERMINAL, IDC_GT_PASTE_BUTTON);
            EXPECT_EQ(IsChecked(dialog.On(IDD_GLOBAL_TERMINAL, IDC_GT_PASTE)), entry.checked);
            EXPECT_EQ(ComboEntries(list), (std::vector<std::u16string>{u"middle", u"right"}));
            EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), entry.shown);
            // The list can be used only while the box is checked; comparing with FALSE turns the
            // BOOL into a bool for EXPECT_EQ.
            EXPECT_EQ(IsWindowEnabled(list) != FALSE, entry.checked);
        }));
        EXPECT_EQ(config->Get(opt::global::PasteOnMiddleButton), entry.storedMiddle);
        EXPECT_EQ(config->Get(opt::global::PasteOnRightButton), entry.storedRight);
        EXPECT_EQ(config->Get(opt::global::RightClickPopupShown), entry.popupShown);
    }
}

TEST_F(GlobalTerminalPagesTest, UncheckingPasteStoresNeitherButtonAndChoosingMiddleStoresIt) {
    // Pasting is on in the fixture, so this first click clears the box.
    EXPECT_TRUE(RunOk([](GlobalPagesDialog& dialog) {
        Click(dialog.On(IDD_GLOBAL_TERMINAL, IDC_GT_PASTE));
        EXPECT_FALSE(IsWindowEnabled(dialog.On(IDD_GLOBAL_TERMINAL, IDC_GT_PASTE_BUTTON)));
    }));
    EXPECT_EQ(config->Get(opt::global::PasteOnMiddleButton), 0);
    EXPECT_EQ(config->Get(opt::global::PasteOnRightButton), 0);
    EXPECT_TRUE(config->Get(opt::global::RightClickPopupShown));

    // The second run starts from what the first one stored, with neither button set, so the same
    // click now checks the box and enables the list.
    EXPECT_TRUE(RunOk([](GlobalPagesDialog& dialog) {
        Click(dialog.On(IDD_GLOBAL_TERMINAL, IDC_GT_PASTE));
        const HWND list = dialog.On(IDD_GLOBAL_TERMINAL, IDC_GT_PASTE_BUTTON);
        EXPECT_TRUE(IsWindowEnabled(list));
        // Entry 0 is "middle" and entry 1 is "right".
        ChooseEntry(list, 0);
    }));
    EXPECT_EQ(config->Get(opt::global::PasteOnMiddleButton), 1);
    EXPECT_EQ(config->Get(opt::global::PasteOnRightButton), 0);
}

TEST_F(GlobalTerminalPagesTest, EachBoxWritesItsOwnOption) {
    // The written text follows the configuration's order and not that of the clicks: Auto
    // Reconnect is clicked second but listed last. Since the whole list is compared, a box that
    // touched another option as well would fail its row.
    const struct {
        UINT page;
        std::vector<UINT> boxes;
        const char* written;
    } cases[] = {
        {IDD_GLOBAL_TERMINAL,
         {IDC_GT_SAVE_WINDOW_STATE, IDC_GT_AUTO_RECONNECT, IDC_GT_COPY_ON_SELECT,
          IDC_GT_HIDE_MOUSE_POINTER},
         "global: Save Session Window State\nglobal: Copy On Select\n"
         "global: Hide Mouse Pointer On Keypress\nglobal: Auto Reconnect\n"},
        {IDD_GLOBAL_APPEARANCE,
         {IDC_GA_SESSION_TABS, IDC_GA_HORIZONTAL_SCROLLBAR, IDC_GA_CHAT_WINDOW,
          IDC_GA_VERTICAL_SCROLLBAR, IDC_GA_BUTTON_BAR, IDC_GA_FONT_SMOOTHING,
          IDC_GA_CURSOR_POSITION, IDC_GA_ELAPSED_TIME, IDC_GA_WINDOW_SIZE, IDC_GA_NEVER_SECONDS,
          IDC_GA_SYSTEM_CARET},
         "global: Show Chat Window\nglobal: User Button Bar\nglobal: Show Session Tabs\n"
         "global: Horizontal Scrollbar\nglobal: Vertical Scrollbar\n"
         "global: Enable Font Smoothing\nglobal: Show Cursor Position Indicator\n"
         "global: Show Window Size Indicator\nglobal: Use System Caret\n"
         "global: Show Elapsed Time\nglobal: Never Show Seconds\n"},
        {IDD_GLOBAL_TERMINAL_ADVANCED,
         {IDC_GTA_EXECUTE_ESCAPE, IDC_GTA_DISABLE_RESIZE, IDC_GTA_SERIALIZE},
         "global: Disable Resize\nglobal: Execute Escape Sequence\n"
         "global: Serialize Connections\n"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.page);
        // Marks the state that Rollback returns to, so the options switched by one page do not
        // turn up in the next page's list.
        config->Checkpoint();
        EXPECT_TRUE(RunOk([&](GlobalPagesDialog& dialog) {
            dialog.Show(entry.page);
            // The order of the boxes counts on the Appearance page: "Never show seconds" is
            // disabled until the elapsed time box is checked, so that box is clicked before it.
            for (UINT box : entry.boxes) {
                Click(dialog.On(entry.page, box));
            }
        }));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(ModifiedOptions("global", *config.Get()), entry.written);
        config->Rollback();
    }
}

TEST_F(GlobalTerminalPagesTest, NumbersOutsideTheirRangesAreRefusedWithTheFocusOnThem) {
    // The rows sit on the edges of the ranges: 1024 columns pass while 131 and 1025 do not, a left
    // margin of 0 passes and 1025 does not, and a history of 1000 passes while 1001 does not.
    const struct {
        UINT edit;
        const char16_t* text;
        const char16_t* message;  // null: accepted
    } cases[] = {
        {IDC_GA_MAX_COLUMNS, u"131", u"Enter a whole number from 132 to 1024."},
        {IDC_GA_MAX_COLUMNS, u"1025", u"Enter a whole number from 132 to 1024."},
        {IDC_GA_MAX_COLUMNS, u"1024", nullptr},
        {IDC_GA_LEFT_MARGIN, u"1025", u"Enter a whole number from 0 to 1024."},
        {IDC_GA_LEFT_MARGIN, u"0", nullptr},
        {IDC_GA_CHAT_HISTORY, u"1001", u"Enter a whole number from 0 to 1000."},
        {IDC_GA_CHAT_HISTORY, u"1000", nullptr},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.edit) + " " + NarrowText(entry.text));
        GlobalPagesDialog dialog(*config.Get(), kTerminalTree);
        // The callback refers to the driver that it belongs to; this works because it runs only in
        // DoModal, after the driver is complete.
        DialogDriver driver([&](HWND, int) -> std::optional<int> {
            dialog.Show(IDD_GLOBAL_APPEARANCE);
            const HWND edit = dialog.On(IDD_GLOBAL_APPEARANCE, entry.edit);
            SetText(edit, entry.text);
            // Leaving the page is what triggers the check; setting the text alone reports nothing.
            dialog.Show(IDD_GLOBAL_TERMINAL);
            if (entry.message == nullptr) {
                EXPECT_TRUE(driver.messages.empty());
                return IDOK;
            }
            EXPECT_EQ(driver.messages, (std::vector<std::u16string>{entry.message}));
            // A refusal keeps the old page current, although another one was asked for.
            EXPECT_EQ(dialog.GetCurrentPage(), &dialog.Page(IDD_GLOBAL_APPEARANCE));
            EXPECT_EQ(GetFocus(), edit);
            // The refused text is still in the edit, so the dialog is left with Cancel, which does
            // not check it.
            return IDCANCEL;
        });
        dialog.DoModal();
        // Accepted rows have stored their number, which must not carry over into the next row.
        config->Rollback();
    }
}

TEST_F(GlobalTerminalPagesTest,
       BoxesTheProgramOrTheSystemCannotOfferAreDisabledAndKeepTheirValues) {
    // Both options are on, so a disabled box that stored itself as unchecked would count as a
    // change. The checkpoint makes these values the ones IsModified compares with.
    config->Set(opt::global::HorizontalScrollbar, true);
    config->Set(opt::global::EnableFontSmoothing, true);
    config->Checkpoint();
    // The first row has everything enabled, and each of the others changes one thing: the
    // program's name decides the two scroll bar boxes, and the system setting decides the
    // smoothing box.
    const struct {
        const char* name;
        const char16_t* program;
        BOOL smoothing;
        bool scrollBarsEnabled, clearTypeEnabled;
    } cases[] = {
        {"terminal program", u"Ondrel", TRUE, true, true},
        {"file-transfer program", u"Ferrowin", TRUE, false, true},
        {"no font smoothing", u"Ondrel", FALSE, true, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        SetLibraryApplicationName(entry.program);
        // SPI_SETFONTSMOOTHING takes the new state in its second argument. The setting belongs to
        // the system and not to the dialog, so it is set before the page is created.
        SystemParametersInfoW(SPI_SETFONTSMOOTHING, static_cast<UINT>(entry.smoothing), nullptr, 0);
        EXPECT_TRUE(RunOk([&](GlobalPagesDialog& dialog) {
            dialog.Show(IDD_GLOBAL_APPEARANCE);
            for (UINT id : {IDC_GA_HORIZONTAL_SCROLLBAR, IDC_GA_VERTICAL_SCROLLBAR}) {
                EXPECT_EQ(IsWindowEnabled(dialog.On(IDD_GLOBAL_APPEARANCE, id)) != FALSE,
                          entry.scrollBarsEnabled);
            }
            EXPECT_EQ(
                IsWindowEnabled(dialog.On(IDD_GLOBAL_APPEARANCE, IDC_GA_FONT_SMOOTHING)) != FALSE,
                entry.clearTypeEnabled);
        }));
        // OK was pressed, so this shows that the disabled boxes wrote back the values they had.
        EXPECT_FALSE(config->IsModified());
    }
    // The setting would outlive the test, so it is put back on. Failed EXPECT checks do not end
    // the function, so this line is still reached after them.
    SystemParametersInfoW(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0);
}

TEST_F(GlobalTerminalPagesTest, ANewConfigurationSmoothsFontsAsTheSystemDoes) {
    // The fixture's settings without the user's choice.
    std::string settings = ReadBytes("config/global.ini");
    // The whole line goes, with its line end: a stored zero is a choice of "off", and only a
    // missing entry lets the default apply.
    const std::string choice = "D:\"Enable Font Smoothing\"=00000000\r\n";
    // An ASSERT, since erasing at npos would throw std::out_of_range.
    ASSERT_NE(settings.find(choice), std::string::npos);
    settings.erase(settings.find(choice), choice.size());
    WriteBytes("config/global.ini", settings);
    for (const BOOL smoothing : {TRUE, FALSE}) {
        SCOPED_TRACE(smoothing);
        SystemParametersInfoW(SPI_SETFONTSMOOTHING, static_cast<UINT>(smoothing), nullptr, 0);
        // The system setting has to be in place before the reset, because the default is taken
        // from it when the configuration is built again.
        ResetGlobalConfig();
        EXPECT_EQ(GetGlobalConfig()->Get(opt::global::EnableFontSmoothing), smoothing != FALSE);
    }
    SystemParametersInfoW(SPI_SETFONTSMOOTHING, TRUE, nullptr, 0);
    // The loop ends with smoothing off, so the configuration is built once more under the restored
    // setting, and the fixture's pointer is moved to that new object.
    ResetGlobalConfig();
    config = GetGlobalConfig();
}

TEST_F(GlobalTerminalPagesTest, ElapsedTimeEnablesNeverShowSecondsWithoutCheckingThePage) {
    // Not limited when read: shown as it is, refused only when the page is left.
    config->Set(opt::global::MaxChatWindowHistory, 5000);
    GlobalPagesDialog dialog(*config.Get(), kTerminalTree);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        dialog.Show(IDD_GLOBAL_APPEARANCE);
        const HWND seconds = dialog.On(IDD_GLOBAL_APPEARANCE, IDC_GA_NEVER_SECONDS);
        // Disabled at first because the elapsed time option is off in the fixture.
        EXPECT_FALSE(IsWindowEnabled(seconds));
        Click(dialog.On(IDD_GLOBAL_APPEARANCE, IDC_GA_ELAPSED_TIME));
        EXPECT_TRUE(IsWindowEnabled(seconds));
        // The history field holds 5000, which a check of the page would refuse, so an empty list
        // shows that the click did not read the page.
        EXPECT_TRUE(driver.messages.empty());
        // The box is checked on screen, but the option changes only when the page is stored.
        EXPECT_FALSE(config->Get(opt::global::ShowElapsedTime));
        // Now the page is checked, and 5000 is over the limit of 1000.
        dialog.Show(IDD_GLOBAL_TERMINAL);
        EXPECT_EQ(driver.messages,
                  (std::vector<std::u16string>{u"Enter a whole number from 0 to 1000."}));
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(GlobalTerminalPagesTest, TheMenuToolbarFileIsBrowsedFromItsExpandedText) {
    ::setenv("ONDREL_MENU_TEST_FOLDER", "/menus", 1);
    // With the variable set to "/menus" this text expands to "/menus/own.mnu".
    config->Set(opt::global::MenuToolbarFile, YUnicodeString(u"%ONDREL_MENU_TEST_FOLDER%/own.mnu"));
    GlobalPagesDialog dialog(*config.Get(), kTerminalTree);
    DialogDriver driver([&](HWND, int) -> std::optional<int> {
        dialog.Show(IDD_GLOBAL_TERMINAL_ADVANCED);
        const HWND file = dialog.On(IDD_GLOBAL_TERMINAL_ADVANCED, IDC_GTA_MENU_TOOLBAR_FILE);
        // The same file picked again keeps the text as typed.
        driver.commonAnswer = IDOK;
        // The reply equals the expanded text, so the edit keeps the form with the variable in it.
        driver.commonReply = u"/menus/own.mnu";
        Click(dialog.On(IDD_GLOBAL_TERMINAL_ADVANCED, IDC_GTA_MENU_TOOLBAR_BROWSE));
        EXPECT_EQ(TextOf(file), u"%ONDREL_MENU_TEST_FOLDER%/own.mnu");
        // A different file replaces the text, and the variable is lost with it.
        driver.commonReply = u"/menus/other.mnu";
        Click(dialog.On(IDD_GLOBAL_TERMINAL_ADVANCED, IDC_GTA_MENU_TOOLBAR_BROWSE));
        EXPECT_EQ(TextOf(file), u"/menus/other.mnu");
        // Cancel keeps what is there.
        driver.commonAnswer = IDCANCEL;
        Click(dialog.On(IDD_GLOBAL_TERMINAL_ADVANCED, IDC_GTA_MENU_TOOLBAR_BROWSE));
        return IDOK;
    });
    // Must exist before DoModal, since it collects the title and flags of each file dialog opened
    // while it lives.
    const CommonDialogTitles seen;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    ::unsetenv("ONDREL_MENU_TEST_FOLDER");
    // An ASSERT, because the first entries are indexed next. Three titles match the three clicks
    // on Browse, the cancelled one included.
    ASSERT_EQ(seen.titles.size(), 3u);
    EXPECT_EQ(seen.titles[0], u"Select Menu Toolbar File");
    // Only these two flags are compared, so the page is free to set others.
    EXPECT_EQ(seen.flags[0] & (OFN_HIDEREADONLY | OFN_SHOWHELP), OFN_HIDEREADONLY | OFN_SHOWHELP);
    // What each file dialog started from: the expanded text twice, as the first pick left it
    // alone, and then the file chosen by the second pick.
    EXPECT_EQ(
        driver.commonDialogs,
        (std::vector<std::u16string>{u"/menus/own.mnu", u"/menus/own.mnu", u"/menus/other.mnu"}));
    EXPECT_EQ(config->Get(opt::global::MenuToolbarFile), YUnicodeString(u"/menus/other.mnu"));
}

}  // namespace
