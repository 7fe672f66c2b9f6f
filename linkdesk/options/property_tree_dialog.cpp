// The property-tree dialog: opening, page changes and their vetoes, pages shown and hidden,
// the page keys and the title's look.
#include "linkdesk/options/property_tree_dialog.h"

#include <algorithm>

#include "linkdesk/options/control_helpers.h"
#include "platform/controls/common_controls.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/dialog_controls.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"

using namespace platform;

namespace {

// Runs an options dialog whose pages hang in a tree control and shows the page of the selected
// item. The tree's selection drives it: a click, the page keys and HidePage all change the
// selected item, and the tree answers with OnSelectionChanging, where a page can refuse, and then
// OnSelectionChanged, which swaps the page windows and updates currentPage_. Each item carries its
// page's pointer, which leads from a notification back to the page. OnInitDialog creates the
// listed pages and their items; ShowPage and HidePage later put branches in or take them out, and
// a null tree item marks a page as hidden.
YPropertyTreePage* PageOfItem(HWND tree, HTREEITEM item) {
    if (item == nullptr) {
        return nullptr;
    }
    TVITEMW data{};
    data.mask = TVIF_PARAM | TVIF_HANDLE;
    data.hItem = item;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return reinterpret_cast<YPropertyTreePage*>(data.lParam);
}

// `from` matters only for relations that start at an item, such as TVGN_NEXT; TVGN_ROOT,
// TVGN_CARET and TVGN_LASTVISIBLE need none.
HTREEITEM TreeItem(HWND tree, WPARAM relation, HTREEITEM from = nullptr) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
}

// The tree sends both selection notifications before this returns, so currentPage_ already
// reflects the outcome. A null item clears the selection.
bool SelectTreeItem(HWND tree, HTREEITEM item) {
    return SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)) != FALSE;
}

// Whether `page` is `root` or one of its descendants.
bool IsInBranch(const YPropertyTreePage* root, const YPropertyTreePage* page) {
    if (root == page) {
        return true;
    }
    return std::any_of(root->GetChildPages().begin(), root->GetChildPages().end(),
                       [page](const YPropertyTreePage* child) { return IsInBranch(child, page); });
}

// Where a page goes back into the tree: its parent's item and the item of its nearest
// preceding sibling that is in the tree.
struct TreePlace {
    HTREEITEM parent = TVI_ROOT;
    HTREEITEM after = TVI_FIRST;
    YPropertyTreePage* parentPage = nullptr;
};

// Searches depth first and leaves `place` untouched when the page is in none of the lists.
bool FindPlace(const std::vector<YPropertyTreePage*>& list, YPropertyTreePage* parentPage,
               const YPropertyTreePage* page, TreePlace& place) {
    HTREEITEM after = TVI_FIRST;
    for (YPropertyTreePage* sibling : list) {
        if (sibling == page) {
            place.parent = parentPage != nullptr ? parentPage->GetTreeItem() : TVI_ROOT;
            place.after = after;
            place.parentPage = parentPage;
            return true;
        }
        // Hidden siblings are passed over. With A shown, B hidden and C wanted, C goes after A;
        // with no shown sibling before it, it goes first.
        if (sibling->GetTreeItem() != nullptr) {
            after = sibling->GetTreeItem();
        }
    }
    return std::any_of(list.begin(), list.end(), [&](YPropertyTreePage* sibling) {
        return FindPlace(sibling->GetChildPages(), sibling, page, place);
    });
}

// `place` holds the indexes from the top-level list down to the current page, and each level takes
// its own off again. The second child of the first top-level page gets {0, 1}.
void NamePages(const std::vector<YPropertyTreePage*>& list, std::vector<int>& place) {
    for (std::size_t index = 0; index < list.size(); ++index) {
        place.push_back(static_cast<int>(index));
        list[index]->SetIdentity({list[index]->GetTemplateId(), place});
        NamePages(list[index]->GetChildPages(), place);
        place.pop_back();
    }
}

// The tree's id is the dialog's choice: its notifications are taken from any id and checked.
constexpr UINT kAnyId = 0xFFFFFFFF;

// IsWindowVisible also looks at the parents, so a control on a hidden page does not count.
bool IsTabStopNow(HWND control) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
    return (style & WS_TABSTOP) != 0 && IsWindowVisible(control) && IsWindowEnabled(control);
}

}  // namespace

const MessageMap* YPropertyTreeDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapNotifyRange<&YPropertyTreeDialog::OnSelectionChanging>(TVN_SELCHANGINGW, 0, kAnyId),
        MapNotifyRange<&YPropertyTreeDialog::OnSelectionChanged>(TVN_SELCHANGEDW, 0, kAnyId),
        MapNotifyRange<&YPropertyTreeDialog::OnItemExpanding>(TVN_ITEMEXPANDINGW, 0, kAnyId),
        MapMessage<&YPropertyTreeDialog::OnNextControl>(WM_NEXTDLGCTL),
    };
    static const MessageMap map = MessageMap::Of<Dialog>(entries);
    return &map;
}

YPropertyTreeDialog::YPropertyTreeDialog(std::u16string caption, const YPropertyTreeDialogIds& ids,
                                         YPropertyTreePage* currentPage,
                                         YPropertyPageStateMap* stateMap, Wnd* parent)
    : Dialog(ids.templateId, parent),
      caption_(std::move(caption)),
      ids_(ids),
      currentPage_(currentPage),
      stateMap_(stateMap) {
    // Registers the tree control's window class, which must exist before the template that uses it
    // is created.
    InitCommonControls();
}

YPropertyTreeDialog::~YPropertyTreeDialog() {
    // Both handles are still null when the dialog was never opened, since MakeTitleFont runs from
    // OnInitDialog.
    if (titleFont_ != nullptr) {
        DeleteObject(titleFont_);
    }
    if (titleBrush_ != nullptr) {
        DeleteObject(titleBrush_);
    }
}

void YPropertyTreeDialog::AddPage(YPropertyTreePage* page) {
    pages_.push_back(page);
}

void YPropertyTreeDialog::RemovePage(YPropertyTreePage* page) {
    const auto found = std::find(pages_.begin(), pages_.end(), page);
    if (found != pages_.end()) {
        pages_.erase(found);
    }
}

bool YPropertyTreeDialog::CanLeaveCurrentPage() {
    // This is more than a query: it is the same OnKillActive call that a page change makes, with
    // whatever the page does on being left.
    return currentPage_ != nullptr && currentPage_->OnKillActive();
}

bool YPropertyTreeDialog::OnInitDialog() {
    Dialog::OnInitDialog();
    SetWindowText(caption_);
    // Only the frame's top left corner is used; the pages keep their own size.
    const RECT frame = WindowRectInParent(GetDlgItem(ids_.frameId));
    pageOrigin_ = POINT{frame.left, frame.top};
    MakeTitleFont();

    // Names come first, so that each page has its identity by the time it is created and inserted.
    NameAllPages();
    const HWND tree = GetTree();
    for (YPropertyTreePage* page : pages_) {
        page->Create(this);
        page->InsertIntoTree(tree, TVI_ROOT, TVI_LAST, this);
    }
    // An item may have become selected while the branches went in; the first one is taken only
    // when none did or when the caller asked for it.
    if (TreeItem(tree, TVGN_CARET) == nullptr || selectFirstPage_) {
        SelectTreeItem(tree, TreeItem(tree, TVGN_ROOT));
    }
    // Posted so that the focus moves once initialization is over; returning false keeps the dialog
    // manager from setting the focus itself.
    PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tree), TRUE);
    return false;
}

void YPropertyTreeDialog::NameAllPages() {
    std::vector<int> place;
    NamePages(pages_, place);
}

void YPropertyTreeDialog::MakeTitleFont() {
    HGDIOBJ dialogFont =
        reinterpret_cast<HGDIOBJ>(SendMessageW(GetDlgItem(ids_.titleId), WM_GETFONT, 0, 0));
    // A control that uses the system font answers WM_GETFONT with null.
    if (dialogFont == nullptr) {
        dialogFont = GetStockObject(DEFAULT_GUI_FONT);
    }
    LOGFONTW bold{};
    if (GetFontRequest(static_cast<HFONT>(dialogFont), &bold)) {
        bold.lfWeight = 700;
        titleFont_ = CreateFontIndirectW(&bold);
        SendMessageW(GetDlgItem(ids_.titleId), WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_),
                     FALSE);
    }
    // The same colour as the text background set in OnWndMsg, so that the title shows as one even
    // bar.
    titleBrush_ = CreateSolidBrush(GetSysColor(COLOR_INACTIVECAPTION));
}

bool YPropertyTreeDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // For this message lParam is the control and wParam its device context. The brush returned in
    // the result stays the dialog's to delete.
    if (message != WM_CTLCOLORSTATIC ||
        reinterpret_cast<HWND>(lParam) != GetDlgItem(ids_.titleId)) {
        return Dialog::OnWndMsg(message, wParam, lParam, result);
    }
    const auto dc = reinterpret_cast<HDC>(wParam);
    SetBkColor(dc, GetSysColor(COLOR_INACTIVECAPTION));
    SetTextColor(dc, GetSysColor(COLOR_INACTIVECAPTIONTEXT));
    if (titleFont_ != nullptr) {
        SelectObject(dc, titleFont_);
    }
    *result = reinterpret_cast<LRESULT>(titleBrush_);
    return true;
}

LRESULT YPropertyTreeDialog::OnNextControl(WPARAM wParam, LPARAM lParam) {
    const auto control = reinterpret_cast<HWND>(wParam);
    // Handles only the form that names a control; a request for the next or previous one is
    // ignored. IsWindow is needed because the message is posted and the control may be gone when
    // it arrives.
    if (lParam != 0 && control != nullptr && IsWindow(control)) {
        GotoDlgCtrl(control);
    }
    return 0;
}

void YPropertyTreeDialog::OnSelectionChanging(NMHDR* header, LRESULT* result) {
    if (header->idFrom != ids_.treeId) {
        return;
    }
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
    YPropertyTreePage* target = PageOfItem(GetTree(), change->itemNew.hItem);
    bool stay = false;
    // A forced switch spares only the current page. The target is still asked and can refuse,
    // which is why HidePage may have to try several pages.
    if (!forcedSwitch_ && currentPage_ != nullptr) {
        stay = !currentPage_->OnKillActive();
    }
    // The target is asked even when the current page refused (its controls load while it
    // stays hidden).
    if (target != nullptr && !target->OnSetActive()) {
        stay = true;
    }
    // The window with the focus is noted now, but the move is posted, so it takes effect after the
    // tree has finished handling the input. A result of 1 makes the tree keep its selection.
    if (stay) {
        PostMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetFocus()), TRUE);
    }
    *result = stay ? 1 : 0;
}

void YPropertyTreeDialog::OnSelectionChanged(NMHDR* header, LRESULT* /*result*/) {
    if (header->idFrom != ids_.treeId) {
        return;
    }
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
    YPropertyTreePage* page = PageOfItem(GetTree(), change->itemNew.hItem);
    // The page given to the constructor may have no window yet.
    if (currentPage_ != nullptr && currentPage_->GetSafeHwnd() != nullptr) {
        ShowWindow(currentPage_->GetSafeHwnd(), SW_HIDE);
    }
    if (page == nullptr) {
        // The selection went away (a hidden branch that no other page would replace).
        if (currentPage_ != nullptr) {
            currentPage_->SetSelected(false);
        }
        currentPage_ = nullptr;
        return;
    }
    const HWND title = GetDlgItem(ids_.titleId);
    SetWindowTextW(title, (u"  " + PageTitle(page->GetPageCaption())).c_str());
    InvalidateRect(title, nullptr, TRUE);
    // The page takes the frame's place, in the tab order too.
    const HWND pageWindow = page->GetSafeHwnd();
    SetWindowPos(pageWindow, GetDlgItem(ids_.frameId), pageOrigin_.x, pageOrigin_.y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE);
    EnableWindow(pageWindow, TRUE);
    ShowWindow(pageWindow, SW_SHOW);
    // The old page is cleared before the new one is set, so the flag ends up true even when both
    // are the same page, as can happen on the first selection.
    if (currentPage_ != nullptr) {
        currentPage_->SetSelected(false);
    }
    page->SetSelected(true);
    // Set before OnPageShown, so that GetCurrentPage already gives the new page there.
    currentPage_ = page;
    page->OnPageShown();
}

void YPropertyTreeDialog::OnItemExpanding(NMHDR* header, LRESULT* result) {
    if (header->idFrom != ids_.treeId) {
        return;
    }
    const auto* change = reinterpret_cast<const NMTREEVIEWW*>(header);
    if (YPropertyTreePage* page = PageOfItem(GetTree(), change->itemNew.hItem)) {
        // Kept in the page because the tree item does not outlive hiding; ShowPage reads a
        // parent's flag to open its branch again.
        page->SetExpanded((change->action & TVE_EXPAND) != 0);
    }
    *result = 0;
}

void YPropertyTreeDialog::OnOK() {
    if (CanLeaveCurrentPage()) {
        EndDialog(IDOK);
    }
}

void YPropertyTreeDialog::ShowPage(YPropertyTreePage* page) {
    if (page == nullptr || page->GetTreeItem() != nullptr) {
        return;
    }
    TreePlace place;
    if (!FindPlace(pages_, nullptr, page, place)) {
        return;  // not a page of this dialog
    }
    // Pages may have been added or removed since the last naming, which shifts the indexes.
    NameAllPages();
    // Cleared before the insertion, so that the returning page does not claim the selection.
    if (selectFirstPage_ || updatingPages_) {
        page->SetSelected(false);
    }
    const HWND tree = GetTree();
    // A page added after the dialog opened (a plug-in's) is made with its children first.
    Wnd* creationParent = nullptr;
    // The creation parent stays null for a page that has its window, which is put back without
    // being made again.
    if (page->GetSafeHwnd() == nullptr) {
        page->Create(this);
        creationParent = this;
    }
    page->InsertIntoTree(tree, place.parent, place.after, creationParent);
    // Must follow the insertion, as an item without children cannot be expanded.
    if (place.parentPage != nullptr && place.parentPage->IsExpanded()) {
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(place.parent));
    }
}

void YPropertyTreeDialog::HidePage(YPropertyTreePage* page) {
    if (page == nullptr) {
        return;
    }
    const HWND tree = GetTree();
    // The switch away from a page being hidden asks nothing of that page; it stays in force
    // while the branch goes, so that no step of the deletion asks it either.
    forcedSwitch_ = true;
    // The selection is moved away before the deletion; otherwise the tree would pick a replacement
    // for the deleted item itself.
    if (currentPage_ != nullptr && IsInBranch(page, currentPage_)) {
        bool moved = false;
        for (HTREEITEM root = TreeItem(tree, TVGN_ROOT); root != nullptr && !moved;
             root = TreeItem(tree, TVGN_NEXT, root)) {
            YPropertyTreePage* candidate = PageOfItem(tree, root);
            // Only top-level pages outside the branch are tried, and a try counts only once
            // currentPage_ has really changed. With A being hidden, B refusing and C accepting, C
            // is shown.
            moved = candidate != nullptr && !IsInBranch(page, candidate) &&
                    SelectTreeItem(tree, root) && currentPage_ == candidate;
        }
        if (!moved) {
            SelectTreeItem(tree, nullptr);  // no page left to show
        }
    }
    page->RemoveFromTree(tree);
    forcedSwitch_ = false;
}

bool YPropertyTreeDialog::PreTranslateMessage(MSG* message) {
    // Tested before the plain Tab below, because Ctrl+Tab arrives as a VK_TAB key press too.
    if (IsPageSwitchKey(*message)) {
        const auto key = static_cast<int>(message->wParam);
        // VK_PRIOR is Page Up; the 0x8000 bit of GetKeyState says that the key is down.
        const bool backwards =
            key == VK_PRIOR || (key == VK_TAB && (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        CyclePages(backwards);
        return true;
    }
    if (message->message == WM_KEYDOWN && message->wParam == static_cast<WPARAM>(VK_TAB)) {
        const HWND focus = GetFocus();
        // When the focus is outside this dialog, the key is left to the base class.
        if (focus == hwnd_ || IsChild(hwnd_, focus)) {
            MoveTabFocus((GetKeyState(VK_SHIFT) & 0x8000) != 0);
            return true;
        }
    }
    return Dialog::PreTranslateMessage(message);
}

void YPropertyTreeDialog::CyclePages(bool backwards) {
    if (currentPage_ == nullptr || currentPage_->GetTreeItem() == nullptr) {
        return;
    }
    const HWND tree = GetTree();
    const HTREEITEM from = currentPage_->GetTreeItem();
    // Visible means that no parent is collapsed, so pages in closed branches are skipped, while
    // items scrolled out of view count.
    HTREEITEM to = TreeItem(tree, backwards ? TVGN_PREVIOUSVISIBLE : TVGN_NEXTVISIBLE, from);
    if (to == nullptr) {
        to = TreeItem(tree, backwards ? TVGN_LASTVISIBLE : TVGN_ROOT);
    }
    // With a single visible item the wrap leads back to it, and there is nothing to select.
    if (to != nullptr && to != from) {
        SelectTreeItem(tree, to);
    }
}

void YPropertyTreeDialog::MoveTabFocus(bool backwards) {
    // The dialog's tab stops in their order, with the shown page's in the page's place.
    std::vector<HWND> stops;
    const HWND pageWindow = currentPage_ != nullptr ? currentPage_->GetSafeHwnd() : nullptr;
    for (HWND item : ChildWindows(hwnd_)) {
        // The page window is replaced by its own controls. A hidden one falls to the branch below,
        // where IsTabStopNow drops it.
        if (item == pageWindow && IsWindowVisible(item)) {
            for (HWND control : ChildWindows(item)) {
                if (IsTabStopNow(control)) {
                    stops.push_back(control);
                }
            }
        } else if (IsTabStopNow(item)) {
            stops.push_back(item);
        }
    }
    if (stops.empty()) {
        return;
    }
    const HWND focus = GetFocus();
    // The list's size stands for a focus on none of the stops; Tab then starts at the first and
    // Shift+Tab at the last.
    std::size_t at = stops.size();
    for (std::size_t index = 0; index < stops.size(); ++index) {
        // IsChild covers controls made of several windows, such as a combo box whose inner edit
        // field has the focus.
        if (stops[index] == focus || IsChild(stops[index], focus)) {
            at = index;
        }
    }
    std::size_t next = 0;
    if (at == stops.size()) {
        next = backwards ? stops.size() - 1 : 0;
    } else {
        // Adding the size before taking 1 away keeps the unsigned value from wrapping below zero.
        // With five stops, back from 0 gives (0 + 5 - 1) % 5 = 4, and forward from 4 gives 0.
        next = backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
    }
    GotoDlgCtrl(stops[next]);
}
