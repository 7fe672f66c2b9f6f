// Folder helpers: walking a folder's entries, creating a folder with a security
// descriptor, the running program's path, the user's and the computer's names, and the
// application-data folder.
#pragma once

#include "foundation/strings.h"
#include "platform/find_files.h"
#include "platform/handles.h"
#include "platform/types.h"

class YSecurityDescriptor;

// Walks the entries of one folder, in the file system's order, "." and ".." included
// (callers skip those and use YFileStatus to tell folders from files).
class YFileFinder {
public:
    YFileFinder() = default;
    ~YFileFinder() { Close(); }
    YFileFinder(const YFileFinder&) = delete;
    YFileFinder& operator=(const YFileFinder&) = delete;

    // Starts a search of the folder (ending one still open): 0, or the system's error
    // (ERROR_PATH_NOT_FOUND for a folder that does not exist).
    platform::DWORD Open(const YUnicodeString& folder);
    // The next entry's name (the first call gives the entry the search opened with); false
    // at the end, when the search is closed.
    bool GetNextName(YUnicodeString& name);
    // Ends a search that is still open.
    void Close();

private:
    platform::HANDLE search_ = platform::INVALID_HANDLE_VALUE;
    platform::WIN32_FIND_DATAW entry_{};
    bool first_ = true;
};

// Creates one folder; with a descriptor it gets that descriptor (as its mode), not
// inheritable, otherwise the default security. False with the last error
// (ERROR_ALREADY_EXISTS, ERROR_PATH_NOT_FOUND when the parent is missing, ...).
bool CreateFolder(const YUnicodeString& path, YSecurityDescriptor* descriptor);

// The full path of the running program's file, whatever its length; empty when it cannot
// be found.
YUnicodeString GetModuleFileNamePath();

// The login name of the calling user; empty when it has none.
YUnicodeString GetUserName();

// The computer's fully qualified DNS name; empty when it cannot be told.
YUnicodeString GetComputerName();

// The names the session code calls these two by (the system calls behind them, answered
// as text; the buffer forms are platform::GetUserNameW and platform::GetComputerNameExW).
inline YUnicodeString GetUserNameW() {
    return GetUserName();
}
inline YUnicodeString GetComputerNameExW() {
    return GetComputerName();
}

// The user's application-data folder ($XDG_CONFIG_HOME, else ~/.config); false when no
// home folder is known.
bool GetAppDataFolder(YUnicodeString& path);
// The same folder as a result; empty when no home folder is known.
inline YUnicodeString GetAppDataFolder() {
    YUnicodeString path;
    GetAppDataFolder(path);
    return path;
}
