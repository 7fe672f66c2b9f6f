// Decimal numbers in UTF-16 text, and the program's version as text.
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"

// Parse a decimal number at the start of `text` after leading white space and a sign,
// as far as digits go. True with the value and, in `used` (may be null), the characters
// consumed (white space and sign included). False for a null text, when no digit was
// read, or when the number lies outside the 32-bit range: the value is then clamped to
// the range's nearest end.
bool ParseLong(const char16_t* text, platform::LONG* value, int* used);
// As ParseLong for 0 to 4294967295; a minus sign before the digits fails (the value is
// then the number negated modulo 2^32, as the run time gives it).
bool ParseULong(const char16_t* text, platform::ULONG* value, int* used);

// A program version: major.minor.patch and a build number.
struct YVersion {
    YVersion(int majorNumber = 0, int minorNumber = 0, int patchNumber = 0, int buildNumber = 0)
        : majorNumber(majorNumber),
          minorNumber(minorNumber),
          patchNumber(patchNumber),
          buildNumber(buildNumber) {}

    // "1.2.3 (build 45)".
    YUnicodeString Format() const;

    int majorNumber;
    int minorNumber;
    int patchNumber;
    int buildNumber;
};
