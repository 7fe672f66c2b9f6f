// Accelerator matching.
#include "platform/framework/accelerators.h"

namespace platform {
namespace {

// Turns a key message into a command by testing the table's entries in order and stopping at the
// first match.
bool IsDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

bool Matches(const ACCEL& entry, const MSG& message) {
    if ((entry.fVirt & FVIRTKEY) != 0) {
        if ((message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) ||
            message.wParam != entry.key) {
            return false;
        }
        // Each modifier must equal its flag, so an extra key also rejects the entry: one for
        // Ctrl+S does not match while Shift is down too.
        return IsDown(VK_SHIFT) == ((entry.fVirt & FSHIFT) != 0) &&
               IsDown(VK_CONTROL) == ((entry.fVirt & FCONTROL) != 0) &&
               IsDown(VK_MENU) == ((entry.fVirt & FALT) != 0);
    }
    const bool alt = (entry.fVirt & FALT) != 0;
    return message.message == (alt ? WM_SYSCHAR : WM_CHAR) && message.wParam == entry.key;
}

}  // namespace

BOOL TranslateAcceleratorW(HWND window, const AcceleratorTable* table, MSG* message) {
    if (window == nullptr || table == nullptr || message == nullptr) {
        return FALSE;
    }
    for (std::size_t index = 0; index < table->count; ++index) {
        const ACCEL& entry = table->entries[index];
        if (Matches(entry, *message)) {
            // SendMessageW waits for the window procedure, so the command has been handled by the
            // time TRUE is returned.
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace platform
