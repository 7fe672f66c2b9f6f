// The keymap editor: its keyboard tables, and the editor driven as a user drives it, with
// clicks on its key buttons and check boxes and key presses injected into its queue, the
// dialogs it opens answered through the responder: keys mapped, saved to ".key" files,
// loaded again, and saves that fail without losing the edits.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "linkdesk/keyboard/keyboard_button.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/message_box.h"
#include "platform/framework/modal_responder.h"
#include "platform/framework/wnd.h"
#include "platform/tests/temp_folder.h"
#include "platform/threads.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/keymap_editor/keymap_editor_dialog.h"
#include "terminal/frame/keymap_editor/keymap_editor_layout.h"

using namespace platform;

namespace {

constexpr int kMapping = 1252;
constexpr int kAlt = 1006;
constexpr int kCtrl = 1005;
constexpr int kShift = 1004;
constexpr int kNumlock = 1267;
constexpr int kMapSelected = 1312;
constexpr int kMapAKey = 1311;
constexpr int kSave = 1031;
constexpr int kLoad = 1014;
constexpr int kSlotA = 71;
constexpr int kSlotF1 = 2;
constexpr int kSlotF5 = 7;
constexpr int kSlotF6 = 8;
constexpr int kSlotHome = 38;
constexpr int kSlotKeypadUp = 66;
constexpr int kSlotKeypadHome = 65;

TEST(KeymapEditorLayoutTest, TablesHoldTheirKeysWhereTheKeypadDigitsCoverThem) {
    ASSERT_EQ(KeyboardSlots().size(), 124u);
    ASSERT_EQ(ModifierKeySlots().size(), 17u);
    ASSERT_EQ(KeypadSlots().size(), 21u);
    const auto& home = KeyboardSlots()[kSlotHome];
    EXPECT_EQ(std::u16string(home.caption), u"Home");
    EXPECT_EQ(home.scanCode, 71);
    EXPECT_TRUE(home.extended);
    EXPECT_EQ(FindKeyboardSlot(71, true), kSlotHome);
    EXPECT_EQ(FindKeyboardSlot(71, false), kSlotKeypadHome);
    EXPECT_EQ(FindKeyboardSlot(30, false), kSlotA);
    EXPECT_EQ(FindKeyboardSlot(30, true), -1);

    // Each keypad digit sits exactly on the navigation key it takes turns with, and that
    // key has the digit's scan code.
    const std::vector<RECT> keys = LayOutKeySlots(KeyboardSlots());
    const std::vector<RECT> digits = LayOutKeySlots(KeypadSlots());
    int digitCount = 0;
    for (std::size_t slot = 0; slot < KeypadSlots().size(); ++slot) {
        const KeySlot& digit = KeypadSlots()[slot];
        if (digit.kind != KeySlot::Key) {
            continue;
        }
        ++digitCount;
        SCOPED_TRACE(std::string(digit.caption, digit.caption + 1));
        const auto covered = static_cast<std::size_t>(digit.overlaysSlot);
        EXPECT_EQ(KeyboardSlots()[covered].scanCode, digit.scanCode);
        EXPECT_FALSE(KeyboardSlots()[covered].extended);
        EXPECT_EQ(digits[slot].left, keys[covered].left);
        EXPECT_EQ(digits[slot].top, keys[covered].top);
        EXPECT_EQ(digits[slot].right, keys[covered].right);
    }
    EXPECT_EQ(digitCount, 11);
    // The last key of each row ends at the same right edge as the keypad (10 + 492 + 96).
    EXPECT_EQ(keys[68].right, 598);   // "+"
    EXPECT_EQ(keys[123].right, 574);  // "Del" of the keypad
}

// Drives a running editor: the editor's own prompt acts through `onEditor` (asked again
// while the editor stays open) and every other prompt is answered from the queues.
class KeymapEditorFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(temp_.Path().empty()); }
    void TearDown() override { SetModalResponder({}); }

    std::u16string PathOf(const std::string& name) const {
        const std::string path = temp_.Path() + "/" + name;
        return std::u16string(path.begin(), path.end());
    }

    LONG_PTR Run(KeymapEditorDialog& editor) {
        SetModalResponder([this](const ModalPrompt& prompt) -> std::optional<int> {
            switch (prompt.kind) {
                case ModalPrompt::Kind::MessageBox:
                    boxes.push_back(prompt.text);
                    return Next(boxAnswers, IDOK);
                case ModalPrompt::Kind::CommonDialog: {
                    fileDialogs.push_back(prompt.caption + u"|" + prompt.text);
                    if (files.empty()) {
                        return IDCANCEL;
                    }
                    *prompt.reply = files.front();
                    files.pop_front();
                    return IDOK;
                }
                case ModalPrompt::Kind::Dialog:
                    if (prompt.templateId == KeymapEditorDialog::kTemplateId) {
                        EXPECT_EQ(prompt.caption, u"Keymap Editor");
                        editor_ = prompt.window;
                        return onEditor(prompt.window, prompt.attempt);
                    }
                    if (prompt.templateId == 11446) {
                        return Next(onSelectedKey, IDCANCEL, prompt.window);
                    }
                    if (prompt.templateId == 11448) {
                        return Next(onNextKey, IDCANCEL, prompt.window);
                    }
                    ADD_FAILURE() << "unexpected dialog " << prompt.templateId;
                    return IDCANCEL;
                default:
                    return IDCANCEL;
            }
        });
        return editor.DoModal();
    }

    static int Next(std::deque<int>& answers, int otherwise) {
        if (answers.empty()) {
            return otherwise;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    static std::optional<int> Next(std::deque<std::function<std::optional<int>(HWND)>>& handlers,
                                   int otherwise, HWND window) {
        if (handlers.empty()) {
            return otherwise;
        }
        auto handler = handlers.front();
        handlers.pop_front();
        return handler(window);
    }

    // A click of the mouse on a key button or a control, through the window's input.
    void ClickItem(int id) {
        const HWND item = GetDlgItem(editor_, id);
        ASSERT_NE(item, nullptr) << "no item " << id;
        InjectMouseInput(item, WM_LBUTTONDOWN, 3, 3);
        InjectMouseInput(item, WM_LBUTTONUP, 3, 3);
        PumpUntilIdle();
    }
    // The key button shown in a slot (a keypad digit and its navigation key share an id).
    HWND KeyButton(int slot) const {
        const UINT id = kFirstKeyButtonId + static_cast<UINT>(slot);
        for (HWND child = GetWindow(editor_, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (GetWindowLongPtrW(child, GWLP_ID) == static_cast<LONG_PTR>(id) &&
                IsWindowVisible(child)) {
                return child;
            }
        }
        return nullptr;
    }
    void ClickKey(int slot) {
        const HWND key = KeyButton(slot);
        ASSERT_NE(key, nullptr) << "no key in slot " << slot;
        InjectMouseInput(key, WM_LBUTTONDOWN, 3, 3);
        InjectMouseInput(key, WM_LBUTTONUP, 3, 3);
        PumpUntilIdle();
    }
    std::u16string Mapping() const { return WindowText(GetDlgItem(editor_, kMapping)); }

    TempFolder temp_{"keymap_editor"};
    HWND editor_ = nullptr;
    std::function<std::optional<int>(HWND, int)> onEditor = [](HWND, int) { return IDCANCEL; };
    std::deque<std::function<std::optional<int>(HWND)>> onSelectedKey;
    std::deque<std::function<std::optional<int>(HWND)>> onNextKey;
    std::deque<int> boxAnswers;
    std::deque<std::u16string> files;
    std::vector<std::u16string> boxes;
    std::vector<std::u16string> fileDialogs;
};

// "Map Selected Key" sends a string for the key under the dialog's combination.
std::function<std::optional<int>(HWND)> SendsString(const std::u16string& text) {
    return [text](HWND dialog) -> std::optional<int> {
        SetWindowTextW(GetDlgItem(dialog, 1268), text.c_str());
        return IDOK;
    };
}

TEST_F(KeymapEditorFixture, AKeyIsMappedSavedAndLoadedAgain) {
    const std::u16string saved = PathOf("mine.key");
    KeymapEditorDialog editor(u"VT100", u"", nullptr);
    onSelectedKey.push_back(SendsString(u"hello\\r"));
    files.push_back(saved);
    onEditor = [&](HWND, int attempt) -> std::optional<int> {
        EXPECT_EQ(attempt, 1);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(editor_, kMapSelected)));
        EXPECT_EQ(Mapping(), u"");
        ClickKey(kSlotA);
        EXPECT_EQ(Mapping(), u"\"a\"");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(editor_, kMapSelected)));
        ClickItem(kShift);
        EXPECT_EQ(Mapping(), u"\"A\"");
        ClickItem(kShift);
        ClickItem(kCtrl);
        EXPECT_EQ(Mapping(), u"\"\\001\"");
        // The selected key chosen again is mapped.
        ClickKey(kSlotA);
        EXPECT_TRUE(onSelectedKey.empty());
        EXPECT_EQ(Mapping(), u"\"hello\\r\"");
        ClickItem(kCtrl);
        ClickKey(kSlotF1);
        EXPECT_EQ(Mapping(), u"VT_PF1");
        ClickItem(kSave);  // without a file name: "Save As"
        return IDCANCEL;
    };
    EXPECT_EQ(Run(editor), IDCANCEL);
    EXPECT_EQ(fileDialogs, (std::vector<std::u16string>{u"|untitled.key"}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(editor.IsModified());
    EXPECT_EQ(editor.GetKeymapFileName(), saved);

    Keymap reread;
    ASSERT_TRUE(reread.Load(saved, nullptr));
    EXPECT_EQ(reread.GetKeyCode(IKeymap::kCtrl | 'A'), IKeymap::kFunctionSend);
    EXPECT_EQ(reread.GetKeyValue(IKeymap::kCtrl | 'A'), u"hello\\r");

    // A new editor on the file as the session's custom map shows the mapping.
    KeymapEditorDialog custom(u"Custom", saved, nullptr);
    onEditor = [&](HWND, int) -> std::optional<int> {
        ClickItem(kCtrl);
        ClickKey(kSlotA);
        EXPECT_EQ(Mapping(), u"\"hello\\r\"");
        return IDCANCEL;
    };
    EXPECT_EQ(Run(custom), IDCANCEL);
    EXPECT_EQ(custom.GetKeymapFileName(), saved);
}

TEST_F(KeymapEditorFixture, MapAKeyFindsTheKeyPressedAndItsModifiers) {
    KeymapEditorDialog editor(u"ANSI", u"", nullptr);
    // Shift with the keypad's 7 (its Home, not extended), then "Disable" for it.
    onNextKey.push_back([](HWND) -> std::optional<int> {
        InjectKeyInput(GetCurrentThreadId(), VK_SHIFT, true, false, 0x2A);
        InjectKeyInput(GetCurrentThreadId(), VK_HOME, true, false, 0x47);
        return std::nullopt;
    });
    onSelectedKey.push_back([](HWND dialog) -> std::optional<int> {
        const HWND kinds = GetDlgItem(dialog, 1001);
        const LRESULT index = SendMessageW(kinds, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(u"Disable"));
        SendMessageW(kinds, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1001, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(kinds));
        return IDOK;
    });
    boxAnswers.push_back(IDNO);  // "Save changes?"
    onEditor = [&](HWND, int) -> std::optional<int> {
        ClickItem(kMapAKey);
        InjectKeyInput(GetCurrentThreadId(), VK_HOME, false, false, 0x47);
        InjectKeyInput(GetCurrentThreadId(), VK_SHIFT, false, false, 0x2A);
        PumpUntilIdle();
        EXPECT_EQ(SendMessageW(GetDlgItem(editor_, kShift), BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(SendMessageW(GetDlgItem(editor_, kCtrl), BM_GETCHECK, 0, 0), BST_UNCHECKED);
        EXPECT_EQ(Mapping(), u"DISABLED");
        EXPECT_EQ(KeyboardButton::PressedButton()->GetSafeHwnd(), KeyButton(kSlotKeypadHome));
        return IDCANCEL;
    };
    EXPECT_EQ(Run(editor), IDCANCEL);
    EXPECT_TRUE(editor.IsModified());
    EXPECT_EQ(boxes, (std::vector<std::u16string>{u"Save changes to untitled.key ?"}));
    // The keypad's Home, not the extended one of the navigation block; the default map.
    EXPECT_EQ(editor.GetKeymap().GetKeyCode(IKeymap::kShift | VK_HOME), IKeymap::kFunctionDisabled);
    Keymap defaults;
    defaults.LoadDefault();
    const int extendedHome = IKeymap::kShift | IKeymap::kExtended | VK_HOME;
    EXPECT_EQ(editor.GetKeymap().GetKeyCode(extendedHome), defaults.GetKeyCode(extendedHome));
}

TEST_F(KeymapEditorFixture, NumlockPutsTheDigitsOnTheKeypad) {
    KeymapEditorDialog editor(u"VT100", u"", nullptr);
    onEditor = [&](HWND, int) -> std::optional<int> {
        const HWND arrow = KeyButton(kSlotKeypadUp);
        EXPECT_EQ(WindowText(arrow), u"\u00AD");
        ClickKey(kSlotKeypadUp);
        EXPECT_EQ(Mapping(), u"VT_KEYPAD_8");
        ClickItem(kNumlock);
        // The slot shows the digit now, latched in the arrow's place, with its own mapping.
        const HWND digit = KeyButton(kSlotKeypadUp);
        EXPECT_NE(digit, arrow);
        EXPECT_FALSE(IsWindowVisible(arrow));
        EXPECT_EQ(WindowText(digit), u"8");
        EXPECT_EQ(KeyboardButton::PressedButton()->GetSafeHwnd(), digit);
        EXPECT_EQ(Mapping(), u"VT_KEYPAD_8");
        int digits = 0;
        for (const KeySlot& slot : KeypadSlots()) {
            digits += slot.kind == KeySlot::Key &&
                      WindowText(KeyButton(slot.overlaysSlot)) == slot.caption;
        }
        EXPECT_EQ(digits, 11);
        ClickItem(kNumlock);
        EXPECT_EQ(KeyButton(kSlotKeypadUp), arrow);
        EXPECT_FALSE(IsWindowVisible(digit));
        return IDCANCEL;
    };
    EXPECT_EQ(Run(editor), IDCANCEL);
}

TEST_F(KeymapEditorFixture, LoadingWarnsOfCommentsAndABadFileLeavesTheMap) {
    const std::u16string good = PathOf("commented.key");
    {
        std::ofstream file(temp_.Path() + "/commented.key");
        file << "; my keys\nC VK_F5 \"mapped\"\nN VK_F6 RUN(\"/s/x.vbs\")\n";
    }
    // A file that fails at its third bad line, after a good one: none of it is taken.
    {
        std::ofstream file(temp_.Path() + "/broken.key");
        file << "N VK_F1 \"taken\"\nbad\nbad\nbad\n";
    }
    KeymapEditorDialog editor(u"VT100", u"", nullptr);
    files = {PathOf("missing.key"), PathOf("broken.key"), good};
    onEditor = [&](HWND, int) -> std::optional<int> {
        ClickKey(kSlotF1);
        ClickItem(kLoad);
        EXPECT_EQ(Mapping(), u"VT_PF1");
        ClickItem(kLoad);
        EXPECT_EQ(Mapping(), u"VT_PF1");
        EXPECT_EQ(boxes.size(), 2u);
        ClickKey(kSlotKeypadUp);
        EXPECT_EQ(Mapping(), u"VT_KEYPAD_8");
        // The file with the default map behind it takes the place of the VT100 map.
        ClickItem(kLoad);
        EXPECT_EQ(Mapping(), u"VT_CURSOR_UP");
        ClickKey(kSlotF6);
        EXPECT_EQ(Mapping(), u"RUN(\"/s/x.vbs\")");
        ClickItem(kCtrl);
        ClickKey(kSlotF5);
        EXPECT_EQ(Mapping(), u"\"mapped\"");
        return IDCANCEL;
    };
    EXPECT_EQ(Run(editor), IDCANCEL);
    EXPECT_EQ(fileDialogs.front(), u"Load|*.key");
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], u"Unable to load keymap file: " + PathOf("missing.key") +
                            u"\r\n\r\nThe path does not exist.\r\n");
    EXPECT_EQ(boxes[1].rfind(u"Unable to load keymap file: " + PathOf("broken.key"), 0), 0u);
    EXPECT_EQ(boxes[2],
              u"Warning: your current keymap file contains comments.  These comments will \r\n"
              u"not be preserved when you save this file.  It would be advisable to make \r\n"
              u"a backup copy of your current keymap before saving any changes.\r\n");
    EXPECT_EQ(editor.GetKeymapFileName(), good);
    EXPECT_FALSE(editor.IsModified());
}

TEST_F(KeymapEditorFixture, AFailedSaveKeepsTheEditsUntilTheUserGivesUp) {
    const std::u16string unwritable = PathOf("no-such-folder/keys.key");
    const std::u16string second = PathOf("second.key");
    KeymapEditorDialog editor(u"VT100", unwritable, nullptr);
    onSelectedKey.push_back(SendsString(u"x"));
    // Save: fails, "Save to a different filename?" Cancel. Close: "Save changes?" Yes,
    // fails again, OK, the save dialog is cancelled: the editor stays open. The second
    // time: Yes, fails, OK, another name that works: the editor closes.
    boxAnswers = {IDCANCEL, IDYES, IDOK, IDYES, IDOK};
    files = {};
    onEditor = [&](HWND, int attempt) -> std::optional<int> {
        if (attempt == 1) {
            ClickKey(kSlotA);
            ClickItem(kMapSelected);
            ClickItem(kSave);
            EXPECT_TRUE(editor.IsModified());
            return IDCANCEL;
        }
        EXPECT_EQ(attempt, 2);
        EXPECT_TRUE(editor.IsModified());
        files.push_back(second);
        return IDCANCEL;
    };
    EXPECT_EQ(Run(editor), IDCANCEL);
    const std::u16string unable =
        u"Unable to save: " + unwritable + u"\n\nSave to a different filename?";
    EXPECT_EQ(boxes,
              (std::vector<std::u16string>{unable, u"Save changes to " + unwritable + u" ?", unable,
                                           u"Save changes to " + unwritable + u" ?", unable}));
    EXPECT_FALSE(editor.IsModified());
    EXPECT_EQ(editor.GetKeymapFileName(), second);
    Keymap reread;
    ASSERT_TRUE(reread.Load(second, nullptr));
    EXPECT_EQ(reread.GetKeyValue('A'), u"x");
}

// Closing with changes and no file asks for a name; an answer that is no full path (a bare
// name) is no place the user chose: nothing is written, in the working folder or anywhere,
// and the editor keeps its changes until a real path is given.
TEST_F(KeymapEditorFixture, ASaveOnCloseWritesOnlyWhereTheUserChose) {
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path working = std::filesystem::path(temp_.Path()) / "working";
    std::filesystem::create_directories(working);
    std::filesystem::current_path(working);
    const std::u16string chosen = PathOf("chosen.key");
    KeymapEditorDialog editor(u"VT100", u"", nullptr);
    onSelectedKey.push_back(SendsString(u"x"));
    boxAnswers = {IDYES, IDYES};  // "Save changes?" on each close
    files = {u"untitled.key"};
    onEditor = [&](HWND, int attempt) -> std::optional<int> {
        if (attempt == 1) {
            ClickKey(kSlotA);
            ClickItem(kMapSelected);
            return IDCANCEL;
        }
        // The first close gave a bare name: still open, still changed; now a full path.
        EXPECT_EQ(attempt, 2);
        EXPECT_TRUE(editor.IsModified());
        files.push_back(chosen);
        return IDCANCEL;
    };
    EXPECT_EQ(Run(editor), IDCANCEL);
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::is_empty(working)) << "a file landed in the working folder";
    EXPECT_EQ(fileDialogs, (std::vector<std::u16string>{u"|untitled.key", u"|untitled.key"}));
    EXPECT_FALSE(editor.IsModified());
    EXPECT_EQ(editor.GetKeymapFileName(), chosen);
    Keymap reread;
    ASSERT_TRUE(reread.Load(chosen, nullptr));
    EXPECT_EQ(reread.GetKeyValue('A'), u"x");
}

}  // namespace
