// The character set of the user's locale and its code page.
#include "platform/locale_codesets.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>

namespace platform {
namespace {

// A character set's name reduced to upper-case letters and digits.
std::string FoldedCodeset(std::string_view codeset) {
    std::string folded;
    for (char c : codeset) {
        if (c >= 'a' && c <= 'z') {
            folded += static_cast<char>(c - 'a' + 'A');
        } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.') {
            folded += c;
        }
    }
    return folded;
}

// The number that follows `prefix` in `folded`, or 0 when something else follows.
UINT NumberAfter(const std::string& folded, std::string_view prefix) {
    if (!folded.starts_with(prefix) || folded.size() == prefix.size() ||
        folded.size() > prefix.size() + 5) {
        return 0;
    }
    UINT number = 0;
    for (char c : folded.substr(prefix.size())) {
        if (c < '0' || c > '9') {
            return 0;
        }
        number = number * 10 + static_cast<UINT>(c - '0');
    }
    return number;
}

struct NamedCodeset {
    const char* folded;
    UINT codePage;
};

// The multi-byte character sets give the page a system of their language uses (EUC-JP
// the Japanese one, 932).
constexpr NamedCodeset kNamedCodesets[] = {
    {"UTF8", 65001}, {"ANSIX3.41968", 1252}, {"ASCII", 1252}, {"USASCII", 1252},  {"KOI8R", 20866},
    {"SJIS", 932},   {"SHIFTJIS", 932},      {"EUCJP", 932},  {"GBK", 936},       {"GB2312", 936},
    {"EUCCN", 936},  {"EUCKR", 949},         {"BIG5", 950},   {"BIG5HKSCS", 950}, {"TIS620", 874},
};
}  // namespace

std::string LocaleOfCharacters() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "C";
}

std::string CodesetOfLocale(const std::string& localeName) {
    const std::size_t dot = localeName.find('.');
    if (dot != std::string::npos) {
        return localeName.substr(dot + 1, localeName.find('@', dot) - dot - 1);
    }
    if (localeName.empty() || localeName == "C" || localeName == "POSIX") {
        return {};
    }
    // "de_DE" or "de_DE@euro": the installed locale knows its character set.
    locale_t locale = newlocale(LC_CTYPE_MASK, localeName.c_str(), nullptr);
    if (locale == nullptr) {
        return {};
    }
    std::string codeset = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return codeset;
}

UINT CodePageOfCodeset(std::string_view codeset) {
    const std::string folded = FoldedCodeset(codeset);
    for (const NamedCodeset& named : kNamedCodesets) {
        if (folded == named.folded) {
            return named.codePage;
        }
    }
    if (const UINT part = NumberAfter(folded, "ISO8859")) {
        return part <= 16 ? 28590 + part : 0;
    }
    if (const UINT page = NumberAfter(folded, "WINDOWS")) {
        return page;
    }
    return NumberAfter(folded, "CP");
}

}  // namespace platform
