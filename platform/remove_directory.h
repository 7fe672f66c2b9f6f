// RemoveDirectoryW: removes an empty folder.
//
// Errors as the platform gives them: a path that does not exist gives ERROR_FILE_NOT_FOUND
// (ERROR_PATH_NOT_FOUND when its folder is missing too), a path that names a file or a
// link ERROR_DIRECTORY (a link is never followed), a folder with entries
// ERROR_DIR_NOT_EMPTY; others through the errno mapping.
#pragma once

#include "platform/types.h"

namespace platform {

BOOL RemoveDirectoryW(const char16_t* path);

}  // namespace platform
