// The process environment as the platform's calls see it.
//
// Variable names compare without regard to ASCII case, as the platform's environment
// does ("%temp%" finds TMPDIR's neighbour "TEMP" whatever its spelling); when several
// variables differ only in case, the first in the environment wins. Values are taken as
// UTF-8.
#pragma once

#include <optional>
#include <string>

#include "platform/types.h"

namespace platform {

// The value of the variable `name`, or nothing when it is not set.
std::optional<std::u16string> GetEnvironmentValue(const char16_t* name);

// Copies the value into `buffer` (room `size` characters with the terminator) and returns
// its length. When the room is too small, returns the room needed with the terminator and
// writes nothing. A variable that is not set gives 0 with ERROR_ENVVAR_NOT_FOUND.
DWORD GetEnvironmentVariableW(const char16_t* name, char16_t* buffer, DWORD size);

// Replaces every %NAME% of `source` whose NAME is a set variable by its value. A '%'
// that does not start such a reference is copied as it is and scanning goes on after it,
// so an unknown %NAME% stays as written and its closing '%' may open the next reference
// ("%%" stays "%%"). Returns the characters of the result with the terminator; when that
// exceeds `size` (a null buffer asks for the size), nothing is written and the same count
// tells the room needed. 0 with ERROR_INVALID_PARAMETER for a null source.
DWORD ExpandEnvironmentStringsW(const char16_t* source, char16_t* destination, DWORD size);

// The same expansion into a string of the needed length.
std::u16string ExpandEnvironmentStrings(const char16_t* source);

}  // namespace platform
