// The user's home folder, the XDG base folders and the application-data folder over them.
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

// Finds per-user folders from the environment, with the passwd entry as the last resort.
// XdgBaseFolder prefers its variable and otherwise builds on UserHomeFolder; SHGetFolderPathW
// takes the configuration folder and converts it to UTF-16. A variable that is unset, empty or
// relative counts as missing, and an empty string is passed up as the sign that no folder is
// known.
bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The variable's value when it is an absolute path, else `name` in the home folder.
std::string XdgBaseFolder(const char* variable, const char* name) {
    if (const char* value = std::getenv(variable); IsAbsolute(value)) {
        return value;
    }
    std::string home = UserHomeFolder();
    if (home.empty()) {
        return home;
    }
    return home + (home.back() == '/' ? "" : "/") + name;
}

}  // namespace

std::string UserHomeFolder() {
    if (const char* home = std::getenv("HOME"); IsAbsolute(home)) {
        return home;
    }
    passwd entry{};
    passwd* result = nullptr;
    std::vector<char> buffer(4096);
    // ERANGE means that the entry did not fit. The buffer doubles from 4096 bytes up to 1 MiB; if
    // that is still too small, result is null and the function gives an empty string.
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE &&
           buffer.size() < (1u << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    return result != nullptr && IsAbsolute(result->pw_dir) ? result->pw_dir : std::string();
}

std::string XdgDataHome() {
    return XdgBaseFolder("XDG_DATA_HOME", ".local/share");
}

std::string XdgConfigHome() {
    return XdgBaseFolder("XDG_CONFIG_HOME", ".config");
}

HRESULT SHGetFolderPathW(int folder, HANDLE token, DWORD /*flags*/, std::u16string& path) {
    path.clear();
    if ((folder & ~CSIDL_FLAG_CREATE) != CSIDL_APPDATA || token != nullptr) {
        return E_INVALIDARG;
    }
    const std::string native = XdgConfigHome();
    if (native.empty()) {
        return E_FAIL;
    }
    // mkdir makes only the last component, so a missing parent gives E_FAIL; a path that already
    // exists counts as success.
    if ((folder & CSIDL_FLAG_CREATE) != 0 && ::mkdir(native.c_str(), 0700) != 0 &&
        errno != EEXIST) {
        return E_FAIL;
    }
    path = ToUtf16(native, CP_UTF8);
    return S_OK;
}

}  // namespace platform
