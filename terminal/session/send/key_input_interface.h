// IKeyInput: a session's key input as the window's view reaches it, handed out by the
// session (TermSession::Keys): the key-downs, characters and key-ups of the active tab, with
// their modifier bits (IKeymap::kCtrl, kShift, kAlt). KeyInput (key_input.h) is the one
// implementation.
//
// KeymapEntry is the key map's entry the view found when it decided where a key goes; it
// comes with the key-down, so that a key press reads the map once.
#pragma once

#include <string>

#include "linkdesk/keymap/keymap.h"
#include "platform/types.h"

// A key map's entry for a key index: its function code, and its text when the code has one
// (send, run, launch).
struct KeymapEntry {
    int keyIndex = -1;
    int code = IKeymap::kFunctionNone;
    std::u16string text;
};

// Reads the entry of the key index from the map: the code, then the text only when the code
// uses it.
KeymapEntry ReadKeymapEntry(const IKeymap& keymap, int keyIndex);

class IKeyInput {
public:
    virtual ~IKeyInput() = default;

    // `fromScript`: a script typed the key (the mouse pointer stays shown). `found`: the entry
    // the view found for the key with the modifiers held (null: none was looked up); it
    // stands for the map's entry of that key index.
    virtual void OnKeyDown(int virtualKey, platform::DWORD repeat, platform::DWORD flags,
                           int modifiers, bool fromScript, const KeymapEntry* found) = 0;
    virtual void OnChar(char16_t ch, platform::DWORD repeat, platform::DWORD flags,
                        int modifiers) = 0;
    // `realKey`: the keyboard's key-up (false: a script typed the key).
    virtual void OnKeyUp(int virtualKey, platform::DWORD repeat, platform::DWORD flags,
                         int modifiers, bool realKey) = 0;
};
