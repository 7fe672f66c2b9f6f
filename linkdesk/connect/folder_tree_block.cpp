// Making and reading the "FolderTree" block (see folder_tree_block.h).
#include "linkdesk/connect/folder_tree_block.h"

#include <algorithm>
#include <cstring>

#include "linkdesk/config/session_database.h"
#include "platform/framework/clipboard.h"

using namespace platform;

namespace {

// Copies at most the field's room less its terminator; false when the text does not fit.
bool FillField(char16_t (&field)[260], const YUnicodeString& text) {
    if (text.GetLength() > kFolderTreeMaxPath) {
        return false;
    }
    std::copy_n(static_cast<const char16_t*>(text), text.GetLength(), field);
    return true;
}

}  // namespace

CLIPFORMAT FolderTreeFormat() {
    static const CLIPFORMAT format =
        static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"FolderTree"));
    return format;
}

HGLOBAL MakeFolderTreeBlock(HTREEITEM item, const YUnicodeString& path,
                            const YUnicodeString& parent, bool move) {
    FolderTreeBlock block{};
    block.treeItem = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(item));
    // A path cut short would name another item: such a block is not made at all. A parent
    // too long is only cut, since nobody reads it.
    if (path.IsEmpty() || !FillField(block.path, path)) {
        return nullptr;
    }
    FillField(block.parent, parent.Left(std::min(parent.GetLength(), kFolderTreeMaxPath)));
    block.move = move ? 1 : 0;
    return GlobalFromBytes(&block, sizeof(block));
}

std::optional<FolderTreeSource> ReadFolderTreeBlock(const OleDataObject& data) {
    const CLIPFORMAT format = FolderTreeFormat();
    STGMEDIUM medium{};
    if (format == 0 || !data.GetData(format, &medium)) {
        return std::nullopt;
    }
    std::optional<FolderTreeSource> source;
    FolderTreeBlock block{};
    bool whole = false;
    if (GlobalSize(medium.hGlobal) == sizeof(block)) {
        if (const void* bytes = GlobalLock(medium.hGlobal)) {
            std::memcpy(&block, bytes, sizeof(block));
            GlobalUnlock(medium.hGlobal);
            whole = true;
        }
    }
    ReleaseStgMedium(&medium);
    if (!whole) {
        return std::nullopt;
    }
    const auto* end = std::find(std::begin(block.path), std::end(block.path), u'\0');
    if (end == std::end(block.path)) {
        return std::nullopt;
    }
    const YUnicodeString path(block.path, static_cast<int>(end - block.path));
    if (block.move > 1 || !SessionDatabase::CheckPath(path, false, nullptr)) {
        return std::nullopt;
    }
    source = FolderTreeSource{path, block.move == 1};
    return source;
}
