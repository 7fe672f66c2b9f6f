// The Mapped Keys page of the Session Options dialog: the assignments of the session's own
// key map as a list ("Key Combination", "Function", "Argument"), made by pressing the key
// ("Map a Key...", then the key's assignment), edited and deleted; and the three other
// keyboard mappings. Assignments act on the session's key map at once (the dialog's caller
// rolls them back on Cancel).
//
// A pressed key is known by its virtual-key code (the key map's index) and, for the
// assignment dialog's proposals, by where it sits. An assignment that ends as no assignment
// adds no row, and replacing a row with one removes it.
#pragma once

#include <string>

#include "linkdesk/options/page_descriptor.h"

class IKeymap;

extern const PageDescriptor kSessionMappedKeysPage;

// The texts of a key index's row: "Alt-", "Ctrl-", "Shift-", "Extended-" for its bits and
// the virtual key's name; "SEND", "RUN" or the function's name; the string sent or the script
// run (codes 1 and 2 only).
struct MappedKeyRow {
    std::u16string combination;
    std::u16string function;
    std::u16string argument;

    friend bool operator==(const MappedKeyRow&, const MappedKeyRow&) = default;
};
MappedKeyRow MappedKeyRowOf(const IKeymap& keymap, int keyIndex);
