// Folder enumeration, folder creation and the names of the program, user and computer.
#include "foundation/folders.h"

#include <string>

#include "foundation/file.h"
#include "foundation/security_descriptor.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/shell_folders.h"
#include "platform/system_names.h"

using namespace platform;

// Wraps system calls for folders and names, giving back strings instead of raw buffers. Open's
// search already loads the first entry into entry_, so GetNextName hands that one out before it
// asks for another. Close resets search_, which makes a second Close do nothing and GetNextName
// return false until the next successful Open. The user and computer name functions ask for the
// size first, then fill a string buffer of that size.
DWORD YFileFinder::Open(const YUnicodeString& folder) {
    Close();
    first_ = true;
    search_ = FindFirstFileW(CombinePath(folder, u"*"), &entry_);
    return search_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
}

bool YFileFinder::GetNextName(YUnicodeString& name) {
    if (search_ == INVALID_HANDLE_VALUE) {
        return false;
    }
    if (!first_ && !FindNextFileW(search_, &entry_)) {
        Close();
        return false;
    }
    first_ = false;
    name = entry_.cFileName;
    return true;
}

void YFileFinder::Close() {
    if (search_ != INVALID_HANDLE_VALUE) {
        // FindClose may change the last error, and a caller may still want the one that ended the
        // search.
        PreserveLastError keep;
        FindClose(search_);
        search_ = INVALID_HANDLE_VALUE;
    }
}

bool CreateFolder(const YUnicodeString& path, YSecurityDescriptor* descriptor) {
    if (descriptor == nullptr) {
        return CreateDirectoryW(path, nullptr) != FALSE;
    }
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor->GetDescriptor(), FALSE};
    return CreateDirectoryW(path, &attributes) != FALSE;
}

YUnicodeString GetModuleFileNamePath() {
    std::u16string path;
    if (!GetModuleFileName(GetModuleHandleW(nullptr), path)) {
        return YUnicodeString();
    }
    return ToYUnicodeString(path);
}

YUnicodeString GetUserName() {
    DWORD size = 0;
    if (GetUserNameW(nullptr, &size) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        return YUnicodeString();
    }
    YUnicodeString name;
    if (!GetUserNameW(name.GetBuffer(static_cast<int>(size)), &size)) {
        name.ReleaseBuffer(0);
        return name;
    }
    // On success size counts the terminating zero: for "anna" it is 5, so the string keeps 4
    // characters.
    name.ReleaseBuffer(static_cast<int>(size) - 1);
    return name;
}

YUnicodeString GetComputerName() {
    DWORD size = 0;
    if (GetComputerNameExW(ComputerNameDnsFullyQualified, nullptr, &size) ||
        GetLastError() != ERROR_MORE_DATA) {
        return YUnicodeString();
    }
    YUnicodeString name;
    if (!GetComputerNameExW(ComputerNameDnsFullyQualified, name.GetBuffer(static_cast<int>(size)),
                            &size)) {
        name.ReleaseBuffer(0);
        return name;
    }
    // Unlike GetUserNameW, a successful call here reports the length without the terminating zero,
    // so nothing is subtracted: "pc1" needs room for 4 but gives 3.
    name.ReleaseBuffer(static_cast<int>(size));
    return name;
}

bool GetAppDataFolder(YUnicodeString& path) {
    std::u16string folder;
    if (FAILED(SHGetFolderPathW(CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        return false;
    }
    path = ToYUnicodeString(folder);
    return true;
}
