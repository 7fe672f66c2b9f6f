// Deleting and copying whole folder trees, as the configuration folder's logic needs them
// (removing a session folder with everything below it, moving a configuration into the
// program's folder). Paths are native POSIX paths.
#pragma once

#include "foundation/strings.h"

// Deletes everything in the folder and then the folder itself. Entries are deleted one by
// one (files and links with DeleteFilePath, folders by recursion; a link to a folder is
// removed itself and never followed); the first failure stops the walk and returns false
// with the last error. A folder that cannot be enumerated is only removed, so a missing
// folder fails with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND. Each folder's names are
// taken before its entries are visited, so no level of the walk holds a descriptor open
// and a tree of any depth is deleted (the same holds for copying).
bool DeleteFolderTree(const YUnicodeString& path);

// What a copy does with a file that already exists in the target: fail the copy, or keep
// the target's file and go on.
enum class ExistingFiles { Fail, Keep };

// Copies the source tree into the target, creating the target with all missing parents.
// Each file is copied with its access list and never overwrites: a file that already
// exists in the target fails the copy (ERROR_FILE_EXISTS), or with ExistingFiles::Keep is
// left as it is. The first failure returns false with the last error; a source that cannot
// be enumerated counts as empty.
bool CopyFolderTree(const YUnicodeString& source, const YUnicodeString& target,
                    ExistingFiles existing = ExistingFiles::Fail);
