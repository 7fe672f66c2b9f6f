// The key-mapping dialogs driven as a user would: "Map Key" with injected key presses and
// "Map Selected Key" through the responder, its controls read and changed on the live
// dialog; and the assignment model under both.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "foundation/pointers.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/keyboard/key_assignment.h"
#include "linkdesk/keyboard/key_function_controls.h"
#include "linkdesk/keyboard/keyboard_button.h"
#include "linkdesk/keyboard/next_key_dialog.h"
#include "linkdesk/keyboard/selected_key_dialog.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/message_box.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/wnd.h"
#include "platform/shell_launch.h"
#include "platform/threads.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"

using namespace platform;

namespace {

// The numeric code behind the list item "VT_F15 (HELP)". It serves as the sample VT function, both
// as a key's old code and as the code chosen from a list.
constexpr int kVtF15 = 153;

// Each row gives the code and text stored for a key and the form they must open as. The code alone
// picks the kind, except that code 2 falls back to Send String when scripting is disabled. Fields
// that don't belong to the kind must stay empty or zero, so a row also catches values leaking from
// one kind into another.
TEST(KeyAssignmentTest, KeysOpenAsTheKindOfTheirCode) {
    const struct {
        const char* name;
        int code;
        std::u16string text;
        bool scriptingDisabled;
        KeyFunctionKind kind;
        // Nonzero only for the kinds whose function is picked from a list. There it equals the
        // key's own code: 106 opens as a menu function with list code 106.
        int listCode;
        std::u16string sendText, path, arguments;
    } cases[] = {
        {"unassigned proposes", 0, u"", false, KeyFunctionKind::SendString, 0, u"\\001", u"", u""},
        {"send", 1, u"ls\\r", false, KeyFunctionKind::SendString, 0, u"ls\\r", u"", u""},
        {"disabled", 4, u"", false, KeyFunctionKind::Disable, 0, u"", u"", u""},
        {"script", 2, u"/s/x.vbs", false, KeyFunctionKind::RunScript, 0, u"", u"/s/x.vbs", u""},
        {"script without scripting", 2, u"/s/x.vbs", true, KeyFunctionKind::SendString, 0, u"\\001",
         u"", u""},
        {"launch quoted", 3, u"  \"/opt/my tools/run\"   -a b", false,
         KeyFunctionKind::LaunchApplication, 0, u"", u"/opt/my tools/run", u"-a b"},
        {"launch plain", 3, u"/usr/bin/xterm -e top", false, KeyFunctionKind::LaunchApplication, 0,
         u"", u"/usr/bin/xterm", u"-e top"},
        {"scroll bar", 5, u"", false, KeyFunctionKind::ScrollbarFunction, 5, u"", u"", u""},
        {"menu", 106, u"", false, KeyFunctionKind::MenuFunction, 106, u"", u"", u""},
        {"telnet", 107, u"", false, KeyFunctionKind::TelnetFunction, 107, u"", u"", u""},
        {"ssh", 118, u"", false, KeyFunctionKind::SshFunction, 118, u"", u"", u""},
        {"vt", kVtF15, u"", false, KeyFunctionKind::VtFunction, kVtF15, u"", u"", u""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The third argument is the text to propose when the key has nothing usable to send. It is
        // a backslash and three digits, four characters rather than one control character. Code 0
        // takes it, while code 1 with "ls\r" keeps its own text.
        const KeyAssignmentForm form =
            OpenKeyAssignment(entry.code, entry.text, u"\\001", entry.scriptingDisabled);
        EXPECT_EQ(form.kind, entry.kind);
        EXPECT_EQ(form.listCode, entry.listCode);
        EXPECT_EQ(form.sendText, entry.sendText);
        EXPECT_EQ(form.path, entry.path);
        EXPECT_EQ(form.arguments, entry.arguments);
    }
    // Some VT keys carry a second name in parentheses, and a plain function shows its name alone.
    // Choosing an item by exact text needs the whole string, parentheses included.
    EXPECT_EQ(KeyFunctionItemText(kVtF15), u"VT_F15 (HELP)");
    EXPECT_EQ(KeyFunctionItemText(154), u"VT_F16 (DO)");
    EXPECT_EQ(KeyFunctionItemText(17), u"MENU_NEW_WINDOW");
}

// The second and third arguments of ApplyKeyAssignment are the key's old code and text. They
// matter as much as the form: the same empty form gives no function for old code 0 but Send for
// old code 153.
TEST(KeyAssignmentTest, OkAssignsWhatTheFormShows) {
    // The kind is left at its default, which has to act as Send String for the three checks below
    // to hold.
    KeyAssignmentForm send;
    send.sendText = u"abc";
    EXPECT_EQ(ApplyKeyAssignment(send, 0, u"").code, IKeymap::kFunctionSend);
    send.sendText = u"";
    // Nothing typed for a key without a code leaves it without one.
    EXPECT_EQ(ApplyKeyAssignment(send, 0, u"").code, IKeymap::kFunctionNone);
    // A key with a code gets the text even when it is the same.
    EXPECT_EQ(ApplyKeyAssignment(send, kVtF15, u"").code, IKeymap::kFunctionSend);

    KeyAssignmentForm list;
    list.kind = KeyFunctionKind::VtFunction;
    list.listCode = kVtF15;
    // A function from a list replaces only the code. The old text comes back unchanged, so "old"
    // survives the move from code 1 to code 153.
    const KeyAssignment kept = ApplyKeyAssignment(list, 1, u"old");
    EXPECT_EQ(kept.code, kVtF15);
    EXPECT_EQ(kept.text, u"old");

    KeyAssignmentForm launch;
    launch.kind = KeyFunctionKind::LaunchApplication;
    launch.path = u"/opt/my tools/run";
    // The arguments bring quotes of their own, which must pass through joining and splitting
    // untouched. Only the path is quoted by the join, here because it contains a space.
    launch.arguments = u"-a \"b c\"";
    const KeyAssignment launched = ApplyKeyAssignment(launch, 0, u"");
    EXPECT_EQ(launched.code, IKeymap::kFunctionLaunch);
    EXPECT_EQ(launched.text, u"\"/opt/my tools/run\" -a \"b c\"");
    std::u16string program;
    std::u16string arguments;
    // Splitting must undo the join exactly, or a launch key would change each time its dialog was
    // opened and confirmed. The closing quote ends the program, so the space inside "my tools"
    // doesn't cut it short.
    SplitLaunchText(launched.text, program, arguments);
    EXPECT_EQ(program, launch.path);
    EXPECT_EQ(arguments, launch.arguments);
    // With no space in the path and no arguments, the join adds neither quotes nor a trailing
    // space.
    EXPECT_EQ(JoinLaunchText(u"/bin/true", u""), u"/bin/true");
    // The program is started with the argument vector the platform's rules make of it.
    EXPECT_EQ(CommandLineToArgvW(launched.text),
              (std::vector<std::u16string>{u"/opt/my tools/run", u"-a", u"b c"}));

    KeyAssignmentForm disable;
    disable.kind = KeyFunctionKind::Disable;
    // Disabling drops the old text, unlike a function from a list, which keeps it.
    EXPECT_EQ(ApplyKeyAssignment(disable, 1, u"x").code, IKeymap::kFunctionDisabled);
    EXPECT_EQ(ApplyKeyAssignment(disable, 1, u"x").text, u"");
}

// The keymap's modifier bits and the buttons' modifier values are separate sets, so both
// conversions are checked from the same bits. Extended has no counterpart among the buttons: Shift
// with Extended maps to plain Shift, and only the text mentions Extended. Each name ends in a
// hyphen so that a key name can follow, as in "Shift-F5".
TEST(SelectedKeyDialogTest, ModifierBitsMapToCombinationsAndNames) {
    const struct {
        int bits;
        int modifier;
        std::u16string text;
    } cases[] = {
        {0, 0, u""},
        {IKeymap::kCtrl, KeyboardButton::Ctrl, u"Ctrl-"},
        {IKeymap::kShift | IKeymap::kExtended, KeyboardButton::Shift, u"Shift-Extended-"},
        {IKeymap::kAlt | IKeymap::kCtrl | IKeymap::kShift, 7, u"Alt-Ctrl-Shift-"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(SelectedKeyDialog::mapModifiers(entry.bits), entry.modifier);
        EXPECT_EQ(SelectedKeyDialog::mapModifiersToString(entry.bits), entry.text);
    }
}

std::u16string ComboSelection(HWND combo) {
    return SelectedComboText(combo);
}

// Runs the "Map Selected Key" dialog without a user, by answering its modal prompts from a
// responder. GoogleTest builds a new fixture for each test, so every test starts with its own
// keymap. Dialogs opened one after another within a test share that map, and a later one sees what
// an earlier one stored.
class KeyDialogFixture : public ::testing::Test {
protected:
    // The responders hold references to locals of the tests and of Run, so none may stay installed
    // once a test has ended.
    void TearDown() override { SetModalResponder({}); }

    static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
    // A window counts as visible only if its parents are too, so this is meaningful only while the
    // dialog is on screen.
    static bool Visible(HWND dialog, int id) { return IsWindowVisible(Item(dialog, id)) != FALSE; }
    // Chooses the item of that text in a drop-down list, as a click would.
    static void Choose(HWND dialog, int id, const std::u16string& text) {
        const HWND combo = Item(dialog, id);
        // A start index of -1 searches the list from its top. A missing item gives CB_ERR, which
        // is negative and stops the assertion below.
        const LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.c_str()));
        // A fatal assertion returns from this helper only, and the calling test carries on. The
        // message narrows each character to one byte, which is enough for the ASCII item names
        // used here.
        ASSERT_GE(index, 0) << "no item " << std::string(text.begin(), text.end());
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // CB_SETCURSEL sends no notification to the parent. Without this message the dialog would
        // not learn of the choice and would keep the previous kind's controls.
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }

    // Runs the dialog; `inside` acts on it, then `answer` is pressed.
    LONG_PTR Run(SelectedKeyDialog& dialog, int answer, const std::function<void(HWND)>& inside,
                 std::optional<int> boxAnswer = std::nullopt) {
        // Called for each modal prompt, which may be a message box shown before the dialog itself.
        // A returned value answers the prompt; an empty one leaves it unanswered.
        SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
            if (prompt.kind == ModalPrompt::Kind::MessageBox) {
                boxes.push_back(prompt.text);
                return boxAnswer;
            }
            // These must be EXPECT checks: the ASSERT forms return without a value, which a lambda
            // returning an optional cannot do.
            EXPECT_EQ(prompt.templateId, 11446u);
            EXPECT_EQ(prompt.caption, u"Map Selected Key");
            // Runs before the answer is returned, so whatever it changes in the controls is what
            // OK then reads.
            inside(prompt.window);
            return answer;
        });
        return dialog.DoModal();
    }

    Keymap keymap_;
    // Texts of the message boxes in the order they appeared, kept so that a test can check both
    // how many there were and what they said.
    std::vector<std::u16string> boxes;
};

TEST_F(KeyDialogFixture, AVtFunctionOpensWithItsItemAndOkWithoutChangeKeepsTheKey) {
    KeyboardButton f5(0x3F, false, u"F5", KeyboardButton::Modern);
    // An entry in the map is addressed by the modifier bits combined with the virtual key. The
    // dialog must reach the same entry from the button and the modifiers it is given.
    const int index = IKeymap::kShift | VK_F5;
    keymap_.SetKeyCode(index, kVtF15);
    SelectedKeyDialog dialog(nullptr, &keymap_, &f5, IKeymap::kShift);
    EXPECT_EQ(Run(dialog, IDOK,
                  [](HWND window) {
                      EXPECT_EQ(ComboSelection(Item(window, 1001)), u"VT Function");
                      EXPECT_EQ(ComboSelection(Item(window, 1002)), u"VT_F15 (HELP)");
                      EXPECT_TRUE(Visible(window, 1002));
                      // 1268 is the edit field for the string to send, which a VT function has no
                      // use for. 1002 is the list of VT functions and 1310 the button that shows
                      // the default.
                      EXPECT_FALSE(Visible(window, 1268));
                      EXPECT_TRUE(Visible(window, 1310));
                      EXPECT_EQ(WindowText(Item(window, 1266)), u"Shift-F5");
                      EXPECT_EQ(WindowText(Item(window, 1267)), u"VT Function");
                  }),
              IDOK);
    // OK alone is not a modification: the form still describes what the key already had.
    EXPECT_FALSE(dialog.keymapWasModified());
    EXPECT_EQ(keymap_.GetKeyCode(index), kVtF15);
}

TEST_F(KeyDialogFixture, AnUnassignedKeyProposesItsCharacterAndOkSendsIt) {
    KeyboardButton a(0x1E, false, u"A", KeyboardButton::Modern);
    SelectedKeyDialog dialog(nullptr, &keymap_, &a, IKeymap::kCtrl);
    EXPECT_EQ(Run(dialog, IDOK,
                  [](HWND window) {
                      EXPECT_EQ(ComboSelection(Item(window, 1001)), u"Send String");
                      // Ctrl-A is character 1, proposed as a backslash and three octal digits.
                      EXPECT_EQ(WindowText(Item(window, 1268)), u"\\001");
                      EXPECT_EQ(WindowText(Item(window, 1266)), u"Ctrl-A");
                  }),
              IDOK);
    // Nothing was typed, yet the map changes, because the key had no code and the proposed text is
    // not empty.
    EXPECT_TRUE(dialog.keymapWasModified());
    EXPECT_EQ(keymap_.GetKeyCode(IKeymap::kCtrl | 'A'), IKeymap::kFunctionSend);
    EXPECT_EQ(keymap_.GetKeyValue(IKeymap::kCtrl | 'A'), u"\\001");
}

TEST_F(KeyDialogFixture, DefaultShowsTheDefaultMapWithoutChangingTheEditedOne) {
    KeyboardButton f1(0x3B, false, u"F1", KeyboardButton::Modern);
    // Gives F1 an assignment that differs from the default one, so that the two can be told apart
    // in the dialog.
    keymap_.SetKeyCode(VK_F1, IKeymap::kFunctionSend);
    keymap_.SetKeyValue(VK_F1, u"mine");
    SelectedKeyDialog cancelled(nullptr, &keymap_, &f1, 0);
    EXPECT_EQ(Run(cancelled, IDCANCEL,
                  [this](HWND window) {
                      EXPECT_EQ(WindowText(Item(window, 1268)), u"mine");
                      SendMessageW(window, WM_COMMAND, MAKEWPARAM(1310, BN_CLICKED),
                                   reinterpret_cast<LPARAM>(Item(window, 1310)));
                      EXPECT_EQ(ComboSelection(Item(window, 1001)), u"VT Function");
                      EXPECT_EQ(ComboSelection(Item(window, 1002)), u"VT_PF1");
                      // Checked while the dialog is still open: the default has reached the
                      // controls but not the map, which is why Cancel can leave "mine" in place.
                      EXPECT_EQ(keymap_.GetKeyValue(VK_F1), u"mine");
                  }),
              IDCANCEL);
    EXPECT_EQ(keymap_.GetKeyCode(VK_F1), IKeymap::kFunctionSend);

    SelectedKeyDialog taken(nullptr, &keymap_, &f1, 0);
    Run(taken, IDOK, [](HWND window) {
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(1310, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(window, 1310)));
    });
    EXPECT_TRUE(taken.keymapWasModified());
    // The expected code is looked up by name, so the test doesn't depend on its number.
    EXPECT_EQ(keymap_.GetKeyCode(VK_F1), Keymap::LookupCodeByName(u"VT_PF1"));
}

// The kinds are chosen one after another in a single dialog, so each step also shows that the
// controls of the kind before it are hidden again. OK then stores only the last choice.
TEST_F(KeyDialogFixture, KindsShowTheirOwnControls) {
    KeyboardButton a(0x1E, false, u"A", KeyboardButton::Modern);
    SelectedKeyDialog dialog(nullptr, &keymap_, &a, 0);
    Run(dialog, IDOK, [](HWND window) {
        Choose(window, 1001, u"Run Script");
        EXPECT_TRUE(Visible(window, 1269));
        EXPECT_TRUE(Visible(window, 1041));
        // A script has no default to show, so the button goes away here and must come back for
        // Launch Application.
        EXPECT_FALSE(Visible(window, 1310));
        // The path field 1269 is shared by scripts and launches, while the arguments field 1271
        // belongs to launches alone.
        EXPECT_FALSE(Visible(window, 1271));
        EXPECT_EQ(WindowText(Item(window, 1267)), u"Run Script");
        Choose(window, 1001, u"Launch Application");
        EXPECT_TRUE(Visible(window, 1271));
        EXPECT_TRUE(Visible(window, 1270));
        EXPECT_TRUE(Visible(window, 1310));
        Choose(window, 1001, u"Disable");
        // The label describes the key's state and reads "Disabled", although the list item is
        // "Disable".
        EXPECT_EQ(WindowText(Item(window, 1267)), u"Disabled");
        EXPECT_FALSE(Visible(window, 1269));
        Choose(window, 1001, u"Menu Function");
        EXPECT_TRUE(Visible(window, 1004));
        Choose(window, 1004, u"MENU_CONNECT");
    });
    EXPECT_EQ(keymap_.GetKeyCode('A'), Keymap::LookupCodeByName(u"MENU_CONNECT"));
}

TEST_F(KeyDialogFixture, BrowsingPutsTheChosenScriptIntoThePath) {
    KeyboardButton a(0x1E, false, u"A", KeyboardButton::Modern);
    SelectedKeyDialog dialog(nullptr, &keymap_, &a, 0);
    std::u16string title;
    // Installs its own responder because prompts nest here. The click on 1041 opens the file
    // dialog, which calls this same responder again before SendMessageW returns. The path is
    // therefore in the form by the time the outer call answers OK.
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        if (prompt.kind == ModalPrompt::Kind::CommonDialog) {
            title = prompt.caption;
            *prompt.reply = u"/home/me/scripts/login.vbs";
            return IDOK;
        }
        Choose(prompt.window, 1001, u"Run Script");
        SendMessageW(prompt.window, WM_COMMAND, MAKEWPARAM(1041, BN_CLICKED),
                     reinterpret_cast<LPARAM>(Item(prompt.window, 1041)));
        return IDOK;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(title, u"Select Script File");
    EXPECT_EQ(keymap_.GetKeyCode('A'), IKeymap::kFunctionRun);
    EXPECT_EQ(keymap_.GetKeyValue('A'), u"/home/me/scripts/login.vbs");
}

TEST_F(KeyDialogFixture, WithScriptingDisabledAScriptKeyWarnsAndRunScriptIsNotOffered) {
    YUnknownPointer<GlobalConfig> config(new GlobalConfig(nullptr, u"Ondrel"), true);
    config->SetDisableAllScripting(true);
    KeyboardButton a(0x1E, false, u"A", KeyboardButton::Modern);
    keymap_.SetKeyCode('A', IKeymap::kFunctionRun);
    keymap_.SetKeyValue('A', u"/s/x.vbs");

    // Answering the warning with Cancel ends DoModal with IDABORT, and the dialog itself never
    // appears.
    SelectedKeyDialog refused(config.Get(), &keymap_, &a, 0);
    bool shown = false;
    EXPECT_EQ(Run(
                  refused, IDOK, [&](HWND) { shown = true; }, IDCANCEL),
              IDABORT);
    EXPECT_FALSE(shown);
    // Fatal, because the next check reads the first element.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0],
              u"Scripting has been administratively disabled.\r\nThe Run Script function is no "
              u"longer available.\r\n");

    SelectedKeyDialog opened(config.Get(), &keymap_, &a, 0);
    EXPECT_EQ(Run(
                  opened, IDOK,
                  [](HWND window) {
                      const HWND functions = Item(window, 1001);
                      // Eight of the nine kinds remain, Run Script being the one left out.
                      EXPECT_EQ(SendMessageW(functions, CB_GETCOUNT, 0, 0), 8);
                      EXPECT_EQ(SendMessageW(functions, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(u"Run Script")),
                                CB_ERR);
                      EXPECT_EQ(ComboSelection(functions), u"Send String");
                      // The script path is not offered as text to send. The key falls back to its
                      // own character, lower case because no modifier is set.
                      EXPECT_EQ(WindowText(Item(window, 1268)), u"a");
                      Choose(window, 1001, u"Launch Application");
                      SetWindowTextW(Item(window, 1269), u"/opt/my tools/run");
                      SetWindowTextW(Item(window, 1271), u"-x");
                  },
                  IDOK),
              IDOK);
    EXPECT_EQ(keymap_.GetKeyCode('A'), IKeymap::kFunctionLaunch);
    EXPECT_EQ(keymap_.GetKeyValue('A'), u"\"/opt/my tools/run\" -x");

    // The launch reopens split into the program and its arguments.
    SelectedKeyDialog reopened(config.Get(), &keymap_, &a, 0);
    // No box answer is passed this time: the key now holds a launch, so there is no script to warn
    // about.
    Run(reopened, IDCANCEL, [](HWND window) {
        EXPECT_EQ(ComboSelection(Item(window, 1001)), u"Launch Application");
        EXPECT_EQ(WindowText(Item(window, 1269)), u"/opt/my tools/run");
        EXPECT_EQ(WindowText(Item(window, 1271)), u"-x");
    });
}

// Injects key presses into the running "Map Key" dialog, as a keyboard would; the last
// one of each case ends the wait, so that a key taken too early shows in the result.
struct InjectedKey {
    int virtualKey;
    bool down;
    bool extended;
    int scanCode;
};

// Queues all the keys when the dialog appears and returns what ended it.
LONG_PTR RunNextKey(NextKeyDialog& dialog, const std::vector<InjectedKey>& keys) {
    SetModalResponder([&](const ModalPrompt& prompt) -> std::optional<int> {
        EXPECT_EQ(prompt.templateId, 11448u);
        EXPECT_EQ(prompt.caption, u"Map Key");
        for (const InjectedKey& key : keys) {
            InjectKeyInput(GetCurrentThreadId(), key.virtualKey, key.down, key.extended,
                           key.scanCode);
        }
        // Gives no answer, so that only the injected keys can close the dialog.
        return std::nullopt;
    });
    const LONG_PTR result = dialog.DoModal();
    // The responder refers to this call's key list, and the tests using it have no fixture to
    // clear it for them.
    SetModalResponder({});
    return result;
}

TEST(NextKeyDialogTest, AKeyWithItsModifiersEndsTheWait) {
    const struct {
        const char* name;
        std::vector<InjectedKey> keys;
        LONG_PTR result;
        int scanCode;
        int modifiers;
        int virtualKey;
    } cases[] = {
        {"shift and F5",
         {{VK_SHIFT, true, false, 0x2A}, {VK_F5, true, false, 0x3F}},
         IDOK,
         0x3F,
         IKeymap::kShift,
         VK_F5},
        {"lone modifiers wait for a key",
         {{VK_SHIFT, true, false, 0x2A},
          {VK_SHIFT, false, false, 0x2A},
          {VK_CONTROL, true, false, 0x1D},
          {VK_CONTROL, false, false, 0x1D},
          {VK_MENU, true, false, 0x38},
          {VK_MENU, false, false, 0x38},
          {'A', true, false, 0x1E}},
         IDOK,
         0x1E,
         0,
         'A'},
        {"escape is a key to map", {{VK_ESCAPE, true, false, 0x01}}, IDOK, 0x01, 0, VK_ESCAPE},
        {"an extended key",
         {{VK_CONTROL, true, true, 0x1D}, {VK_HOME, true, true, 0x47}},
         IDOK,
         0x47,
         IKeymap::kCtrl | IKeymap::kExtended,
         VK_HOME},
        // The keypad's 7 sits where Home does: only its virtual key tells them apart.
        {"a keypad digit", {{VK_NUMPAD0 + 7, true, false, 0x47}}, IDOK, 0x47, 0, VK_NUMPAD0 + 7},
        {"print screen on its release",
         {{VK_SNAPSHOT, false, true, 0x37}},
         IDOK,
         0x37,
         IKeymap::kExtended,
         VK_SNAPSHOT},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // A new dialog for each case keeps the scan code and modifiers of one from showing up in
        // the next.
        NextKeyDialog dialog;
        EXPECT_EQ(RunNextKey(dialog, entry.keys), entry.result);
        EXPECT_EQ(dialog.GetScanCode(), entry.scanCode);
        EXPECT_EQ(dialog.GetModifiers(), entry.modifiers);
        EXPECT_EQ(dialog.GetVirtualKey(), entry.virtualKey);
        // Release what the case held down.
        for (const InjectedKey& key : entry.keys) {
            // Print Screen is injected only as a release, so there is nothing to let go of. A
            // Shift left down by the first case would otherwise count as a modifier in the second,
            // which expects 0.
            if (key.down) {
                InjectKeyInput(GetCurrentThreadId(), key.virtualKey, false, key.extended,
                               key.scanCode);
            }
        }
        // Drains the releases just injected, so that the next case's dialog doesn't receive them
        // as its own input.
        PumpUntilIdle();
    }
}

}  // namespace
