// The temporary folder over $TMPDIR (see temp_path.h).
#include "platform/temp_path.h"

#include <cstdlib>
#include <cstring>

#include "platform/text.h"

namespace platform {

// One function picks the folder as a narrow path without closing slashes, and the other converts
// it to UTF-16, adds one slash and applies the buffer rules.
std::string GetTempFolderPath() {
    const char* temp = std::getenv("TMPDIR");
    std::string folder = (temp != nullptr && temp[0] == '/') ? temp : "/tmp";
    // "/var/tmp//" becomes "/var/tmp"; the size test keeps "/" from shrinking to an empty string.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

DWORD GetTempPathW(DWORD size, char16_t* buffer) {
    std::u16string folder = ToUtf16(GetTempFolderPath(), CP_UTF8);
    // Only the root folder already ends in a slash here.
    if (folder.back() != u'/') {
        folder += u'/';
    }
    const auto length = static_cast<DWORD>(folder.size());
    if (buffer == nullptr || size <= length) {
        return length + 1;
    }
    std::memcpy(buffer, folder.c_str(), (folder.size() + 1) * sizeof(char16_t));
    return length;
}

}  // namespace platform
