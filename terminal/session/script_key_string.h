// The key strings of Screen.SendKeys: "+" Shift, "^" Ctrl and "%" Alt for the next key or
// parenthesised group, "(" and ")" to group (at most three groups open), "{NAME}" or
// "{NAME n}" for a named key or a character typed n times, "~" for Enter, any other
// character typed as itself. ReadKeyString reads a string and hands each key on as it is
// read, so keys before a fault in the string stay typed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/types.h"

// One key of a key string: a character, or a virtual key with its extended-key flag; the
// modifiers (0x400 Shift, 0x200 Ctrl, 0x800 Alt) and how many times it is typed.
struct ScriptKeyStroke {
    bool isCharacter = false;
    char16_t character = 0;
    int virtualKey = 0;
    bool extended = false;
    int modifiers = 0;
    int count = 1;
};

// Why a key string was refused: the message id (0x611D001C-0x611D0020) and its insert.
struct ScriptKeyStringFault {
    platform::DWORD code = 0;
    std::u16string insert;
};

// Reads `keys`, calling `type` for every key; false with `fault` filled when the string is
// refused.
bool ReadKeyString(std::u16string_view keys,
                   const std::function<void(const ScriptKeyStroke&)>& type,
                   ScriptKeyStringFault& fault);
