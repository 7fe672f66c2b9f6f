// Files that the host names for the host command channel ("send" and "receive"), opened
// only inside the session's download folder, and the final path that such checks compare
// (the file transfers check their download folder with it too).
//
// The host gives a bare file name: a name with a path part ('/' or '\'), "." or "..", or
// an empty one is refused (ERROR_INVALID_NAME). The opened file must lie inside the
// folder's final path, so a symbolic link that leads out of the folder, or to nothing, is
// refused (ERROR_ACCESS_DENIED). Writing replaces an existing entry by a new file created
// exclusively, which never follows a link.
#pragma once

#include <string>
#include <string_view>

#include "foundation/file.h"
#include "platform/types.h"

// The final path of an existing path (links resolved), or empty with the last error. A
// folder is opened as one (FILE_FLAG_BACKUP_SEMANTICS); any other path without data access
// (flags 0).
std::u16string FinalPathOf(const std::u16string& path, platform::DWORD flags);

// Opens the named file of the folder for reading (OPEN_EXISTING) or creates it for writing
// (replacing an existing file). ERROR_SUCCESS, or the error; the file is closed on failure.
platform::DWORD OpenInDownloadFolder(std::u16string_view folder, std::u16string_view name,
                                     bool forWriting, YFile& file);
