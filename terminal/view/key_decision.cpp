// The terminal view's key decision.
#include "terminal/view/key_decision.h"

#include "platform/window/virtual_keys.h"
#include "platform/window/window_messages.h"
#include "terminal/frame/terminal_frame_resources.h"

namespace {

// Settles a key message by checks in a fixed order, where the first match wins. DecideKey leaves
// undecidable messages to the framework, rewrites a few odd keys, looks the result up in the key
// map, and tries the Emacs and Alt rules only for a key without a function. Nothing is sent or
// posted here: the caller acts on the returned decision. No state is kept between calls.
constexpr int kVkF6 = 0x75;
// What some keyboards send for the keypad's plus: no virtual key, scan code 0x4E extended.
constexpr int kVkNone = 0xFF;
// Compared with bits 16-24 of the key data, the scan code plus the extended bit: 0x014E0001 >> 16
// gives 0x14E.
constexpr platform::LPARAM kKeypadPlusScan = 0x14E;
constexpr platform::LPARAM kExtendedBit = 0x01000000;

// The keys that the CUA accelerators of Select All, Copy, Find and Paste take.
bool IsCuaKey(int keyIndex) {
    // The whole index must match: 0x241 is Ctrl (0x200) plus 'A' (0x41), so Ctrl+Shift+A, 0x641,
    // is not taken.
    return keyIndex == 0x241 || keyIndex == 0x243 || keyIndex == 0x246 || keyIndex == 0x256;
}

// The built-in Alt shortcut of a key; 0 for none.
platform::UINT AltShortcut(int virtualKey) {
    switch (virtualKey) {
        case 'C':
        case 'N':
            return IDM_FRAME_FILE_CONNECT;  // Connect
        case 'Q':
            return IDM_FRAME_FILE_QUICK_CONNECT;  // Quick Connect
        case 'B':
            return IDM_FRAME_FILE_CONNECT_IN_TAB;  // Connect in Tab
        case 'P':
            return IDM_FRAME_TAB_SFTP;  // Connect SFTP Tab
        case 'G':
            return IDM_FRAME_EDIT_GO_TO_CHAT;
        case '0':
            // The 0 key stands for the tenth tab, nine past the first.
            return IDM_FRAME_TAB_SELECT_1 + 9;
        default:
            break;
    }
    if (virtualKey >= '1' && virtualKey <= '9') {
        // Relies on consecutive command ids: '1' adds 0, '9' adds 8.
        return IDM_FRAME_TAB_SELECT_1 + static_cast<platform::UINT>(virtualKey - '1');
    }
    return 0;
}

}  // namespace

int KeyIndexOf(int virtualKey, platform::LPARAM keyData, const KeyContext& context) {
    // The mask keeps the key out of the modifier bits. Ctrl with the extended Delete key gives
    // 0x2E + 0x100 + 0x200 = 0x32E.
    int index = virtualKey & 0xFF;
    index |= (keyData & kExtendedBit) != 0 ? IKeymap::kExtended : 0;
    index |= context.ctrl ? IKeymap::kCtrl : 0;
    index |= context.shift ? IKeymap::kShift : 0;
    index |= context.alt ? IKeymap::kAlt : 0;
    return index;
}

bool MayDecideKey(platform::UINT message) {
    return message == platform::WM_KEYDOWN || message == platform::WM_SYSKEYDOWN ||
           message == platform::WM_SYSKEYUP;
}

KeyDecision DecideKey(platform::UINT message, int virtualKey, platform::LPARAM keyData,
                      const KeyContext& context, const IKeymap& keymap) {
    // Starts as Framework with no entry, which is what the early returns below hand back.
    KeyDecision decision;
    decision.message = message;
    decision.virtualKey = virtualKey;
    decision.keyData = keyData;
    if (!MayDecideKey(message)) {
        return decision;
    }
    const bool emacs = context.emacsMode && !context.sftpTab;
    if (emacs && !context.connected) {
        return decision;
    }
    if (emacs && !context.altSelectsMenu && message == platform::WM_SYSKEYUP &&
        virtualKey == platform::VK_MENU) {
        // Releasing Alt does not open the menu bar.
        decision.route = KeyRoute::Consume;
        return decision;
    }
    // This must follow the Alt release check above, which it would otherwise swallow.
    if ((message != platform::WM_KEYDOWN && message != platform::WM_SYSKEYDOWN) ||
        virtualKey == platform::VK_MENU) {
        return decision;
    }
    // The rewriting comes before the lookup, so the map is read under the new key. Pause's key
    // data lacks the extended bit, so Ctrl+Break is found at 0x213.
    if (message == platform::WM_KEYDOWN && virtualKey == platform::VK_CANCEL) {
        decision.virtualKey = platform::VK_PAUSE;
        decision.keyData = kPauseKeyData;
    } else if (message == platform::WM_SYSKEYDOWN && virtualKey == kVkF6) {
        decision.message = platform::WM_KEYDOWN;
    } else if (message == platform::WM_KEYDOWN && virtualKey == kVkNone &&
               ((keyData >> 16) & 0x1FF) == kKeypadPlusScan) {
        decision.virtualKey = platform::VK_ADD;
    }
    decision.entry =
        ReadKeymapEntry(keymap, KeyIndexOf(decision.virtualKey, decision.keyData, context));
    const int code = decision.entry.code;
    if (code == IKeymap::kFunctionSend) {
        // A CUA key mapped to send text stays with the accelerators; one mapped to another
        // function is still delivered.
        decision.route = context.cuaCopyPaste && IsCuaKey(decision.entry.keyIndex)
                             ? KeyRoute::Framework
                             : KeyRoute::Deliver;
        return decision;
    }
    if (code != IKeymap::kFunctionNone) {
        decision.route = KeyRoute::Deliver;
        return decision;
    }
    if (emacs && decision.message == platform::WM_SYSKEYDOWN &&
        decision.virtualKey != platform::VK_F4 && decision.virtualKey != platform::VK_TAB) {
        // In Emacs mode Alt combinations go to the terminal; Alt+F4 and Alt+Tab keep theirs.
        decision.route = KeyRoute::Deliver;
        return decision;
    }
    // Ctrl is excluded too, so AltGr, which Windows reports as Ctrl+Alt, still types its
    // characters.
    if (context.emacsMode || !context.alt || context.ctrl || context.shift) {
        return decision;
    }
    decision.command = AltShortcut(decision.virtualKey);
    // Alt+3 posts the first tab's command plus 2; Alt+X has no shortcut and goes on to the menus.
    decision.route = decision.command != 0 ? KeyRoute::Post : KeyRoute::Framework;
    return decision;
}
