// Key-downs, characters and key-ups of the session's view.
#include "terminal/session/send/key_input.h"

#include <utility>

#include "linkdesk/keymap/keymap.h"
#include "platform/window/virtual_keys.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/send/send_path.h"
#include "terminal/session/send/session_send.h"

namespace {

constexpr int kKeyPrintScreen = 0x2C;
constexpr int kKeyApplication = 0x5D;
// A control character is its letter's code minus 64: C is 67 and gives 0x03, Q is 81 and gives
// 0x11, S is 83 and gives 0x13.
constexpr char16_t kKeyCtrlC = 0x03;
constexpr char16_t kKeyCtrlQ = 0x11;
constexpr char16_t kKeyCtrlS = 0x13;
constexpr char kKeyEscape = 0x1B;

// Windows numbers Shift, Ctrl and Alt in a row twice: the general codes 0x10 to 0x12, and the left
// and right ones 0xA0 to 0xA5.
bool KeyIsModifierKey(int virtualKey) {
    return (virtualKey >= platform::VK_SHIFT && virtualKey <= platform::VK_MENU) ||
           (virtualKey >= platform::VK_LSHIFT && virtualKey <= platform::VK_RMENU);
}

bool KeyIsHighSurrogate(char16_t ch) {
    return ch >= 0xD800 && ch <= 0xDBFF;
}

bool KeyIsLowSurrogate(char16_t ch) {
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

}  // namespace

// Answers for the general codes alone; a left or right code such as VK_LSHIFT gives false.
bool KeyInput::IsModifierDown(int virtualKey) const {
    switch (virtualKey) {
        case platform::VK_SHIFT:
            return Has(IKeymap::kShift);
        case platform::VK_CONTROL:
            return Has(IKeymap::kCtrl);
        case platform::VK_MENU:
            return Has(IKeymap::kAlt);
        default:
            return false;
    }
}

bool KeyInput::PassesWhileBusy(int virtualKey) {
    // Enter cuts a pending reconnect wait short. It is used up here, and its character is
    // suppressed so that it does not reach the new connection as typed input. Alt+Enter is left to
    // the Alt rule below.
    if (virtualKey == platform::VK_RETURN && !Has(IKeymap::kAlt) && roles_.reconnect.IsPending()) {
        Keys().suppressNextChar = 1;
        roles_.reconnect.ReconnectNow();
        return false;
    }
    if ((virtualKey == platform::VK_TAB || virtualKey == platform::VK_F4) && Has(IKeymap::kCtrl)) {
        return true;
    }
    return Has(IKeymap::kAlt);
}

void KeyInput::OnKeyDown(int virtualKey, platform::DWORD repeat, platform::DWORD flags,
                         int modifiers, bool fromScript, const KeymapEntry* found) {
    // Stored before any early return, because Has() reads it here and later in OnChar and OnKeyUp,
    // whose own modifier arguments are not used.
    modifiers_ = modifiers;
    // While numLockSync is set, a NumLock key-down belongs to the mapped press still under way or
    // to the press the program makes itself, so it must not run the mapping again.
    if (virtualKey == platform::VK_NUMLOCK && Keys().numLockSync != 0) {
        return;
    }
    if (session_.GetBusyCount() > 0 && !PassesWhileBusy(virtualKey)) {
        return;
    }
    if (KeyIsModifierKey(virtualKey)) {
        return;
    }
    // With no connection, Enter reconnects. This comes before the key map, so a function mapped to
    // Enter does not run in that state.
    if (virtualKey == platform::VK_RETURN && !Has(IKeymap::kAlt) &&
        !session_.TakeConnection().IsValid() && !session_.IsLocked() &&
        session_.CanReconnectOnEnter()) {
        Keys().suppressNextChar = 1;
        session_.Reconnect();
        return;
    }
    SendSettings settings = session_.GetSendSettings();
    // Ctrl+Alt is how Windows reports AltGr. With preserveAltGr set, that pair is not a meta key
    // and can still type its character.
    bool emacsAlt = settings.emacsMode && !settings.sftpTab && Has(IKeymap::kAlt) &&
                    (!Has(IKeymap::kCtrl) || !settings.preserveAltGr);
    if (settings.hideMousePointerOnKeypress && !fromScript) {
        session_.GetHost().ShowMouseCursor(false);
    }
    // Set before the offer, since a key the connection takes must not come back as a character.
    // For a key without a function KeyToFunction clears it again.
    Keys().suppressNextChar = 1;
    if (OfferKeyToConnection(virtualKey, repeat, flags)) {
        return;
    }
    if (virtualKey == platform::VK_BACK && HandleBackspace(emacsAlt, settings)) {
        return;
    }
    if (virtualKey == platform::VK_DELETE && HandleDelete(flags, emacsAlt, settings)) {
        return;
    }
    if (virtualKey == kKeyPrintScreen) {
        // Handled at its key-up, with the entry found for this press.
        printScreenEntry_ = found != nullptr ? *found : KeymapEntry{};
        return;
    }
    LookUpKey(virtualKey, repeat, flags, emacsAlt, found);
}

bool KeyInput::HandleBackspace(bool emacsAlt, const SendSettings& settings) {
    // The comparison is with the exact set held: Ctrl+Backspace goes to the key map, while
    // Ctrl+Shift+Backspace is still mapped to 0x7F.
    int held = modifiers_ & (IKeymap::kCtrl | IKeymap::kShift | IKeymap::kAlt);
    if (held == IKeymap::kCtrl || (held == IKeymap::kAlt && !emacsAlt) || !settings.mapBackspace) {
        return false;
    }
    SendMappedKey(0x7F, emacsAlt, settings.emacsMode8Bit);
    return true;
}

bool KeyInput::HandleDelete(platform::DWORD flags, bool emacsAlt, const SendSettings& settings) {
    // The extended bit marks the separate Delete key; the one on the numeric keypad comes without
    // it and goes to the key map. Here Ctrl in any combination stops the mapping, unlike for
    // Backspace.
    if ((flags & kExtendedKeyFlag) == 0 || Has(IKeymap::kCtrl) ||
        (Has(IKeymap::kAlt) && !emacsAlt) || !settings.mapDelete) {
        return false;
    }
    SendMappedKey(0x08, emacsAlt, settings.emacsMode8Bit);
    return true;
}

void KeyInput::LookUpKey(int virtualKey, platform::DWORD repeat, platform::DWORD flags,
                         bool emacsAlt, const KeymapEntry* found) {
    // Digits get the meta lookup alone. If none is mapped, suppressNextChar is cleared and OnChar
    // sends the digit as a meta character.
    if (emacsAlt && virtualKey >= '0' && virtualKey <= '9') {
        KeyToFunction(virtualKey, repeat, flags, true, found);
        return;
    }
    // The lookup with the Alt bit comes first, so an explicit Alt entry in the key map wins over
    // the meta key.
    if (KeyToFunction(virtualKey, repeat, flags, false, found)) {
        return;
    }
    if (emacsAlt && KeyToFunction(virtualKey, repeat, flags, true, found)) {
        return;
    }
    if (virtualKey == kKeyApplication) {
        session_.GetHost().TrackContextMenu(4, 4);
    }
}

void KeyInput::SendMetaByte(char byte, bool eightBit) {
    if (eightBit) {
        // For 'x', 0x78 becomes 0xF8; in the other mode it goes out as ESC 0x78, both bytes in one
        // send.
        char high = static_cast<char>(static_cast<unsigned char>(byte) | 0x80);
        SendTypedBytes(&high, 1);
        return;
    }
    const char bytes[2] = {kKeyEscape, byte};
    SendTypedBytes(bytes, 2);
}

void KeyInput::SendMappedKey(char byte, bool emacsAlt, bool eightBit) {
    if (emacsAlt) {
        SendMetaByte(byte, eightBit);
    } else {
        SendTypedBytes(&byte, 1);
    }
}

void KeyInput::OnChar(char16_t ch, platform::DWORD, platform::DWORD, int) {
    if (session_.GetBusyCount() > 0) {
        // While the session is busy, Ctrl+C is the one character with an effect: it cancels a
        // pending reconnect, or else the sending in progress. The rest are dropped.
        if (ch == kKeyCtrlC) {
            if (roles_.reconnect.IsPending()) {
                roles_.reconnect.Cancel(false);
            } else {
                owner_.CancelSending();
            }
        }
        return;
    }
    // The flag covers one character and is cleared as it is used.
    if (Keys().suppressNextChar != 0) {
        Keys().suppressNextChar = 0;
        return;
    }
    SendSettings settings = session_.GetSendSettings();
    // Ctrl+S sets the hold and Ctrl+Q releases it; with local flow control neither is sent to the
    // host.
    if (settings.localFlowControl && (ch == kKeyCtrlS || ch == kKeyCtrlQ)) {
        session_.SetFlowHold(ch == kKeyCtrlS);
        return;
    }
    // The output is flushed first, and the Ctrl+C itself is still sent below.
    if (settings.rloginProtocol && ch == kKeyCtrlC) {
        session_.FlushOutput();
    }
    // Ctrl is excluded because KeyToFunction has already dealt with Ctrl+Alt+letter at the
    // key-down.
    if (ch < 0x80 && settings.emacsMode && !settings.sftpTab && Has(IKeymap::kAlt) &&
        !Has(IKeymap::kCtrl)) {
        SendMetaByte(static_cast<char>(ch), settings.emacsMode8Bit);
    } else if (ch == u'\r' && session_.IsNewlineMode()) {
        SendTypedBytes("\r\n", 2);
    } else {
        SendTypedChar(ch);
    }
    if (settings.keyboardCharSendDelay > 0) {
        session_.Sleep(settings.keyboardCharSendDelay);
    }
}

// U+1F600 arrives as 0xD83D and then 0xDE00: the first is kept in highSurrogate_, the second sends
// both. A kept half is discarded when something other than a low surrogate follows.
void KeyInput::SendTypedChar(char16_t ch) {
    if (KeyIsHighSurrogate(ch)) {
        highSurrogate_ = ch;
        return;
    }
    if (KeyIsLowSurrogate(ch) && highSurrogate_ != 0) {
        const char16_t pair[2] = {highSurrogate_, ch};
        highSurrogate_ = 0;
        SendTypedText(pair, 2);
        return;
    }
    highSurrogate_ = 0;
    SendTypedText(&ch, 1);
}

void KeyInput::OnKeyUp(int virtualKey, platform::DWORD repeat, platform::DWORD flags, int,
                       bool realKey) {
    if (virtualKey == platform::VK_CONTROL) {
        if (Keys().tabSwitching != 0) {
            session_.GetHost().EndTabSwitching();
            Keys().tabSwitching = 0;
        }
    } else if (virtualKey == kKeyPrintScreen) {
        // Taking the entry out leaves keyIndex -1, which matches no key index, so a key-up without
        // its own key-down reads the map instead of using an old entry.
        const KeymapEntry found = std::exchange(printScreenEntry_, KeymapEntry{});
        // The screen is printed when the key map has no function for the key and no modifier was
        // held at the last key-down.
        if (!KeyToFunction(virtualKey, repeat, flags, false, &found) &&
            !Has(IKeymap::kAlt | IKeymap::kShift | IKeymap::kCtrl)) {
            session_.GetHost().PrintScreen();
        }
    } else if (virtualKey == platform::VK_NUMLOCK) {
        // A real mapped press has also toggled the keyboard's NumLock, so the program presses it
        // once more to undo that. The state goes from 0x100 to 0x101, and the key-up of the
        // program's own press brings it to 0. A scripted press toggled nothing and goes straight
        // to 0.
        const platform::DWORD sync = Keys().numLockSync;
        if (sync == kNumLockMapped && realKey) {
            session_.GetHost().PressNumLock();
            Keys().numLockSync = kNumLockRestored;
        } else if (sync == kNumLockMapped || sync == kNumLockRestored) {
            Keys().numLockSync = 0;
        }
    }
}
