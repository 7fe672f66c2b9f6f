// The "Map Key" dialog: key messages taken before the controls see them.
#include "linkdesk/keyboard/next_key_dialog.h"

#include "linkdesk/keyboard/keyboard_registration.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"

using namespace platform;

// Waits for one usable key press and keeps its virtual-key code, scan code and modifier bits for
// the getters. PreTranslateMessage picks out the key messages and unpacks lParam, KeyDown records
// the key or declines it, and a recorded key closes the dialog with IDOK.
NextKeyDialog::NextKeyDialog(Wnd* parent) : Dialog(kTemplateId, parent) {
    RegisterKeyboardDialogs();
}

bool NextKeyDialog::PreTranslateMessage(MSG* message) {
    const bool keyDown = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
    const bool printReleased = message->message == WM_KEYUP && message->wParam == VK_SNAPSHOT;
    if (!keyDown && !printReleased) {
        return Dialog::PreTranslateMessage(message);
    }
    // An lParam of 0x01480001 gives 0x148 here: scan code 0x48 in the low byte, and the extended
    // bit 0x100.
    const auto keyData = static_cast<UINT>((message->lParam >> 16) & 0xFFFF);
    if (KeyDown(static_cast<UINT>(message->wParam), static_cast<UINT>(message->lParam & 0xFFFF),
                keyData) != 0) {
        EndDialog(IDOK);
    }
    // A declined key is swallowed too, so a lone Shift never reaches the controls.
    return true;
}

int NextKeyDialog::KeyDown(UINT virtualKey, UINT, UINT keyData) {
    if (virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU) {
        return 0;
    }
    int modifiers = 0;
    if ((GetKeyState(VK_SHIFT) & 0x8000) != 0) {
        modifiers |= IKeymap::kShift;
    }
    if ((GetKeyState(VK_MENU) & 0x8000) != 0) {
        modifiers |= IKeymap::kAlt;
    }
    if ((GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        modifiers |= IKeymap::kCtrl;
    }
    if ((keyData & 0x100) != 0) {
        modifiers |= IKeymap::kExtended;
    }
    // Stored only past the check above, so a lone modifier leaves the fields unchanged.
    modifiers_ = modifiers;
    virtualKey_ = static_cast<int>(virtualKey & 0xFF);
    scanCode_ = static_cast<int>(keyData & 0xFF);
    return 1;
}
