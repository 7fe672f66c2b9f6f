// TranslateMessage: the characters of key presses, on the keyboard layout.
#include <string>

#include "platform/window/keyboard_layout.h"
#include "platform/window/message_queue.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_system.h"

namespace platform {
namespace {

// Turns key presses into character messages. TranslateMessage offers each press to the current key
// characters hook first; with no hook, or one that returns false, the keyboard layout supplies at
// most one character from the thread's Shift, Ctrl and Caps Lock state. The characters are posted
// rather than sent, so they reach the window through the queue.
bool Down(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// The character a key makes under the thread's key state, or 0.
char16_t CharacterOf(int key) {
    return KeyboardLayoutCharacter(key, Down(VK_SHIFT), Down(VK_CONTROL),
                                   (GetKeyState(VK_CAPITAL) & 1) != 0);
}

}  // namespace

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr) {
        return FALSE;
    }
    switch (message->message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            const UINT kind = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
            std::u16string characters;
            const KeyCharactersHook hook = windowing::CurrentKeyCharactersHook();
            // A hook that returns true has the final word: if it leaves the string empty, the
            // press makes no character at all.
            if (hook == nullptr || !hook(*message, &characters)) {
                const char16_t character = CharacterOf(static_cast<int>(message->wParam & 0xFF));
                characters = character != 0 ? std::u16string(1, character) : std::u16string();
            }
            for (char16_t character : characters) {
                PostMessageW(message->hwnd, kind, character, message->lParam);
            }
            // TRUE means that this was a key message, not that a character was posted.
            return TRUE;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace platform
