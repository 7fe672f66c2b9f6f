// Folder searches: FindFirstFileW, FindNextFileW and FindClose over opendir.
//
// A search names a folder and a pattern for the last segment ("/some/folder/*"). Entries
// come in the file system's order and include "." and "..". The pattern matches names
// exactly, except that '*' stands for any run of characters and '?' for one; "*.*" matches
// every name, as on the platform. The attributes and times of an entry are those of what
// it names (a link is followed; a broken link describes the link itself).
//
// Errors: a folder that does not exist gives ERROR_PATH_NOT_FOUND, a path whose folder
// part is not a folder ERROR_DIRECTORY, a folder without a matching entry
// ERROR_FILE_NOT_FOUND; FindNextFileW at the end gives ERROR_NO_MORE_FILES.
#pragma once

#include <string_view>

#include "platform/files.h"
#include "platform/handles.h"
#include "platform/types.h"

namespace platform {

constexpr DWORD MAX_PATH = 260;

// One entry of a search. A name on this system has at most 255 bytes, so it always fits
// cFileName; the alternate (8.3) name is always empty.
struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char16_t cFileName[MAX_PATH];
    char16_t cAlternateFileName[14];
};
static_assert(sizeof(WIN32_FIND_DATAW) == 592);

// Whether a whole name matches a pattern as searches match them ('*' any run of characters,
// '?' one, "*.*" every name); with `ignoreCase`, ASCII letters match in either case.
bool MatchesFilePattern(std::u16string_view name, std::u16string_view pattern,
                        bool ignoreCase = false);

// Starts a search and fills the first entry; INVALID_HANDLE_VALUE with the last error.
HANDLE FindFirstFileW(const char16_t* fileName, WIN32_FIND_DATAW* findData);
// The next matching entry; FALSE with ERROR_NO_MORE_FILES at the end.
BOOL FindNextFileW(HANDLE findFile, WIN32_FIND_DATAW* findData);
// Ends a search.
BOOL FindClose(HANDLE findFile);

}  // namespace platform
