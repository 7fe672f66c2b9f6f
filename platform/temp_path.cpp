// GetTempPathW over $TMPDIR (see temp_path.h).
#include "platform/temp_path.h"

#include <cstring>
#include <string>

#include "platform/environment.h"

namespace platform {

DWORD GetTempPathW(DWORD size, char16_t* buffer) {
    std::u16string folder = u"/tmp/";
    if (const auto value = GetEnvironmentValue(u"TMPDIR"); value && !value->empty()) {
        folder = *value;
        if (folder.back() != u'/') {
            folder += u'/';
        }
    }
    const auto length = static_cast<DWORD>(folder.size());
    if (buffer == nullptr || size <= length) {
        return length + 1;
    }
    std::memcpy(buffer, folder.c_str(), (folder.size() + 1) * sizeof(char16_t));
    return length;
}

}  // namespace platform
