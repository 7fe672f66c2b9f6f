// The one check of the names a user gives sessions, folders and shortcut labels in the
// connect dialog, the new-session wizard and the Session Options dialog: trimmed at both ends, the
// name must not be empty, must hold none of the nine characters \ / : * ? " < > |, must not be a
// reserved device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, CLOCK$; "con.txt" passes), and,
// since it becomes a name in the configuration store, must pass the store's name check.
#pragma once

#include "foundation/report.h"
#include "foundation/strings.h"

struct SessionNameCheck {
    enum class Fault { None, Empty, IllegalCharacter, ReservedDeviceName, StoreName };
    Fault fault = Fault::None;
    char16_t illegalCharacter = 0;  // the first of the nine characters found
    YUnicodeString name;            // the trimmed name
    bool Passed() const { return fault == Fault::None; }
};

// White space trimmed at both ends.
YUnicodeString TrimName(const YUnicodeString& text);

SessionNameCheck CheckSessionName(const YUnicodeString& text);

// The message of a name the store cannot hold (the store's name check's report).
YUnicodeString StoreNameFaultText(const YUnicodeString& name);

// How a dialog words the refusal of a name: the text for an empty name, the text before
// the illegal character, and what the name would have named ("session", "shortcut").
struct NameRefusalTexts {
    const char16_t* empty;
    const char16_t* illegalCharacter;
    const char16_t* nameOf;
};

// Why the checked name is refused, in the dialog's words; empty when it passed.
YUnicodeString NameRefusalText(const SessionNameCheck& check, const NameRefusalTexts& texts);
