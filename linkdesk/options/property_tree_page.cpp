// A page of a property-tree dialog: its window, its tree item and its remembered state.
#include "linkdesk/options/property_tree_page.h"

#include "linkdesk/options/property_tree_dialog.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"

using namespace platform;

// Keeps a page's window, its tree item and its remembered flags in step. InsertIntoTree reads the
// flags through LoadState, makes the item and then does the same for the children; RemoveFromTree
// reads the expansion back from the tree before it deletes the item. LoadState and SaveState reach
// the state map through the window's parent, so both do nothing until the page has a window inside
// a tree dialog. Two free functions split one caption into tree text and title.
YPropertyPageState* YPropertyPageStateMap::Find(const YPropertyPageIdentity& page) {
    const auto found = states_.find(page);
    return found != states_.end() ? &found->second : nullptr;
}

// Replaces the state of a page that already has one. The reference stays good while other pages
// are added, since map nodes do not move; Clear ends it.
YPropertyPageState& YPropertyPageStateMap::Add(const YPropertyPageIdentity& page,
                                               const YPropertyPageState& state) {
    return states_.insert_or_assign(page, state).first->second;
}

std::u16string PageTreeText(const std::u16string& caption) {
    return caption.substr(0, caption.find(u'\n'));
}

// Only the first line feed splits: "A\nB\nC" gives the tree text "A" and the title "B\nC".
std::u16string PageTitle(const std::u16string& caption) {
    const std::size_t lineFeed = caption.find(u'\n');
    return lineFeed == std::u16string::npos ? caption : caption.substr(lineFeed + 1);
}

bool IsPageSwitchKey(const MSG& message) {
    // The high bit of GetKeyState says the key is down; the low bit is only its toggle state,
    // hence the mask.
    if (message.message != WM_KEYDOWN || (GetKeyState(VK_CONTROL) & 0x8000) == 0) {
        return false;
    }
    const auto key = static_cast<int>(message.wParam);
    return key == VK_TAB || key == VK_PRIOR || key == VK_NEXT;
}

YPropertyTreePage::YPropertyTreePage(UINT templateId) : Dialog(templateId, nullptr) {}

bool YPropertyTreePage::OnSetActive() {
    return UpdateData(false);
}

bool YPropertyTreePage::OnKillActive() {
    return UpdateData(true);
}

bool YPropertyTreePage::Create(Wnd* parent) {
    return Dialog::Create(GetTemplateId(), parent);
}

bool YPropertyTreePage::OnInitDialog() {
    Dialog::OnInitDialog();
    // The template's caption bar only carries the caption; the page shows none, and is as
    // large as its template's client area, which the dialog's page frame is made for.
    RECT client{};
    // Measured before the caption goes, because the client area would then grow by the caption's
    // height.
    GetClientRect(hwnd_, &client);
    const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
    SetWindowLongPtrW(hwnd_, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_CAPTION));
    // SWP_FRAMECHANGED makes the window recompute its frame after the style change. The client's
    // right and bottom serve as width and height since its left and top are 0.
    SetWindowPos(hwnd_, nullptr, 0, 0, client.right, client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

bool YPropertyTreePage::PreTranslateMessage(MSG* message) {
    if (IsPageSwitchKey(*message) ||
        (message->message == WM_KEYDOWN && message->wParam == static_cast<WPARAM>(VK_TAB))) {
        return false;  // the dialog's
    }
    return Dialog::PreTranslateMessage(message);
}

std::u16string YPropertyTreePage::GetPageCaption() const {
    return !treeTextOverride_.empty() ? treeTextOverride_ : GetWindowText();
}

IPropertyTreeDialog* YPropertyTreePage::GetParentTreeDialog() const {
    if (hwnd_ == nullptr) {
        return nullptr;
    }
    // The cast also gives null when the parent is some other kind of window.
    return dynamic_cast<IPropertyTreeDialog*>(Wnd::FromHandle(::platform::GetParent(hwnd_)));
}

void YPropertyTreePage::InsertIntoTree(HWND tree, HTREEITEM parent, HTREEITEM after,
                                       Wnd* creationParent) {
    // Comes first because the flags it loads decide the expanding and selecting below.
    LoadState();
    std::u16string text = PageTreeText(GetPageCaption());
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = text.data();
    // Ties the item back to its page, so the page must outlive the item.
    insert.item.lParam = reinterpret_cast<LPARAM>(this);
    item_ = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    for (YPropertyTreePage* child : children_) {
        // The child's window has to exist before the child is inserted, as its LoadState finds the
        // dialog through that window.
        if (creationParent != nullptr) {
            child->Create(creationParent);
        }
        child->InsertIntoTree(tree, item_, TVI_LAST, creationParent);
    }
    // Done after the children are in, since an item without children cannot expand.
    if (expanded_) {
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item_));
    }
    if (selected_) {
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item_));
    }
    InvalidateRect(tree, nullptr, TRUE);
    UpdateWindow(tree);
}

bool YPropertyTreePage::RemoveFromTree(HWND tree) {
    if (item_ == nullptr) {
        return false;
    }
    expanded_ =
        (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item_), TVIS_EXPANDED) &
         TVIS_EXPANDED) != 0;
    // Children go first, while their handles are still valid: deleting the parent item deletes its
    // whole subtree and would leave each child's item_ dangling.
    for (YPropertyTreePage* child : children_) {
        child->RemoveFromTree(tree);
    }
    if (selected_) {
        TVITEMW state{};
        state.mask = TVIF_STATE | TVIF_HANDLE;
        state.hItem = item_;
        state.stateMask = TVIS_SELECTED;
        SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&state));
    }
    const bool deleted =
        SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item_)) != FALSE;
    item_ = nullptr;
    selected_ = false;
    return deleted;
}

void YPropertyTreePage::LoadState() {
    IPropertyTreeDialog* dialog = GetParentTreeDialog();
    YPropertyPageStateMap* map = dialog != nullptr ? dialog->GetPageStateMap() : nullptr;
    if (map == nullptr) {
        return;
    }
    if (const YPropertyPageState* state = map->Find(identity_)) {
        expanded_ = state->IsExpanded();
        selected_ = state->IsSelected();
    } else {
        // A first showing records the current flags, so SaveState later finds an entry to update;
        // it never adds one itself.
        map->Add(identity_, YPropertyPageState(expanded_, selected_));
    }
}

void YPropertyTreePage::SaveState() {
    IPropertyTreeDialog* dialog = GetParentTreeDialog();
    YPropertyPageStateMap* map = dialog != nullptr ? dialog->GetPageStateMap() : nullptr;
    if (map == nullptr) {
        return;
    }
    if (YPropertyPageState* state = map->Find(identity_)) {
        state->SetExpanded(expanded_);
        state->SetSelected(selected_);
    }
}

void YPropertyTreePage::SetSelected(bool selected) {
    selected_ = selected;
    SaveState();
}

void YPropertyTreePage::SetExpanded(bool expanded) {
    expanded_ = expanded;
    SaveState();
}
