// The check of names that become store names.
#include "linkdesk/config/store_names.h"

#include <string_view>

#include "linkdesk/config/linkdesk_module.h"

namespace {

// The longest name, in UTF-8 bytes: a session's name becomes a file name with ".ini" and a
// writer's temporary suffix of seven characters after it, within the 255 bytes a file
// name may have.
constexpr std::size_t kMaxStoreNameBytes = 244;

enum class StoreNameFault { None, Unsound, TooLong };

std::size_t Utf8Length(std::u16string_view text) {
    std::size_t bytes = 0;
    for (const char16_t c : text) {
        // A surrogate is half of a character of four bytes.
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : (c >= 0xD800 && c <= 0xDFFF) ? 2 : 3;
    }
    return bytes;
}

StoreNameFault FaultOf(std::u16string_view name) {
    if (name.empty() || name.find_first_of(u"\"\r\n/") != std::u16string_view::npos) {
        return StoreNameFault::Unsound;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find(u'\\', start), name.size());
        const std::u16string_view part = name.substr(start, end - start);
        if (part == u"..") {
            return StoreNameFault::Unsound;
        }
        if (Utf8Length(part) > kMaxStoreNameBytes) {
            return StoreNameFault::TooLong;
        }
        start = end + 1;
    }
    return StoreNameFault::None;
}

}  // namespace

bool CheckStoreName(const YUnicodeString& name, IReportMessageParams* report) {
    switch (FaultOf(ToU16View(name))) {
        case StoreNameFault::None:
            return true;
        case StoreNameFault::Unsound:
            FillLinkdeskReport(report, LDK_E_INVALID_STORE_NAME, name);
            return false;
        case StoreNameFault::TooLong:
            FillLinkdeskReport(report, LDK_E_STORE_NAME_TOO_LONG, name);
            return false;
    }
    return false;
}
