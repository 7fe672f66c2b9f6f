// The check of names that become store names.
#include "linkdesk/config/store_names.h"

#include <string_view>

namespace {

bool StoreNameIsSound(std::u16string_view name) {
    if (name.empty() || name.find_first_of(u"\"\r\n/") != std::u16string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find(u'\\', start), name.size());
        if (name.substr(start, end - start) == u"..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

bool CheckStoreName(const YUnicodeString& name, IReportMessageParams* report) {
    if (StoreNameIsSound(ToU16View(name))) {
        return true;
    }
    if (report) {
        report->Reset(LDK_E_INVALID_STORE_NAME);
        report->AddInsert(name);
    }
    return false;
}
