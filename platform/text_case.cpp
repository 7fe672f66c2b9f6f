// Case mapping and case-blind comparison that do not depend on the process locale.
//
// Wide case mapping is Unicode's simple one-to-one mapping of each UTF-16 unit, read once
// into two tables of 64K entries from glibc's C.UTF-8 locale, whatever locale the process
// runs in. Narrow case mapping changes only ASCII letters, as in the "C" locale.
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <type_traits>

#include "platform/code_page_codec.h"
#include "platform/text.h"

namespace platform {
namespace {

class CaseTables {
public:
    CaseTables() {
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            upper_[c] = static_cast<char16_t>(c);
            lower_[c] = static_cast<char16_t>(c);
        }
        locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
        if (unicode == locale_t{}) {
            // Without the Unicode locale only ASCII letters change case.
            for (char c = 'a'; c <= 'z'; ++c) {
                upper_[static_cast<unsigned char>(c)] = static_cast<char16_t>(c - 'a' + 'A');
                lower_[static_cast<unsigned char>(c - 'a' + 'A')] = static_cast<char16_t>(c);
            }
            return;
        }
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            if (!IsSurrogate(c)) {
                upper_[c] = MappedUnit(c, towupper_l(static_cast<wint_t>(c), unicode));
                lower_[c] = MappedUnit(c, towlower_l(static_cast<wint_t>(c), unicode));
            }
        }
        freelocale(unicode);
    }

    char16_t Upper(char16_t c) const { return upper_[c]; }
    char16_t Lower(char16_t c) const { return lower_[c]; }

    static const CaseTables& Instance() {
        static const CaseTables tables;
        return tables;
    }

private:
    // A mapping that leaves the BMP, or lands on a surrogate, cannot be one UTF-16 unit:
    // such a character keeps its case.
    static char16_t MappedUnit(char32_t c, wint_t mapped) {
        return mapped <= 0xFFFF && !IsSurrogate(mapped) ? static_cast<char16_t>(mapped)
                                                        : static_cast<char16_t>(c);
    }

    std::array<char16_t, 0x10000> upper_;
    std::array<char16_t, 0x10000> lower_;
};

template <typename Unit, typename ToLower>
int CompareLowered(std::basic_string_view<Unit> a, std::basic_string_view<Unit> b,
                   ToLower toLower) {
    using Unsigned = std::make_unsigned_t<Unit>;
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const Unsigned left = static_cast<Unsigned>(toLower(a[i]));
        const Unsigned right = static_cast<Unsigned>(toLower(b[i]));
        if (left != right) {
            return left < right ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

char16_t towupper(char16_t c) {
    return CaseTables::Instance().Upper(c);
}

char16_t towlower(char16_t c) {
    return CaseTables::Instance().Lower(c);
}

char toupper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char tolower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    const CaseTables& tables = CaseTables::Instance();
    return CompareLowered(a, b, [&tables](char16_t c) { return tables.Lower(c); });
}

int CompareNoCase(std::string_view a, std::string_view b) {
    return CompareLowered(a, b, [](char c) { return tolower(c); });
}

}  // namespace platform
