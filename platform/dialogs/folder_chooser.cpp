// The folder picker.
#include "platform/dialogs/folder_chooser.h"

#include "platform/controls/common_controls.h"
#include "platform/dialogs/dialog_placement.h"
#include "platform/dialogs/folder_listing.h"
#include "platform/framework/dialog_controls.h"
#include "platform/framework/window_centring.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace platform::dialogs {

// Shows the file system as a tree whose levels are read on demand. Each item's lParam is an index
// into paths_ and filled_, which grow together and never shrink, so an index stays valid as long
// as the dialog object. Fill adds an item's sub-folders through AddFolder, called either by
// OnExpanding when the user opens the item or by OnInitDialog on the way down to the start folder.
// OnOK turns the selected item back into a path, which BrowseForFolderInteractively hands to its
// caller.
const MessageMap* FolderChooser::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapNotify<&FolderChooser::OnExpanding>(TVN_ITEMEXPANDINGW, kTreeId),
    };
    static const MessageMap map = MessageMap::Of<StandardDialog>(entries);
    return &map;
}

FolderChooser::FolderChooser(HWND owner, const std::u16string& prompt, std::u16string start)
    : StandardDialog(u"Browse for Folder", 200, 200), start_(std::move(start)) {
    SetOwnerWindow(owner);
    layout_.Label(prompt, Place{7, 7, 186, 24}, kPromptId);
    // TVS_SHOWSELALWAYS keeps the selected folder marked while the keyboard is on a button.
    layout_.Add(WC_TREEVIEW, u"", kTreeId,
                TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS |
                    TVS_DISABLEDRAGDROP | WS_TABSTOP,
                Place{7, 34, 186, 138}, WS_EX_CLIENTEDGE);
    layout_.Button(u"OK", IDOK, Place{86, 179, 50, 14}, true);
    layout_.Button(u"Cancel", IDCANCEL, Place{143, 179, 50, 14});
}

// Both vectors are extended before the insertion, so the new index is the size minus one: the root
// gets 0 and the next folder 1. The result is null when the tree refuses the item.
HTREEITEM FolderChooser::AddFolder(HTREEITEM parent, const std::u16string& path,
                                   const std::u16string& name) {
    paths_.push_back(path);
    filled_.push_back(false);
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    // pszText is a non-const pointer, so it needs a writable copy that lasts until the message
    // returns.
    std::u16string text = name;
    insert.item.pszText = text.data();
    // Claims children before the folder has been read, so that the tree offers a button to open
    // it. Fill takes the claim back if there are none.
    insert.item.cChildren = 1;
    insert.item.lParam = static_cast<LPARAM>(paths_.size() - 1);
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(GetDlgItem(kTreeId), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

void FolderChooser::Fill(HTREEITEM item) {
    TVITEMW data{};
    data.mask = TVIF_PARAM | TVIF_HANDLE;
    data.hItem = item;
    SendMessageW(GetDlgItem(kTreeId), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    const auto index = static_cast<std::size_t>(data.lParam);
    // An item that was filled before is left alone; reopening it would otherwise add its
    // sub-folders twice.
    if (index >= paths_.size() || filled_[index]) {
        return;
    }
    filled_[index] = true;
    // This must be a copy: AddFolder appends to paths_, which can reallocate and invalidate a
    // reference into it.
    const std::u16string folder = paths_[index];
    bool any = false;
    // With an empty pattern list ListFolder returns folders and no files.
    for (const FolderEntry& entry : ListFolder(folder, {})) {
        AddFolder(item, JoinPath(folder, entry.name), entry.name);
        any = true;
    }
    // A folder that cannot be read also ends up here, since ListFolder gives an empty list for it.
    if (!any) {
        data.mask = TVIF_CHILDREN | TVIF_HANDLE;
        data.cChildren = 0;
        SendMessageW(GetDlgItem(kTreeId), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    }
}

// The notification arrives before the item opens, so the children are in place when the tree draws
// them. Collapsing needs no work, and the FALSE result lets the change go ahead.
void FolderChooser::OnExpanding(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<NMTREEVIEWW*>(header);
    if ((change->action & TVE_EXPAND) != 0) {
        Fill(change->itemNew.hItem);
    }
    *result = FALSE;
}

bool FolderChooser::OnInitDialog() {
    StandardDialog::OnInitDialog();
    const HWND tree = GetDlgItem(kTreeId);
    HTREEITEM item = AddFolder(TVI_ROOT, u"/", u"/");
    // Down to the start folder, each step opened.
    const std::u16string start = IsFolder(start_) ? ResolvePath(u"/", start_) : HomeFolder();
    // For "/srv/data" the chain is "/", "/srv", "/srv/data". The root item already stands for the
    // first entry, so the walk starts at step 1.
    const std::vector<std::u16string> chain = FolderChain(start);
    for (std::size_t step = 1; step < chain.size() && item != nullptr; ++step) {
        // The children must exist before the search below. If the expansion also triggers
        // OnExpanding, the second Fill does nothing.
        Fill(item);
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        HTREEITEM child = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
        HTREEITEM found = nullptr;
        for (; child != nullptr && found == nullptr;
             child = reinterpret_cast<HTREEITEM>(
                 SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child)))) {
            TVITEMW data{};
            data.mask = TVIF_PARAM | TVIF_HANDLE;
            data.hItem = child;
            SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
            // Whole paths can be compared as text because both sides have single slashes and no
            // trailing one.
            if (paths_[static_cast<std::size_t>(data.lParam)] == chain[step]) {
                found = child;
            }
        }
        // A step without a matching item, such as a folder whose name starts with a dot, makes
        // this null. The walk then stops and nothing is selected below.
        item = found;
    }
    if (item != nullptr) {
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
        SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    }
    CenterWindow(hwnd_);
    GotoDlgCtrl(tree);
    return false;
}

// Without a selected item the dialog stays open and chosen_ is untouched.
void FolderChooser::OnOK() {
    const HWND tree = GetDlgItem(kTreeId);
    TVITEMW data{};
    data.mask = TVIF_PARAM | TVIF_HANDLE;
    data.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (data.hItem == nullptr ||
        SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)) == 0) {
        return;
    }
    chosen_ = paths_[static_cast<std::size_t>(data.lParam)];
    EndDialog(IDOK);
}

// The path is both the start folder and the result, and it keeps its value when the user cancels.
bool BrowseForFolderInteractively(HWND owner, const std::u16string& prompt, std::u16string& path) {
    FolderChooser chooser(owner, prompt, path);
    if (chooser.DoModal() != IDOK) {
        return false;
    }
    path = chooser.Chosen();
    return true;
}

}  // namespace platform::dialogs
