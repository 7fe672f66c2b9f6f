// Key lookups and key functions: key-map entries, the connection commands, the VT keys and
// the typed sends.
#include "terminal/session/send/key_input.h"

#include <cstdio>
#include <utility>

#include "foundation/string_split.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/text.h"
#include "platform/window/virtual_keys.h"
#include "terminal/emulation/key_sequences.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/send/send_path.h"
#include "terminal/session/send/session_send.h"

namespace {

// Key-function codes the session handles itself.
constexpr int kFunctionMenuTabNext = 67;
constexpr int kFunctionMenuTabPrevious = 68;
constexpr int kFunctionAbortOutput = 107;
constexpr int kFunctionAreYouThere = 108;
constexpr int kFunctionBreak = 109;
constexpr int kFunctionInterruptProcess = 110;
constexpr int kFunctionSynch = 111;
constexpr int kFunctionNewSession = 112;
constexpr int kFunctionCloseSession = 115;
constexpr int kFunctionSshBreak = 116;
constexpr int kFunctionFlushAgent = 117;
constexpr int kFunctionToggleMonitorServer = 118;
// The range 107 to 118 also holds 113 and 114, which have no constant here; SendConnectionCommand
// lets them fall through to SendVtKey.
constexpr int kFunctionFirstConnection = 107;
constexpr int kFunctionLastConnection = 118;
constexpr int kFunctionLastVt = 164;
// ScrollView's code for "to the bottom".
constexpr int kFunctionScrollToEnd = 12;

// The send-string escape of a Ctrl+letter (Ctrl+A: "\001").
std::u16string KeyCtrlLetterEscape(int virtualKey) {
    // The longest result is a backslash, three octal digits and the terminator, five bytes. Ctrl+Z
    // is 90 - 64 = 26 and gives "\032". ExecuteKeyFunction decodes the escape back to the one
    // byte.
    char text[8];
    std::snprintf(text, sizeof text, "\\%03o", static_cast<unsigned>(virtualKey - 64));
    return platform::ToUtf16(text);
}

}  // namespace

// True means the connection took the key and the key-down ends there; false sends OnKeyDown on to
// the Backspace and Delete mapping and the key map. A locked session offers nothing, and the idle
// counters are cleared only for a key that was taken.
bool KeyInput::OfferKeyToConnection(int virtualKey, platform::DWORD repeat, platform::DWORD flags) {
    if (repeat == 0 || session_.IsLocked()) {
        return false;
    }
    YUnknownPointer<TermStream> connection = session_.TakeConnection();
    if (!connection.IsValid() ||
        !connection->OfferKey(static_cast<platform::UINT>(virtualKey), repeat, flags)) {
        return false;
    }
    session_.ClearIdleCounters();
    return true;
}

KeymapEntry ReadKeymapEntry(const IKeymap& keymap, int keyIndex) {
    KeymapEntry entry;
    entry.keyIndex = keyIndex;
    entry.code = keymap.GetKeyCode(keyIndex);
    if (entry.code == IKeymap::kFunctionSend || entry.code == IKeymap::kFunctionRun ||
        entry.code == IKeymap::kFunctionLaunch) {
        entry.text = keymap.GetKeyValue(keyIndex);
    }
    return entry;
}

// Returns true when the key is used up. With `meta` the Alt bit stays out of the index, because
// Alt then stands for the meta key: Alt+X looks up the plain X entry, and ExecuteKeyFunction adds
// the meta part.
bool KeyInput::KeyToFunction(int virtualKey, platform::DWORD, platform::DWORD flags, bool meta,
                             const KeymapEntry* found) {
    Keys().suppressNextChar = 1;
    int index = virtualKey | (modifiers_ & (IKeymap::kCtrl | IKeymap::kShift));
    if ((flags & kExtendedKeyFlag) != 0) {
        index |= IKeymap::kExtended;
    }
    if (!meta) {
        index |= modifiers_ & IKeymap::kAlt;
    }
    // LookUpKey may call twice with the same `found`. An entry found with the Alt bit does not
    // match the index of the meta pass, so the map is read again for that pass.
    KeymapEntry entry = found != nullptr && found->keyIndex == index
                            ? *found
                            : ReadKeymapEntry(session_.GetKeymap(), index);
    int code = entry.code;
    std::u16string text = std::move(entry.text);
    if (code == IKeymap::kFunctionNone) {
        // An unmapped Ctrl+letter pressed as a meta key gets its control character here:
        // Ctrl+Alt+A becomes "\001" and goes out as a meta byte. For other unmapped keys the
        // suppression set above is taken back, so that OnChar still sends the character that
        // follows the key-down.
        if (!(meta && Has(IKeymap::kCtrl) && virtualKey >= 'A' && virtualKey <= 'Z')) {
            Keys().suppressNextChar = 0;
            return false;
        }
        text = KeyCtrlLetterEscape(virtualKey);
        code = IKeymap::kFunctionSend;
    }
    // A disabled key counts as handled and suppressNextChar stays 1, so its character is swallowed
    // as well.
    if (code == IKeymap::kFunctionDisabled) {
        return true;
    }
    // From here OnKeyDown ignores NumLock until OnKeyUp has brought numLockSync back to 0.
    if (virtualKey == platform::VK_NUMLOCK) {
        Keys().numLockSync = kNumLockMapped;
    }
    return ExecuteKeyFunction(code, text, meta);
}

// The tests run from the most specific to the most general, and the first one that takes the code
// ends the search. False tells the caller that the key had no effect here, so that it may try
// another lookup.
bool KeyInput::ExecuteKeyFunction(int code, std::u16string_view text, bool meta) {
    if (code == IKeymap::kFunctionDisabled) {
        return true;
    }
    SendSettings settings = session_.GetSendSettings();
    // tabSwitching stays set until Ctrl is released, when OnKeyUp ends the switching. Without the
    // history setting these two codes go on to the menu functions below.
    if (settings.enableTabSwitchingHistory &&
        (code == kFunctionMenuTabNext || code == kFunctionMenuTabPrevious)) {
        Keys().tabSwitching = 1;
        if (code == kFunctionMenuTabNext) {
            session_.GetHost().SwitchToNextTab();
        } else {
            session_.GetHost().SwitchToPreviousTab();
        }
        return true;
    }
    if (code == IKeymap::kFunctionSend && !text.empty()) {
        if (meta) {
            // Only a text that decodes to a single byte below 0x80 can become a meta key: "\001"
            // goes out as ESC 0x01, or as 0x81 in 8-bit mode. Longer text, or a byte with its top
            // bit already set, is sent as an ordinary typed string.
            YString decoded = DecodeBackslashEscapes(YString(platform::FromUtf16(text).c_str()));
            if (decoded.GetLength() == 1 && static_cast<unsigned char>(decoded[0]) < 0x80) {
                SendMetaByte(decoded[0], settings.emacsMode8Bit);
                return true;
            }
        }
        owner_.SendStringTyped(text);
        return true;
    }
    if (code == IKeymap::kFunctionRun) {
        session_.GetHost().RunScript(text);
        return true;
    }
    if (code == IKeymap::kFunctionLaunch) {
        return session_.GetHost().LaunchCommand(text);
    }
    // A meta lookup ignores the Alt bit, so it must not set off the menu, scroll, connection or VT
    // function of the key without Alt.
    if (meta) {
        return false;
    }
    if (session_.GetHost().PostMenuFunction(code) || session_.GetHost().ScrollView(code)) {
        return true;
    }
    if (code < kFunctionFirstConnection || code > kFunctionLastVt) {
        return false;
    }
    // The result is the number of bytes meant for the host. Commands carried out locally give 0
    // and leave the view where it is, yet the key still counts as handled.
    if (SendKeyFunction(code) > 0 && settings.scrollToBottomOnKeypress) {
        session_.GetHost().ScrollView(kFunctionScrollToEnd);
    }
    return true;
}

int KeyInput::SendKeyFunction(int code) {
    // The lock comes before the switch, so it also stops the local functions such as hold screen
    // and printing.
    if (session_.IsLocked()) {
        return 0;
    }
    switch (code) {
        case VT_HOLD_SCREEN:
            session_.SetHoldScreen(!session_.IsHoldScreen());
            return 0;
        case VT_PRINT_SCREEN:
            session_.GetHost().PrintScreen();
            return 0;
        case VT_AUTO_PRINT:
            roles_.autoPrint.ToggleAutoPrint();
            return 0;
        default:
            break;
    }
    if (code >= kFunctionFirstConnection && code <= kFunctionLastConnection) {
        return SendConnectionCommand(code);
    }
    return SendVtKey(code);
}

// Gives 0 for the commands, since they are no typed output. Without a connection nothing is done,
// not even for the codes that would go on to SendVtKey.
int KeyInput::SendConnectionCommand(int code) {
    YUnknownPointer<TermStream> connection = session_.TakeConnection();
    if (!connection.IsValid()) {
        return 0;
    }
    switch (code) {
        case kFunctionAbortOutput:
            connection->AbortOutput();
            return 0;
        case kFunctionAreYouThere:
            connection->AreYouThere();
            return 0;
        case kFunctionBreak:
        case kFunctionSshBreak:
            connection->SendBreak();
            return 0;
        case kFunctionInterruptProcess:
            connection->InterruptProcess();
            return 0;
        case kFunctionSynch:
            connection->Synch();
            return 0;
        case kFunctionFlushAgent:
            connection->FlushAgent();
            return 0;
        case kFunctionNewSession:
            // This call's own reference is let go first, so that it does not hold the stream while
            // the host opens the tab; closing the session below does the same before Disconnect.
            connection = nullptr;
            session_.GetHost().OpenChannelTab(0, 0);
            return 0;
        case kFunctionCloseSession:
            connection = nullptr;
            session_.Disconnect();
            return 0;
        case kFunctionToggleMonitorServer:
            session_.ToggleMonitorServer();
            return 0;
        default:
            break;  // switching sessions: the document's
    }
    connection = nullptr;
    return SendVtKey(code);
}

int KeyInput::SendVtKey(int code) {
    // The host gets the code first; a key sequence is generated only for what it does not handle.
    if (session_.GetHost().HandleKeyFunction(code)) {
        return 0;
    }
    std::string sequence = session_.GetKeySequence(code);
    if (sequence.empty()) {
        return 0;
    }
    // The count is the length of the sequence, not the result of SendBytes. In new-line mode Enter
    // sends CR and then LF, which makes 2.
    int sent = static_cast<int>(sequence.size());
    path_.SendBytes(sequence.data(), sent);
    if (sequence == "\r" && session_.IsNewlineMode()) {
        path_.SendBytes("\n", 1);
        ++sent;
    }
    return sent;
}

void KeyInput::BeforeTypedSend() {
    session_.NotifyScriptKeyPressed();
    session_.NoteTypedSend();
}

void KeyInput::ScrollToBottomOnKeypress() {
    if (session_.GetSendSettings().scrollToBottomOnKeypress) {
        session_.GetHost().ScrollView(kFunctionScrollToEnd);
    }
}

int KeyInput::SendTypedBytes(const char* bytes, int n) {
    BeforeTypedSend();
    const int sent = path_.SendBytes(bytes, n);
    // The scroll does not depend on `sent`: a typed key moves the view even when the path took
    // nothing.
    ScrollToBottomOnKeypress();
    return sent;
}

// `n` counts UTF-16 units, so a surrogate pair is 2.
int KeyInput::SendTypedText(const char16_t* text, int n) {
    BeforeTypedSend();
    const int sent = path_.SendText(text, n);
    ScrollToBottomOnKeypress();
    return sent;
}
