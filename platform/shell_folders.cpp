// The application-data folder over the XDG base directories.
#include "platform/shell_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/text.h"

namespace platform {

namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The user's home folder, or empty.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); IsAbsolute(home)) {
        return home;
    }
    passwd entry{};
    passwd* result = nullptr;
    std::vector<char> buffer(4096);
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    return result != nullptr && IsAbsolute(result->pw_dir) ? result->pw_dir : std::string();
}

}  // namespace

HRESULT SHGetFolderPathW(int folder, HANDLE token, DWORD /*flags*/, std::u16string& path) {
    path.clear();
    if ((folder & ~CSIDL_FLAG_CREATE) != CSIDL_APPDATA || token != nullptr) {
        return E_INVALIDARG;
    }
    std::string native;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); IsAbsolute(config)) {
        native = config;
    } else {
        native = HomeFolder();
        if (native.empty()) {
            return E_FAIL;
        }
        native += native.back() == '/' ? ".config" : "/.config";
    }
    if ((folder & CSIDL_FLAG_CREATE) != 0 && ::mkdir(native.c_str(), 0700) != 0 &&
        errno != EEXIST) {
        return E_FAIL;
    }
    path = ToUtf16(native, CP_UTF8);
    return S_OK;
}

}  // namespace platform
