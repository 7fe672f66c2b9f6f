// The names a session may choose for its emulation and its key map, held for the whole
// process and offered by the session option pages.
//
// Each emulation comes with the index of its default keyboard in the keyboard list. The
// built-in emulations come first, then the termcap entries the user selected (global
// option "Selected Termcap Entries"), with the VT100 keyboard. "Orbisk", as emulation and
// as key map, is offered only to programs other than "Ondrel".
//
// BuildEmulationLists runs on the main thread while the library is set up; afterwards the
// lists are only read, without a lock. Before the first build both lists are empty.
#pragma once

#include "foundation/array.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"

struct EmulationListEntry {
    YUnicodeString name;
    int keyboard = 0;  // the index of the emulation's default keyboard
};

// Empties and refills both lists for the program of that name; the termcap entries only
// with `withTermcapEntries`, which reads the global options (so not before the
// configuration folder is known: the first read publishes the global options).
void BuildEmulationLists(const YUnicodeString& applicationName, bool withTermcapEntries = true);

const YArray<EmulationListEntry>& GetEmulationList();
const YStringArray& GetKeymapNameList();

// True when the emulation list holds exactly (case-sensitive) that name.
bool EmulationListOffers(const char16_t* name);
