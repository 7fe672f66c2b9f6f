// The table of key functions: the codes that a key-map entry or a user button carries,
// with their names as key-map files and button bars store them. Row i holds code i, for
// codes 0 to 164, and a closing row {0, ""} ends the table.
//
// Two further names are read and never written: "VT_HELP" (the code of "VT_F15") and
// "VT_DO" (the code of "VT_F16").
#pragma once

#include <span>

struct KeymapCodeTuple {
    int code;
    const char16_t* name;
};

// The 166 rows, the closing row included.
std::span<const KeymapCodeTuple> KeymapCodeTable();

// The code of the first row whose name equals `name` exactly (case-sensitive; the empty
// name gives 0), else that of "VT_HELP" or "VT_DO", else -1.
int KeymapLookupCodeByName(const char16_t* name);
// The name of the first row with that code, else the empty text.
const char16_t* KeymapLookupNameByCode(int code);
