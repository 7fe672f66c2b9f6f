// The timed side of the command bars: the tooltip and submenu delays on the message clock,
// through a hidden child window of the owner (its timers never mix with the owner's).
#include "platform/commandbars/command_bars.h"

#include "platform/window/window.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_timers.h"

namespace platform {
namespace {

// Runs three one-shot delays on a hidden helper window: showing a tooltip, taking it away again
// and opening a submenu. HoverControl and HoverMenuItem start a delay when the mouse reaches
// another control, HelperProcedure hands the WM_TIMER to OnHelperTimer, and that acts on hover_ or
// pendingSubmenu_ after checking that they still apply. CreateHelperWindow must have succeeded
// first: while helper_ is null, no delay starts.
constexpr char16_t kHelperClassName[] = u"CommandBarsHelper";
constexpr UINT_PTR kTooltipShowTimer = 1;
constexpr UINT_PTR kTooltipPopTimer = 2;
constexpr UINT_PTR kSubmenuTimer = 3;

// Compares addresses and never looks into control, so it can be asked about a pointer whose
// control may be gone.
bool BarHolds(const CommandBar& bar, const CommandBarControl* control) {
    for (int at = 0; at < bar.GetCount(); ++at) {
        if (bar.GetAt(at) == control) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CommandBars::CreateHelperWindow() {
    if (owner_ == nullptr || !IsWindow(owner_)) {
        return;
    }
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &CommandBars::HelperProcedure;
        windowClass.lpszClassName = kHelperClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    if (!registered) {
        return;
    }
    // A child window goes when its owner does; it has no size and is never shown, serving only to
    // receive timer messages.
    helper_ = CreateWindowExW(0, kHelperClassName, u"", WS_CHILD, 0, 0, 0, 0, owner_, nullptr,
                              nullptr, nullptr);
    if (helper_ != nullptr) {
        SetWindowLongPtrW(helper_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

LRESULT CommandBars::HelperProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* bars = reinterpret_cast<CommandBars*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (bars != nullptr) {
        if (message == WM_TIMER) {
            bars->OnHelperTimer(wParam);
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void CommandBars::OnHelperTimer(UINT_PTR id) {
    // SetTimer repeats until killed, so this makes the delay fire once.
    KillTimer(helper_, id);
    if (id == kTooltipShowTimer) {
        // The control may have left the bars, or a menu may have opened, during the delay. The
        // lookup comes first because ShowTooltip is then given the pointer.
        if (IsToolbarControl(hover_) && TooltipMayShow()) {
            ShowTooltip(hover_);
            SetTimer(helper_, kTooltipPopTimer, kTooltipAutoPopDelay, nullptr);
            tooltipTimed_ = true;
        }
    } else if (id == kTooltipPopTimer) {
        tooltip_.clear();
    } else if (id == kSubmenuTimer) {
        DropRemovedPopups();
        const CommandBarControl* item = pendingSubmenu_;
        pendingSubmenu_ = nullptr;
        if (open_.empty() || item == nullptr) {
            return;
        }
        const PopupLevel& top = open_.back();
        // The pointer comparison must stay on the left: item is followed only once it proves to be
        // the selected control of the innermost popup, not a leftover from before the delay.
        if (top.bar->GetAt(top.selected) == item && item->GetCommandBar() != nullptr) {
            OpenPopup(item->GetCommandBar(), false);
        }
    }
    SyncPopupWindows();
    InvalidateRect(owner_, nullptr, FALSE);
}

void CommandBars::HoverControl(const CommandBarControl* control) {
    if (control == hover_) {
        return;  // still on it: its delay or its tooltip goes on
    }
    hover_ = control;
    // Stops both tooltip timers, so each newly reached button waits the full initial delay.
    HideTooltip();
    if (control != nullptr && control->GetType() == BarControlType::Button && helper_ != nullptr) {
        SetTimer(helper_, kTooltipShowTimer, kTooltipInitialDelay, nullptr);
        tooltipTimed_ = true;
    }
}

bool CommandBars::TooltipMayShow() const {
    // A tip never covers an open menu, nor shows for a window that a modal dialog disabled.
    return open_.empty() && !tracking_ && IsWindowEnabled(owner_) != FALSE;
}

void CommandBars::HideTooltip() {
    if (helper_ != nullptr && tooltipTimed_) {
        KillTimer(helper_, kTooltipShowTimer);
        KillTimer(helper_, kTooltipPopTimer);
        tooltipTimed_ = false;
    }
    // Only the text goes here; the tooltip's window disappears at the next SyncPopupWindows.
    tooltip_.clear();
}

void CommandBars::HoverMenuItem(const CommandBarControl* item) {
    // Moving within the same item must not restart its delay, or the submenu would not open until
    // the mouse rested.
    if (item == pendingSubmenu_) {
        return;
    }
    pendingSubmenu_ = nullptr;
    if (helper_ == nullptr) {
        return;
    }
    KillTimer(helper_, kSubmenuTimer);
    if (item != nullptr && item->GetType() == BarControlType::Popup && item->IsRunnable()) {
        pendingSubmenu_ = item;
        SetTimer(helper_, kSubmenuTimer, kMenuShowDelay, nullptr);
    }
}

bool CommandBars::IsToolbarControl(const CommandBarControl* control) const {
    if (control == nullptr) {
        return false;
    }
    // Looks only at controls placed directly on a toolbar; those of menu bars or inside popups
    // give false.
    for (const auto& bar : bars_) {
        if (bar->GetType() == CommandBarType::Toolbar && BarHolds(*bar, control)) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
