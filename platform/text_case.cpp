// Case mapping and case-blind comparison that do not depend on the process locale.
//
// Wide case mapping is Unicode's simple one-to-one mapping of each UTF-16 unit, read from
// glibc's C.UTF-8 locale (page by page, as text needs them), whatever locale the process
// runs in. Narrow case mapping changes only ASCII letters, as in the "C" locale.
#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/code_page_codec.h"
#include "platform/text.h"

namespace platform {
namespace {

// The mappings of the BMP in pages of 256 units, each read from the Unicode locale the first
// time a unit of it is cased: most text a process cases is ASCII, which needs no page, and
// a page takes 1 KiB where whole tables would take 256 KiB and a read of every unit.
class CaseTables {
public:
    char16_t Upper(char16_t c) const {
        return c < 0x80 ? AsciiUpper(c) : PageOf(c).upper[c & 0xFF];
    }
    char16_t Lower(char16_t c) const {
        return c < 0x80 ? AsciiLower(c) : PageOf(c).lower[c & 0xFF];
    }

    // The pages read so far.
    std::size_t PagesMade() const { return pagesMade_.load(std::memory_order_relaxed); }

    // Kept for the whole process: threads may case text while it exits.
    static const CaseTables& Instance() {
        static const CaseTables* tables = new CaseTables;
        return *tables;
    }

private:
    struct Page {
        std::array<char16_t, 0x100> upper;
        std::array<char16_t, 0x100> lower;
    };

    CaseTables() : unicode_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{})) {}

    static char16_t AsciiUpper(char16_t c) {
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    }
    static char16_t AsciiLower(char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    }

    const Page& PageOf(char16_t c) const {
        std::atomic<const Page*>& slot = pages_[c >> 8];
        const Page* page = slot.load(std::memory_order_acquire);
        if (page != nullptr) {
            return *page;
        }
        auto made = std::make_unique<Page>(MakePage(static_cast<char32_t>(c & 0xFF00)));
        // Two threads may read the same page at once: the first one's stays.
        if (slot.compare_exchange_strong(page, made.get(), std::memory_order_acq_rel)) {
            pagesMade_.fetch_add(1, std::memory_order_relaxed);
            return *made.release();
        }
        return *page;
    }

    Page MakePage(char32_t first) const {
        Page page{};
        for (char32_t c = first; c < first + 0x100; ++c) {
            char16_t upper = static_cast<char16_t>(c);
            char16_t lower = static_cast<char16_t>(c);
            if (unicode_ != locale_t{} && !IsSurrogate(c)) {
                upper = MappedUnit(c, towupper_l(static_cast<wint_t>(c), unicode_));
                lower = MappedUnit(c, towlower_l(static_cast<wint_t>(c), unicode_));
            }
            // Without the Unicode locale only ASCII letters change case (below the pages).
            page.upper[c & 0xFF] = upper;
            page.lower[c & 0xFF] = lower;
        }
        return page;
    }

    // A mapping that leaves the BMP, or lands on a surrogate, cannot be one UTF-16 unit:
    // such a character keeps its case.
    static char16_t MappedUnit(char32_t c, wint_t mapped) {
        return mapped <= 0xFFFF && !IsSurrogate(mapped) ? static_cast<char16_t>(mapped)
                                                        : static_cast<char16_t>(c);
    }

    const locale_t unicode_;
    mutable std::array<std::atomic<const Page*>, 0x100> pages_{};
    mutable std::atomic<std::size_t> pagesMade_{0};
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

std::size_t CaseMappingPagesMade() {
    return CaseTables::Instance().PagesMade();
}

int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    const CaseTables& tables = CaseTables::Instance();
    return CompareLowered(a, b, [&tables](char16_t c) { return tables.Lower(c); });
}

int CompareNoCase(std::string_view a, std::string_view b) {
    return CompareLowered(a, b, [](char c) { return tolower(c); });
}

}  // namespace platform
