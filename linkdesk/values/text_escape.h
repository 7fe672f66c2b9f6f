// EscapeText and UnescapeText: a separator kept inside one field of a joined text.
#pragma once

#include "foundation/strings.h"

// Every character equal to the first character of the escape or of the separator is
// preceded by the whole escape; all characters stay, in order. So "a;b" with ";" and "^"
// gives "a^;b", and "a^b" gives "a^^b".
YUnicodeString EscapeText(const YUnicodeString& text, const YUnicodeString& separator,
                          const YUnicodeString& escape);

// Drops each escape character (the escape's first character) unless the one before it was
// a dropped escape: a doubled escape gives one, and an escape at the end disappears.
YUnicodeString UnescapeText(const YUnicodeString& text, const YUnicodeString& escape);
