// Path functions shared by the configuration, logging and session code.
//
// File-system paths here are native POSIX paths, and these functions decide, once for the
// whole system, what each notion of the desktop platform's paths means on this one:
//   - '/' is the only separator of a file path; a backslash is an ordinary character of a
//     name. (The logical paths of stores and the session database keep their backslashes
//     and are not split here.)
//   - There are no drive letters: the one "drive" is the root "/", so GetDriveLetter is
//     true only for "/" (its letter is '/'), and a path's drive part is always empty.
//   - The program's folder is the folder of the running executable (GetModuleDirectory).
//   - The application-data folder is $XDG_CONFIG_HOME, else ~/.config (GetAppDataFolder,
//     foundation/folders.h).
//   - There are no short 8.3 names: the long form of an existing path is the full path.
//   - Device names such as CON or NUL reserve nothing on this file system;
//     IsReservedDeviceName still tells them apart for names that must stay portable
//     (session names).
// Nothing here limits the length of a path.
#pragma once

#include "foundation/interfaces.h"
#include "foundation/strings.h"

class YSecurityDescriptor;

// True for the names "CON", "PRN", "AUX", "NUL", "COM1" to "COM9", "LPT1" to "LPT9" and
// "CLOCK$", compared without regard to case; the whole name must match ("nul.txt" does
// not).
bool IsReservedDeviceName(const YUnicodeString& name);

// The folder of the running program (GetModuleFileNamePath, then GetParentFolder); empty
// when the program's file cannot be found.
YUnicodeString GetModuleDirectory();

// True when the path is exactly the root of a drive: here only "/", with the letter '/'.
bool GetDriveLetter(const char* path, char& letter);

// Splits a path into its folder (without a trailing '/' unless it is "/" itself), its name
// and its extension (from the last '.' of the last segment, the '.' included; a name that
// starts with its only '.' is all extension, as the platform's splitter has it).
void SplitPath(const YUnicodeString& path, YUnicodeString& folder, YUnicodeString& name,
               YUnicodeString& extension);

// The folder part (as SplitPath gives it) and the name with its extension.
void SplitFolderAndName(const YUnicodeString& path, YUnicodeString& folder, YUnicodeString& name);

// The parent of a path and its last segment (the leaf):
//   - "/" gives an empty parent and leaf;
//   - trailing '/' are ignored ("/a/b/" is "/a/b");
//   - without any '/' the leaf is the path and the parent is empty ("a/" gives leaf "a");
//   - "/name" has the parent "/".
// So "/a/b" gives "/a" and "b", and "/a" gives "/" and "a".
YUnicodeString SplitParent(const YUnicodeString& path, YUnicodeString& leaf);
YUnicodeString GetParentFolder(const YUnicodeString& path);

// The absolute form of a path (GetFullPathNameW: the current folder in front of a relative
// path, "." and ".." resolved on the text). False with the report reset to the system's
// error.
bool GetFullPath(const YUnicodeString& path, YUnicodeString& fullPath,
                 IReportMessageParams& report);
// The full path of an existing file or folder (GetLongPathNameW after GetFullPath). False
// with the report reset to the system's error (ERROR_FILE_NOT_FOUND or
// ERROR_PATH_NOT_FOUND for a path that does not exist).
bool GetLongPath(const YUnicodeString& path, YUnicodeString& longPath,
                 IReportMessageParams& report);

// Creates the folder and every missing folder above it, each with the descriptor (null:
// the default mode). An existing folder counts as success. False with the system's last
// error; an empty path fails with ERROR_PATH_NOT_FOUND.
bool CreateFolderRecursive(const YUnicodeString& path, YSecurityDescriptor* descriptor = nullptr);

// Puts the source file in the target's place in one step (the target's name never stands
// empty, and a failed move leaves the target as it was). False with the last error.
bool ReplaceFile(const YUnicodeString& source, const YUnicodeString& target);

// Deletes the file; false with the last error.
bool DeleteFilePath(const YUnicodeString& path);
