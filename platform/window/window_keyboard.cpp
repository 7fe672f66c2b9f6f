// TranslateMessage: the characters of key presses, on a US keyboard layout.
#include <array>
#include <string>

#include "platform/window/message_queue.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_system.h"

namespace platform {
namespace {

struct KeyCharacters {
    int key;
    char16_t plain;
    char16_t shifted;
    char16_t control;  // 0: none
};

// Keys whose character is not a letter.
constexpr std::array<KeyCharacters, 33> kKeys{{
    {'0', u'0', u')', 0},
    {'1', u'1', u'!', 0},
    {'2', u'2', u'@', 0},
    {'3', u'3', u'#', 0},
    {'4', u'4', u'$', 0},
    {'5', u'5', u'%', 0},
    {'6', u'6', u'^', 0x1E},
    {'7', u'7', u'&', 0},
    {'8', u'8', u'*', 0},
    {'9', u'9', u'(', 0},
    {VK_SPACE, u' ', u' ', u' '},
    {VK_RETURN, u'\r', u'\r', u'\n'},
    {VK_BACK, 0x08, 0x08, 0x7F},
    {VK_TAB, u'\t', u'\t', 0},
    {VK_ESCAPE, 0x1B, 0x1B, 0x1B},
    {VK_OEM_1, u';', u':', 0},
    {VK_OEM_PLUS, u'=', u'+', 0},
    {VK_OEM_COMMA, u',', u'<', 0},
    {VK_OEM_MINUS, u'-', u'_', 0x1F},
    {VK_OEM_PERIOD, u'.', u'>', 0},
    {VK_OEM_2, u'/', u'?', 0},
    {VK_OEM_3, u'`', u'~', 0},
    {VK_OEM_4, u'[', u'{', 0x1B},
    {VK_OEM_7, u'\'', u'"', 0},
    {VK_OEM_5, u'\\', u'|', 0x1C},
    {VK_OEM_6, u']', u'}', 0x1D},
    {VK_MULTIPLY, u'*', u'*', 0},
    {VK_ADD, u'+', u'+', 0},
    {VK_SUBTRACT, u'-', u'-', 0},
    {VK_DECIMAL, u'.', u'.', 0},
    {VK_DIVIDE, u'/', u'/', 0},
    {VK_SEPARATOR, u',', u',', 0},
    {VK_CANCEL, 0x03, 0x03, 0x03},
}};

bool Down(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// The character a key makes under the thread's key state, or 0.
char16_t CharacterOf(int key) {
    const bool shift = Down(VK_SHIFT);
    const bool control = Down(VK_CONTROL);
    if (key >= 'A' && key <= 'Z') {
        if (control) {
            return static_cast<char16_t>(key - 'A' + 1);
        }
        const bool upper = shift != ((GetKeyState(VK_CAPITAL) & 1) != 0);
        return static_cast<char16_t>(upper ? key : key - 'A' + 'a');
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) {
        return control ? 0 : static_cast<char16_t>(u'0' + (key - VK_NUMPAD0));
    }
    for (const KeyCharacters& entry : kKeys) {
        if (entry.key == key) {
            if (control) {
                return entry.control;
            }
            return shift ? entry.shifted : entry.plain;
        }
    }
    return 0;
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
            if (hook == nullptr || !hook(*message, &characters)) {
                const char16_t character = CharacterOf(static_cast<int>(message->wParam & 0xFF));
                characters = character != 0 ? std::u16string(1, character) : std::u16string();
            }
            for (char16_t character : characters) {
                PostMessageW(message->hwnd, kind, character, message->lParam);
            }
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
