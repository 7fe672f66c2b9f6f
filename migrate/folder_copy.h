// The copy of a configuration folder: everything below the source into the destination.
//
// Links are copied as links and never followed, so a link to a folder cannot pull a tree
// from outside the source into the copy or loop. An item whose name is already taken in
// the destination is copied under the next free name "<name> (2)", "<name> (3)", ... and
// the rename is returned. Afterwards every file and folder below the destination is made
// writable by the user (links are left alone, so their targets are never touched).
#pragma once

#include <utility>
#include <vector>

#include "foundation/strings.h"

// Folder texts this long or longer are refused.
inline constexpr int kMaxCopyPath = 260;

struct FolderCopyResult {
    bool succeeded = false;
    // (source item, the destination path it was copied to) for each renamed item.
    std::vector<std::pair<YUnicodeString, YUnicodeString>> renamed;
};

FolderCopyResult CopyFolderContents(const YUnicodeString& source,
                                    const YUnicodeString& destination);
