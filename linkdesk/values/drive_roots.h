// Drive roots for the folder pickers: GetDriveLetter, IsDriveRoot and
// GetDriveRootFindData. On this file system the one drive root is "/" (foundation/paths.h),
// so these answer for "/" and for any path whose full form is "/".
#pragma once

#include "foundation/strings.h"
#include "platform/find_files.h"

// True when the path is exactly a drive root; the letter is its first character ('/').
bool GetDriveLetter(const char16_t* path, char16_t& letter);

// True when the full path of the path is a drive root; `exists` then tells whether the
// root is there. False when the full path cannot be formed or is not a root.
bool IsDriveRoot(const YUnicodeString& path, bool& exists);

// For a drive root fills the record as a folder search would for a folder of that name:
// the folder attribute, zero times and sizes, the path as given (cut to fit) as its name,
// an empty alternate name; true. Otherwise false and the record is untouched.
bool GetDriveRootFindData(const YUnicodeString& path, bool& exists,
                          platform::WIN32_FIND_DATAW& findData);
