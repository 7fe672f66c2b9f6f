// The pop-up windows of the command bars: one per open popup, one for a dropped list and one
// for the tooltip, placed over the screen where the layout put them, painting themselves
// and passing their mouse messages on in the owner's client coordinates.
#include <algorithm>
#include <functional>

#include "platform/commandbars/command_bars.h"
#include "platform/window/window.h"

namespace platform {
namespace {

// Keeps a set of small screen windows in step with the state of the bars. SyncPopupWindows lists
// what should show from open_, the dropped list and tooltip_, pairs that list with popupWindows_
// by kind and level, then creates, moves, repaints or destroys windows until both agree. A window
// holds its CommandBars pointer in GWLP_USERDATA; PopupProcedure works through it, and clearing it
// before DestroyWindow cuts the window off from the object. Mouse messages run from PopupProcedure
// to OnPopupMouse and HandleMouse and end in another sync, so a click shows its effect at once.
constexpr char16_t kPopupClassName[] = u"CommandBarsPopup";

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool RegisterPopupClass(WNDPROC procedure) {
    // The static is set by the first call only: later calls get the same answer, a failure
    // included, and their procedure argument is not looked at.
    static const bool registered = [procedure] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = kPopupClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

}  // namespace

void CommandBars::ReportMenuSelection() {
    const std::size_t depth = ValidOpenDepth();
    const CommandBarControl* item = nullptr;
    // The deepest level with a selection wins. With item 2 selected in level 0 and nothing (-1) in
    // level 1, the loop passes level 1 and reports item 2 of level 0.
    for (std::size_t level = depth; level > 0 && item == nullptr; --level) {
        const PopupLevel& open = open_[level - 1];
        item = open.selected >= 0 ? open.bar->GetAt(open.selected) : nullptr;
    }
    const bool open = depth > 0;
    if (open == menuReported_ && item == reportedItem_) {
        return;
    }
    // Stored before the send, because SendMessageW runs the owner's handler at once; if that leads
    // back here with the same selection, the test above ends it instead of reporting again.
    menuReported_ = open;
    reportedItem_ = item;
    if (!open) {
        // Flags of 0xFFFF with a null handle are how WM_MENUSELECT says that the menu has closed.
        SendMessageW(owner_, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        return;
    }
    // An item that opens a popup of its own reports id 0, as does no item at all; lParam carries
    // the control's pointer, which still tells the two apart.
    const UINT id = item != nullptr && item->GetCommandBar() == nullptr ? item->id : 0;
    SendMessageW(owner_, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(id), 0),
                 reinterpret_cast<LPARAM>(const_cast<CommandBarControl*>(item)));
}

void CommandBars::SyncPopupWindows() {
    // The two reported fields belong in this test: after the last popup closes they are still set,
    // and leaving early then would keep the closing message from the owner.
    if (open_.empty() && !menuReported_ && reportedItem_ == nullptr && !listDropped_ &&
        tooltip_.empty() && popupWindows_.empty()) {
        return;  // nothing shows nor should, as for most messages of the pump, which pass here
    }
    if (owner_ == nullptr || !IsWindow(owner_) || !RegisterPopupClass(&PopupProcedure)) {
        return;
    }
    ReportMenuSelection();
    // What should show now.
    std::vector<PopupWindow> wanted;
    // Taken after the report above, since the owner's handler may have changed the open menus.
    const std::size_t depth = ValidOpenDepth();
    for (std::size_t level = 0; level < depth; ++level) {
        // The last field is the look, which is compared to decide on a repaint. Adding 1 turns
        // "nothing selected" (-1) into 0 and item 3 into 4, so no negative number is cast to an
        // unsigned one.
        wanted.push_back(PopupWindow{PopupWindow::Kind::Menu, level, nullptr,
                                     open_[level].bar->rect,
                                     static_cast<std::size_t>(open_[level].selected + 1)});
    }
    if (field_ != nullptr && listDropped_ && IsToolbarControl(field_)) {
        wanted.push_back(PopupWindow{PopupWindow::Kind::List, 0, nullptr, GetListRect(),
                                     static_cast<std::size_t>(listHot_ + 1)});
    }
    if (!tooltip_.empty()) {
        // The hash of the text serves as the look, so a new text in an unchanged rectangle still
        // gets painted.
        wanted.push_back(PopupWindow{PopupWindow::Kind::Tooltip, 0, nullptr, tooltipRect_,
                                     std::hash<std::u16string>{}(tooltip_)});
    }
    if (wanted.empty() && popupWindows_.empty()) {
        return;  // as for most messages of the pump, which all pass here
    }
    // The layout rectangles are in the owner's client coordinates, but popup windows are placed on
    // the screen. With the client origin at 100, 50, a rectangle starting at 10, 20 goes to 110,
    // 70.
    POINT origin{0, 0};
    ClientToScreen(owner_, &origin);
    const HWND root = GetAncestor(owner_, GA_ROOT);
    // Reuse the window of the same piece, move and repaint it when it changed; make the rest.
    std::vector<PopupWindow> kept;
    for (PopupWindow& piece : wanted) {
        auto same =
            std::find_if(popupWindows_.begin(), popupWindows_.end(), [&](const PopupWindow& shown) {
                return shown.kind == piece.kind && shown.level == piece.level;
            });
        const RECT& rect = piece.rect;
        const int width = std::max<LONG>(rect.right - rect.left, 1);
        const int height = std::max<LONG>(rect.bottom - rect.top, 1);
        // A window may have been destroyed without us, for instance along with its owner window.
        // Its entry then stays in the old list, a new window is made, and the cleanup below skips
        // the dead handle.
        if (same != popupWindows_.end() && IsWindow(same->window)) {
            piece.window = same->window;
            if (!SameRect(same->rect, rect)) {
                SetWindowPos(piece.window, HWND_TOP, origin.x + rect.left, origin.y + rect.top,
                             width, height, SWP_NOACTIVATE);
                InvalidateRect(piece.window, nullptr, FALSE);
            } else if (same->look != piece.look) {
                InvalidateRect(piece.window, nullptr, FALSE);
            }
            // Taking the matched entry out means that what remains in popupWindows_ after the loop
            // is just what no longer shows.
            popupWindows_.erase(same);
        } else {
            piece.window = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kPopupClassName, u"",
                                           WS_POPUP, origin.x + rect.left, origin.y + rect.top,
                                           width, height, root, nullptr, nullptr, nullptr);
            if (piece.window == nullptr) {
                continue;
            }
            // Messages sent during CreateWindowExW come before this pointer is set and get the
            // default handling. SW_SHOWNA then shows the window without activating it, so the
            // owner's window stays active.
            SetWindowLongPtrW(piece.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            ShowWindow(piece.window, SW_SHOWNA);
        }
        kept.push_back(piece);
    }
    // What no longer shows goes, without telling us of its lost capture.
    std::vector<PopupWindow> gone;
    gone.swap(popupWindows_);
    // The member holds the new set before any window is destroyed or the capture moves, so calls
    // that come back in the meantime see the current windows.
    popupWindows_ = std::move(kept);
    for (const PopupWindow& piece : gone) {
        if (IsWindow(piece.window)) {
            SetWindowLongPtrW(piece.window, GWLP_USERDATA, 0);
            DestroyWindow(piece.window);
        }
    }
    // The menus take every mouse message while they are open.
    const bool menus =
        !popupWindows_.empty() && popupWindows_.front().kind == PopupWindow::Kind::Menu;
    // Moving the capture sends WM_CAPTURECHANGED to the previous holder. When that is one of our
    // windows, it finds the taker in popupWindows_ and leaves the menus open.
    if (menus && GetCapture() != popupWindows_.front().window) {
        SetCapture(popupWindows_.front().window);
    }
}

void CommandBars::DestroyPopupWindows() {
    std::vector<PopupWindow> gone;
    gone.swap(popupWindows_);
    for (const PopupWindow& piece : gone) {
        if (IsWindow(piece.window)) {
            SetWindowLongPtrW(piece.window, GWLP_USERDATA, 0);
            DestroyWindow(piece.window);
        }
    }
}

std::vector<HWND> CommandBars::GetPopupWindows() const {
    std::vector<HWND> windows;
    for (const PopupWindow& piece : popupWindows_) {
        windows.push_back(piece.window);
    }
    return windows;
}

void CommandBars::OnPopupMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The coordinates are read as signed numbers, since a captured mouse may be left of or above
    // the window.
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(window, &point);
    ScreenToClient(owner_, &point);
    MSG converted{};
    converted.hwnd = owner_;
    converted.message = message;
    converted.wParam = wParam;
    // The cast to WORD keeps the sign bits: -5 becomes 0xFFFB, which GET_X_LPARAM reads back as
    // -5.
    converted.lParam = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    HandleMouse(converted);
    // The sync may destroy the very window that got the message, so nothing after it may use the
    // handle.
    SyncPopupWindows();
}

LRESULT CommandBars::PopupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* bars = reinterpret_cast<CommandBars*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (bars == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) {
        bars->OnPopupMouse(window, message, wParam, lParam);
        return 0;
    }
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window, &paint);
            bars->PaintPopupWindow(window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_CAPTURECHANGED: {
            // Another window took the mouse (a drag, a dialog): the menus close.
            const auto taker = reinterpret_cast<HWND>(lParam);
            const std::vector<HWND> ours = bars->GetPopupWindows();
            // The taker is null when the capture is released and not passed on. Null is not among
            // our windows, so that closes the menus too.
            if (std::find(ours.begin(), ours.end(), taker) == ours.end() &&
                (bars->menuMode_ || bars->tracking_)) {
                bars->CancelMenus();
            }
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace platform
