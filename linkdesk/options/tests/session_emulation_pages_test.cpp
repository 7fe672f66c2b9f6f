// The session's Emulation, Modes, Emacs and Advanced pages driven headless: the emulation
// and keyboard choice, the screen size limits, the custom key map, the current modes, the
// Emacs switches and the terminal type.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "linkdesk/messages.h"
#include "linkdesk/options/pages/session_emulation_pages.h"
#include "linkdesk/options/tests/session_page_fixture.h"
#include "linkdesk/session_terminal_pages_resources.h"

using namespace platform;
using namespace dialogtest;

namespace {

// Gives these tests their own suite name. The plain TEST cases below use another one, because
// GoogleTest does not allow TEST and TEST_F in the same suite.
class SessionEmulationPagesTest : public SessionPageTest {};

// The comparison respects case: "Linux" has ANSI colour and "linux" does not.
TEST(SessionEmulationRules, TheEmulationsNameDecidesAnsiColour) {
    for (const char16_t* name : {u"ANSI", u"SCOANSI", u"Linux"}) {
        EXPECT_TRUE(EmulationUsesAnsiColor(name));
    }
    for (const char16_t* name : {u"VT220", u"ansi-lower", u"linux", u"Xterm"}) {
        EXPECT_FALSE(EmulationUsesAnsiColor(name));
    }
}

// The first argument is the index of the emulation's own keyboard, here 2 for Linux. With the
// alternate switched on, "VT220" gives 3. An empty name, or "vt220" in the wrong case, falls back
// to 2. The last line checks that index 0 counts as a find and not as a miss.
TEST(SessionEmulationRules, TheKeyboardIsTheEmulationsUnlessAnAlternateIsNamed) {
    const std::vector<std::u16string> keyboards{u"Custom", u"Default", u"Linux", u"VT220"};
    EXPECT_EQ(ChooseKeyboard(2, false, u"VT220", keyboards), 2);
    EXPECT_EQ(ChooseKeyboard(2, true, u"VT220", keyboards), 3);
    EXPECT_EQ(ChooseKeyboard(2, true, u"", keyboards), 2);
    EXPECT_EQ(ChooseKeyboard(2, true, u"vt220", keyboards), 2);
    EXPECT_EQ(ChooseKeyboard(1, true, u"Custom", keyboards), 0);
}

// Rows within 5 to 200, columns within 20 and the dialog's maximum (the message names it),
// the scrollback within the global maximum; rows and columns are stored together.
TEST_F(SessionEmulationPagesTest, TheScreenSizeStaysWithinItsLimits) {
    // The 150 in the text follows records.maxColumns below, while 1024 is a fixed part of the
    // message. Change the two 150s together.
    const std::u16string columnsMessage =
        u"Please enter an integer between 20 and 150.\r\n\r\nThe maximum number of columns can "
        u"be set up to 1024 on\r\nthe Appearance page in the Global Options dialog.\r\n";
    // The rows and columns cases sit on both sides of each limit: 4 and 5, 200 and 201, 19 and 20,
    // 150 and 151. The scrollback is tried just above its maximum.
    const struct {
        const char* name;
        UINT edit;
        std::u16string text;
        bool accepted;
        std::u16string message;
    } cases[] = {
        {"rows 4", IDC_SEMU_ROWS, u"4", false, u"Enter a whole number from 5 to 200."},
        {"rows 5", IDC_SEMU_ROWS, u"5", true, u""},
        {"rows 200", IDC_SEMU_ROWS, u"200", true, u""},
        {"rows 201", IDC_SEMU_ROWS, u"201", false, u"Enter a whole number from 5 to 200."},
        {"columns 19", IDC_SEMU_COLUMNS, u"19", false, columnsMessage},
        {"columns 20", IDC_SEMU_COLUMNS, u"20", true, u""},
        {"columns max", IDC_SEMU_COLUMNS, u"150", true, u""},
        {"columns over", IDC_SEMU_COLUMNS, u"151", false, columnsMessage},
        {"scrollback over", IDC_SEMU_SCROLLBACK, u"128001", false,
         u"Enter a whole number from 0 to 128000."},
    };
    PageRecords records;
    records.maxColumns = 150;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Starts each case unmodified, which the IsModified check for refused values relies on.
        Session().Checkpoint();
        const LONG_PTR result = RunPage(
            kSessionEmulationPage,
            [&](HWND page, int attempt) {
                // A second attempt means the page refused the value. The focus must then be in the
                // edit that caused it, before the dialog is cancelled.
                if (attempt > 1) {
                    EXPECT_EQ(GetFocus(), Item(page, entry.edit));
                    return std::optional<int>(IDCANCEL);
                }
                SetText(Item(page, entry.edit), entry.text);
                return std::optional<int>(IDOK);
            },
            records);
        EXPECT_EQ(result, entry.accepted ? IDOK : IDCANCEL);
        // Comparing the whole list also proves that an accepted value brings up no message and a
        // refused one exactly one.
        EXPECT_EQ(messages, entry.accepted ? std::vector<std::u16string>{}
                                           : std::vector<std::u16string>{entry.message});
        if (entry.accepted) {
            // The text is narrowed character by character for stoi, which works because the
            // accepted texts are plain digits.
            const int number = std::stoi(std::string(entry.text.begin(), entry.text.end()));
            // Anything other than rows is read as columns. The scrollback case does not get here,
            // as its one value is refused.
            EXPECT_EQ(Terminal().Get(entry.edit == IDC_SEMU_ROWS ? opt::Rows : opt::Cols), number);
            // The size as loaded follows a size set here.
            EXPECT_EQ(entry.edit == IDC_SEMU_ROWS ? Terminal().GetOriginalRows()
                                                  : Terminal().GetOriginalCols(),
                      number);
        } else {
            EXPECT_FALSE(Terminal().IsModified());
        }
        Session().Rollback();
    }
}

// Choosing an emulation sets "ANSI Color" by its name and shows its keyboard, which is
// chosen only with an alternate keyboard.
TEST_F(SessionEmulationPagesTest, ChoosingAnEmulationSetsAnsiColourAndItsKeyboard) {
    RunPage(kSessionEmulationPage, [&](HWND page, int) {
        const HWND emulations = Item(page, IDC_SEMU_TERMINAL);
        const HWND keyboard = Item(page, IDC_SEMU_KEYBOARD);
        const std::vector<std::u16string> names = ComboEntries(emulations);
        // Unlike a combo box search, std::find respects case. ASSERT_NE needs a function that
        // returns void and leaves only this lambda when the name is missing.
        auto choose = [&](const std::u16string& name) {
            const auto found = std::find(names.begin(), names.end(), name);
            ASSERT_NE(found, names.end());
            ChooseEntry(emulations, static_cast<int>(found - names.begin()));
        };
        // The emulation, whether it has ANSI colour, and the keyboard then shown.
        for (const auto& [emulation, ansi, shown] :
             {std::tuple{u"SCOANSI", true, u"SCOANSI"}, std::tuple{u"VT220", false, u"VT220"}}) {
            choose(emulation);
            EXPECT_EQ(IsChecked(Item(page, IDC_SEMU_ANSI_COLOR)), ansi);
            // The colour scheme box can be used only while ANSI colour is on, so it follows the
            // emulation as well.
            EXPECT_EQ(IsWindowEnabled(Item(page, IDC_SEMU_USE_SCHEME)) != FALSE, ansi);
            EXPECT_EQ(ComboItemText(keyboard,
                                    static_cast<int>(SendMessageW(keyboard, CB_GETCURSEL, 0, 0))),
                      shown);
            // The keyboard list shows the emulation's keyboard but stays locked until the
            // alternate box is checked.
            EXPECT_FALSE(IsWindowEnabled(keyboard));
        }
        Click(Item(page, IDC_SEMU_ALTERNATE_KEYBOARD));
        EXPECT_TRUE(IsWindowEnabled(keyboard));
        // The alternate keyboard is still VT220 here. The key-map file edit opens for "Custom"
        // alone.
        EXPECT_FALSE(IsWindowEnabled(Item(page, IDC_SEMU_KEYMAP_FILE)));
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(Terminal().Get(opt::Emulation), YUnicodeString(u"VT220"));
    EXPECT_FALSE(Terminal().Get(opt::AnsiColor));
    EXPECT_TRUE(Terminal().Get(opt::UseAlternateKeyboard));
}

// A "Custom" keyboard needs a key-map file that exists (after the session's variables).
TEST_F(SessionEmulationPagesTest, ACustomKeyboardNeedsAnExistingKeyMapFile) {
    const std::filesystem::path existing = std::filesystem::path(Native("config")) / "mine.key";
    // The temporary stream creates the file and closes it at the end of the statement, so the file
    // exists before the page looks for it.
    std::ofstream(existing) << "\n";
    const struct {
        const char* name;
        std::u16string file;
        // Empty for the case that is accepted; the expected result is worked out from this.
        std::u16string message;
    } cases[] = {
        {"empty", u"", u"Custom keymap filename cannot be empty."},
        {"missing", u"/nonexistent/none.key", u"Keymap filename not found."},
        {"existing", existing.u16string(), u""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        Session().Checkpoint();
        // Set after the checkpoint, so the rollback removes them again, and before the page opens,
        // so that it loads with the key-map file edit enabled.
        Terminal().Set(opt::UseAlternateKeyboard, true);
        Terminal().Set(opt::KeymapName, YUnicodeString(u"Custom"));
        const LONG_PTR result = RunPage(kSessionEmulationPage, [&](HWND page, int attempt) {
            if (attempt > 1) {
                // Both refusals, for an empty name and for a missing file, put the focus back in
                // the file edit.
                EXPECT_EQ(GetFocus(), Item(page, IDC_SEMU_KEYMAP_FILE));
                return std::optional<int>(IDCANCEL);
            }
            EXPECT_TRUE(IsWindowEnabled(Item(page, IDC_SEMU_KEYMAP_FILE)));
            SetText(Item(page, IDC_SEMU_KEYMAP_FILE), entry.file);
            return std::optional<int>(IDOK);
        });
        const bool accepted = entry.message.empty();
        EXPECT_EQ(result, accepted ? IDOK : IDCANCEL);
        EXPECT_EQ(messages, accepted ? std::vector<std::u16string>{}
                                     : std::vector<std::u16string>{entry.message});
        if (accepted) {
            EXPECT_EQ(Terminal().Get(opt::KeymapFilename), ToYUnicodeString(entry.file));
        }
        Session().Rollback();
    }
}

// "..." picks the key-map file into the edit; the page stores it.
TEST_F(SessionEmulationPagesTest, TheKeyMapFileIsBrowsedFor) {
    const std::filesystem::path chosen = std::filesystem::path(Native("config")) / "picked.key";
    std::ofstream(chosen) << "\n";
    Terminal().Set(opt::UseAlternateKeyboard, true);
    Terminal().Set(opt::KeymapName, YUnicodeString(u"Custom"));
    // These two prepare the answer to the file dialog that the browse button opens, so they have
    // to be set before the click.
    commonAnswer = IDOK;
    commonReply = chosen.u16string();
    RunPage(kSessionEmulationPage, [&](HWND page, int) {
        Click(Item(page, IDC_SEMU_KEYMAP_BROWSE));
        EXPECT_EQ(TextOf(Item(page, IDC_SEMU_KEYMAP_FILE)), chosen.u16string());
        return std::optional<int>(IDOK);
    });
    // One click opens exactly one file dialog.
    EXPECT_EQ(commonDialogs.size(), 1u);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Terminal().Get(opt::KeymapFilename), ToYUnicodeString(chosen.u16string()));
}

// An emulation the list no longer offers stays the session's, shown as an extra entry.
TEST_F(SessionEmulationPagesTest, AnEmulationNoLongerOfferedIsKept) {
    Terminal().Set(opt::Emulation, YUnicodeString(u"oldtermcap"));
    Terminal().Set(opt::AnsiColor, false);
    // Taken after the old emulation is set, so the IsModified check at the end measures what
    // opening the page and pressing OK did, not this preparation.
    Session().Checkpoint();
    RunPage(kSessionEmulationPage, [&](HWND page, int) {
        const HWND emulations = Item(page, IDC_SEMU_TERMINAL);
        const std::vector<std::u16string> names = ComboEntries(emulations);
        // The extra entry is appended after the regular ones and is also the selected one, so OK
        // writes back the same name.
        EXPECT_EQ(names.back(), u"oldtermcap");
        EXPECT_EQ(SendMessageW(emulations, CB_GETCURSEL, 0, 0),
                  static_cast<LRESULT>(names.size() - 1));
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(Terminal().Get(opt::Emulation), YUnicodeString(u"oldtermcap"));
    EXPECT_FALSE(Session().IsModified());
}

// The current modes go to the session's transient values only, and only when the dialog
// edits them; Cancel of the dialog (its caller's roll-back) returns them.
TEST_F(SessionEmulationPagesTest, CurrentModesAreTransientAndRolledBack) {
    for (const bool editable : {false, true}) {
        SCOPED_TRACE(editable);
        // Line wrap starts on and the cursor key and keypad modes off. The values are set before
        // the checkpoint because the rollback has to bring them back.
        Terminal().GetCurrentModes() = TerminalConfig::CurrentModes{0, 1, 0, 0};
        Session().Checkpoint();
        PageRecords records;
        records.editCurrentModes = editable;
        RunPage(
            kSessionModesPage,
            [&](HWND page, int) {
                EXPECT_EQ(IsWindowEnabled(Item(page, IDC_SMODES_CURRENT_CURSOR_KEY)) != FALSE,
                          editable);
                // The current values are shown even when they cannot be edited.
                EXPECT_TRUE(IsChecked(Item(page, IDC_SMODES_CURRENT_LINE_WRAP)));
                if (editable) {
                    Click(Item(page, IDC_SMODES_CURRENT_CURSOR_KEY));
                    Click(Item(page, IDC_SMODES_CURRENT_APPLICATION));
                }
                // This is the session's own keypad setting, not the current mode. It is clicked in
                // both passes to show that it is stored whether or not the current modes can be
                // edited.
                Click(Item(page, IDC_SMODES_APPLICATION));
                return std::optional<int>(IDOK);
            },
            records);
        const TerminalConfig::CurrentModes& modes = Terminal().GetCurrentModes();
        // In the read-only pass the current modes stay 0 although the stored keypad mode becomes
        // 1; in the editable pass both clicks arrive. Line wrap was not touched and stays 1.
        EXPECT_EQ(modes.cursorKeyMode, editable ? 1 : 0);
        EXPECT_EQ(modes.keypadMode, editable ? 1 : 0);
        EXPECT_EQ(modes.lineWrap, 1);
        EXPECT_EQ(Terminal().Get(opt::KeypadMode), 1);
        EXPECT_FALSE(Terminal().Get(opt::CursorKeyMode));
        // The rollback has to undo both kinds of change: the transient current modes and the
        // stored KeypadMode.
        Session().Rollback();
        EXPECT_EQ(Terminal().GetCurrentModes().cursorKeyMode, 0);
        EXPECT_EQ(Terminal().GetCurrentModes().keypadMode, 0);
        EXPECT_EQ(Terminal().Get(opt::KeypadMode), 0);
    }
}

// Alt as meta enables its choices; turning it off clears AltGr; the 8th bit is the first
// radio button.
TEST_F(SessionEmulationPagesTest, EmacsChoicesFollowAltAsMeta) {
    Terminal().Set(opt::EmacsMode, true);
    Terminal().Set(opt::PreserveAltGr, true);
    RunPage(kSessionEmacsPage, [&](HWND page, int) {
        EXPECT_TRUE(IsChecked(Item(page, IDC_SEMACS_ESCAPE)));
        // Has to come before the next click, which disables the radio buttons.
        Click(Item(page, IDC_SEMACS_EIGHTH_BIT));
        Click(Item(page, IDC_SEMACS_ALT_AS_META));
        // AltGr was on when the page opened, so the click on Alt as meta is what cleared it.
        EXPECT_FALSE(IsChecked(Item(page, IDC_SEMACS_PRESERVE_ALTGR)));
        for (UINT id : {IDC_SEMACS_PRESERVE_ALTGR, IDC_SEMACS_EIGHTH_BIT, IDC_SEMACS_ESCAPE}) {
            EXPECT_FALSE(IsWindowEnabled(Item(page, id))) << id;
        }
        return std::optional<int>(IDOK);
    });
    EXPECT_FALSE(Terminal().Get(opt::EmacsMode));
    EXPECT_FALSE(Terminal().Get(opt::PreserveAltGr));
    // The 8th-bit choice is stored even though Alt as meta ends up off and its button disabled.
    EXPECT_TRUE(Terminal().Get(opt::EmacsMode8Bit));
}

// The terminal type is shown and stored only while its box is checked; the delays keep
// their ranges.
TEST_F(SessionEmulationPagesTest, AdvancedTerminalTypeAndDelays) {
    // UseTerminalType is not set yet, so the edit opens empty in spite of the stored "vt220". What
    // is typed into it is dropped at OK, and the old value survives.
    Terminal().Set(opt::TerminalType, YUnicodeString(u"vt220"));
    RunPage(kSessionEmulationAdvancedPage, [&](HWND page, int) {
        EXPECT_EQ(TextOf(Item(page, IDC_SADV_TERMINAL_TYPE)), u"");
        SetText(Item(page, IDC_SADV_TERMINAL_TYPE), u"typed while off");
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(Terminal().Get(opt::TerminalType), YUnicodeString(u"vt220"));

    // With the switch on, the same stored value appears in the edit and the new text replaces it.
    Terminal().Set(opt::UseTerminalType, true);
    RunPage(kSessionEmulationAdvancedPage, [&](HWND page, int) {
        EXPECT_EQ(TextOf(Item(page, IDC_SADV_TERMINAL_TYPE)), u"vt220");
        SetText(Item(page, IDC_SADV_TERMINAL_TYPE), u"xterm");
        return std::optional<int>(IDOK);
    });
    EXPECT_EQ(Terminal().Get(opt::TerminalType), YUnicodeString(u"xterm"));

    // Each delay is tried with one value that is too large. The other stays as loaded, so the
    // refusal can only come from the edit under test.
    for (const auto& entry :
         {std::pair{IDC_SADV_LINE_DELAY, u"3001"}, std::pair{IDC_SADV_CHAR_DELAY, u"301"}}) {
        const UINT edit = entry.first;
        const char16_t* text = entry.second;
        const LONG_PTR result = RunPage(kSessionEmulationAdvancedPage, [&](HWND page, int attempt) {
            if (attempt > 1) {
                return std::optional<int>(IDCANCEL);
            }
            SetText(Item(page, edit), text);
            return std::optional<int>(IDOK);
        });
        EXPECT_EQ(result, IDCANCEL);
        // One message in each pass: the list holds the last run's messages and does not grow over
        // the loop.
        EXPECT_EQ(messages.size(), 1u);
    }
}

}  // namespace
