// The "FolderTree" block: what the connect dialog puts on the clipboard for Cut and Copy and
// into a drag's data object, naming one session or folder of the session tree.
//
// Layout (1048 bytes, little-endian, zero-filled):
//   0     4    the tree handle of the item in the dialog that made the block (never read:
//              a handle means nothing to another dialog, process or refill)
//   4     520  the item's path, UTF-16, terminated (259 characters at most)
//   524   520  the parent's path (clipboard) or the parent's name (drag), UTF-16,
//              terminated; not read
//   1044  1    1 to move (Cut, drag), 0 to copy
//   1045  3    zero
//
// A block read back comes from outside (another process may have placed it): its size must
// be exactly the block's, the path must end within its field and name a sound path of the
// session database; anything else is refused.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/strings.h"
#include "platform/controls/tree_view.h"
#include "platform/framework/clipboard_memory.h"
#include "platform/framework/data_object_wrapper.h"

struct FolderTreeBlock {
    std::uint32_t treeItem;
    char16_t path[260];
    char16_t parent[260];
    std::uint8_t move;
    std::uint8_t reserved[3];
};
static_assert(sizeof(FolderTreeBlock) == 1048);

// The longest path the block carries.
constexpr int kFolderTreeMaxPath = 259;

// The registered format "FolderTree" (0 when it cannot be registered).
platform::CLIPFORMAT FolderTreeFormat();

// A new block of global memory for the item; null when the path is empty or longer than
// the block carries, or the memory cannot be had. The caller owns the block.
platform::HGLOBAL MakeFolderTreeBlock(platform::HTREEITEM item, const YUnicodeString& path,
                                      const YUnicodeString& parent, bool move);

// What a block names.
struct FolderTreeSource {
    YUnicodeString path;
    bool move = false;
};

// The data object's block, checked as the file comment says; nothing when the object offers
// no block or the block is refused.
std::optional<FolderTreeSource> ReadFolderTreeBlock(const platform::OleDataObject& data);
