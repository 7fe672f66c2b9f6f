// KeyInput: the keys of a session's view turned into bytes on the connection and into
// key functions.
//
// The view hands every key-down, character and key-up of the active tab with its
// modifier bits (IKeymap::kCtrl, kShift, kAlt). A key-down is offered to the
// connection first, then Backspace and Delete may be mapped, then the key index (virtual
// key with the extended, Ctrl, Shift and Alt bits) is looked up in the session's key map
// and its function carried out: sending its text, running a script, launching a program,
// the view's scrolling and menu functions, the connection's commands and the VT keys
// through the emulator's key-sequence generator. Keys a key-down handles are not also
// sent as characters. With "Emacs Mode", Alt makes a meta key (ESC before the key, or the
// key with its top bit set with "Emacs Mode 8 Bit").
//
// The view reaches it through its narrow face IKeyInput (key_input_interface.h), which the
// session hands out; the entry the view found in the key map comes with the key-down
// (KeymapEntry), so that a key press reads the map once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "linkdesk/keymap/keymap.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/send/key_input_interface.h"
#include "terminal/session/send/send_session.h"

class SendPath;
class SessionSend;

class KeyInput final : public IKeyInput {
public:
    // The extended-key bit of the view's key flags (bit 24 of the key message's data).
    static constexpr platform::DWORD kExtendedKeyFlag = 0x01000000;
    // The display layer's NumLock states: a mapped NumLock was pressed, and the program
    // has pressed NumLock itself to restore the keyboard's state.
    static constexpr platform::DWORD kNumLockMapped = 0x100;
    static constexpr platform::DWORD kNumLockRestored = 0x101;

    KeyInput(SessionSend& owner, ISendSession& session, const SendRoles& roles, SendPath& path)
        : owner_(owner), session_(session), roles_(roles), path_(path) {}

    // IKeyInput; a key-down without `found` reads the map itself.
    void OnKeyDown(int virtualKey, platform::DWORD repeat, platform::DWORD flags, int modifiers,
                   bool fromScript, const KeymapEntry* found = nullptr) override;
    void OnChar(char16_t ch, platform::DWORD repeat, platform::DWORD flags, int modifiers) override;
    void OnKeyUp(int virtualKey, platform::DWORD repeat, platform::DWORD flags, int modifiers,
                 bool realKey) override;
    // Shift, Ctrl or Alt (virtual keys 0x10-0x12) in the modifiers of the last key-down.
    bool IsModifierDown(int virtualKey) const;

    bool OfferKeyToConnection(int virtualKey, platform::DWORD repeat, platform::DWORD flags);
    // `found` (may be null) is used instead of reading the map when it is the entry of the
    // key index looked up.
    bool KeyToFunction(int virtualKey, platform::DWORD repeat, platform::DWORD flags, bool meta,
                       const KeymapEntry* found = nullptr);
    bool ExecuteKeyFunction(int code, std::u16string_view text, bool meta);
    int SendKeyFunction(int code);

    // A typed key's output: a pending script command hears of the key, the bytes or text
    // are sent, then the view scrolls to the bottom when wanted (after the write, which is
    // what the key waits for; the echo comes later still).
    int SendTypedBytes(const char* bytes, int n);
    int SendTypedText(const char16_t* text, int n);
    // The script-command and echo-notice step of a typed send.
    void BeforeTypedSend();
    // The view's scroll to the bottom on a key press, when the session wants it.
    void ScrollToBottomOnKeypress();

private:
    bool Has(int bit) const { return (modifiers_ & bit) != 0; }
    // The window's key state (the suppressed character, NumLock, tab switching).
    TermKeyState& Keys() { return session_.GetHost().GetKeyState(); }
    // While busy: true when the key goes on (Ctrl+Tab, Ctrl+F4, any Alt key).
    bool PassesWhileBusy(int virtualKey);
    bool HandleBackspace(bool emacsAlt, const SendSettings& settings);
    bool HandleDelete(platform::DWORD flags, bool emacsAlt, const SendSettings& settings);
    void LookUpKey(int virtualKey, platform::DWORD repeat, platform::DWORD flags, bool emacsAlt,
                   const KeymapEntry* found);
    int SendConnectionCommand(int code);
    int SendVtKey(int code);
    // ESC and the byte, or the byte with its top bit set with "Emacs Mode 8 Bit".
    void SendMetaByte(char byte, bool eightBit);
    // A mapped Backspace or Delete: the byte, as a meta key with Emacs Alt.
    void SendMappedKey(char byte, bool emacsAlt, bool eightBit);
    void SendTypedChar(char16_t ch);

    SessionSend& owner_;
    ISendSession& session_;
    const SendRoles roles_;
    SendPath& path_;
    int modifiers_ = 0;
    // The entry the view found for the last PrintScreen key-down, which acts at its key-up
    // (keyIndex -1: none).
    KeymapEntry printScreenEntry_;
    // A typed high surrogate waits for its low surrogate, so that the pair is sent as one
    // character.
    char16_t highSurrogate_ = 0;
};
