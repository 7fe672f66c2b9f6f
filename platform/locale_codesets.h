// The character set of the user's locale and the code page a system of that locale uses as
// its ANSI code page.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

namespace platform {

// The locale that decides the character set of text: the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty, else "C".
std::string LocaleOfCharacters();

// The character set a locale name gives: the part after its '.' (up to a '@' modifier),
// else the one the installed locale of that name has; empty for the C and POSIX locales
// and for a name without one that is not installed.
std::string CodesetOfLocale(const std::string& localeName);

// The code page of a character set ("UTF-8", "utf8", "ISO-8859-5", "KOI8-R", "CP1251",
// "EUC-JP" ...; case, '-' and '_' do not count), or 0 when it has none.
UINT CodePageOfCodeset(std::string_view codeset);

}  // namespace platform
