// SessionTreeTransfer: Cut, Copy and Paste of the connect dialog's sessions and folders, and
// the copy and move rules that a paste and a drop (session_tree_drag.h) share.
//
// Cut and Copy put a "FolderTree" block (folder_tree_block.h) for the one selected item on
// the clipboard; Cut marks the item dimmed. Paste reads the block back, finds the source by
// its path (never by the handle in the block, which may come from another dialog, another
// process or a tree since refilled) and copies or moves it onto the first selected item:
// into it when it is a folder, beside it otherwise, at the place the caller's placement
// record says. The rules:
// - a folder is never copied or moved into itself or into one of its subfolders;
// - a session or folder never replaces an entry of the same name: a copy into the folder it
//   is in takes the first free "name (n)", anywhere else a taken name is refused;
// - a move within the source's own folder only reorders it (nothing in the alphabetical
//   order), and an item moved onto its own place changes nothing;
// - a move copies first and removes the source only when the copy stood; a removal the
//   database refuses is reported and the source stays.
// Each refusal is a message box; the database and the tree are then as they were.
#pragma once

#include <functional>

#include "foundation/strings.h"
#include "linkdesk/connect/folder_tree_block.h"
#include "linkdesk/connect/session_tree.h"
#include "linkdesk/connect/tree_placement.h"

namespace platform {
class Wnd;
}

// A block's source as this tree knows it.
struct TransferSource {
    YUnicodeString path;
    bool folder = false;
    platform::HTREEITEM item = nullptr;  // null when the tree does not show it now
};

class SessionTreeTransfer {
public:
    // `dialog` owns the message boxes; `pasteReadyChanged` enables or disables Paste.
    SessionTreeTransfer(SessionTree& tree, TreePlacement& placement, platform::Wnd& dialog,
                        std::function<void(bool)> pasteReadyChanged);

    void Cut();
    void Copy();
    void Paste();
    bool IsPasteReady() const { return pasteReady_; }
    // The tree was refilled or rearranged: nothing cut or copied before can be pasted.
    void Forget();
    // An item goes from the tree (TVN_DELETEITEM).
    void OnItemDeleted(platform::HTREEITEM item);

    // The source a block names, or nothing (after a message) when it no longer exists.
    std::optional<TransferSource> ResolveSource(const FolderTreeSource& block);
    // The rules, with the placement record as prepared by the caller. Each answers whether
    // the database and the tree were changed.
    bool CopyItem(platform::HTREEITEM targetFolder, const TransferSource& source, bool makeUnique);
    bool CopyItemInto(const TransferSource& source, platform::HTREEITEM target);
    bool MoveItem(const TransferSource& source, platform::HTREEITEM target);
    bool ReorderItem(const TransferSource& source, platform::HTREEITEM folder);
    // Opens the target's folder and selects the item made last (the root when none).
    void SelectPastedItem(platform::HTREEITEM target);

private:
    // Puts a block for the single selected item on the clipboard; its item, or null.
    platform::HTREEITEM PutItemOnClipboard(bool move);
    void SetPasteReady(bool ready);
    void ClearCutMark();
    // The folder a target stands for: itself when it is a folder, else its folder.
    platform::HTREEITEM FolderOfTarget(platform::HTREEITEM target) const;
    // Inserts the item for a new entry of the folder at the placement; null when it failed.
    platform::HTREEITEM InsertEntryItem(platform::HTREEITEM folder, const YUnicodeString& path,
                                        bool isFolder);
    void Warn(const YUnicodeString& text) const;

    SessionTree& tree_;
    TreePlacement& placement_;
    platform::Wnd& dialog_;
    std::function<void(bool)> pasteReadyChanged_;
    bool pasteReady_ = false;
    platform::HTREEITEM cutItem_ = nullptr;
    YUnicodeString pastedPath_;  // the entry to select after a paste or a drop
};
