// The main frame's window modes: full screen (the window manager's full-screen state, with
// the menu bar, toolbar and status bar out of sight meanwhile, kept through the system menu's
// Restore), always on top, a fixed size ("Disable Resize"), the window's opacity by the alpha
// options, the tray mode's word, stepping to the program's next or previous window, and the
// scroll-bar commands that change what the window fits around the terminal.
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/commandbars/command_bars.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/monitors.h"
#include "platform/framework/view.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/frame_window_list.h"
#include "terminal/frame/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// A tri-state toggle: the global option flips while the session follows it (2); otherwise
// the session's own value becomes 1 from 0 and 0 from anything else.
template <class SessionKey, class GlobalKey>
void ToggleTriState(TerminalConfig& terminal, SessionKey sessionKey, GlobalKey globalKey) {
    const YTriState value = terminal.Get(sessionKey);
    if (value == YTriStateUseGlobal) {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        // The flip goes into the global configuration, so it is not confined to this session: the
        // session keeps the value 2 and goes on following the global option.
        global->Set(globalKey, !global->Get(globalKey));
    } else {
        // From a value of its own the session only moves between 0 and 1, so this toggle never
        // puts it back to following the global option.
        terminal.Set(sessionKey, value == YTriStateOff ? YTriStateOn : YTriStateOff);
    }
}

}  // namespace

// The window's first session decides, not the active one, so switching tabs does not change the
// answer. The global option counts by itself only while the window has no session.
bool MainFrame::IsResizeDisabled() const {
    const SessionConfig* first = FirstSessionConfig();
    return first != nullptr ? first->GetResolved(opt::DisableResize)
                            : GetGlobalConfig()->Get(opt::global::DisableResize);
}

void MainFrame::ApplyDisableResize() {
    SetMaximizeBox(!IsResizeDisabled());
}

void MainFrame::SetMaximizeBox(bool offered) {
    if (hwnd_ == nullptr) {
        return;
    }
    // Only the maximize bit is changed; the other style bits are written back as they were read.
    // The frame refresh below runs even when the style already matched.
    const auto style = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE));
    const DWORD wanted = offered ? style | WS_MAXIMIZEBOX : style & ~WS_MAXIMIZEBOX;
    if (wanted != style) {
        SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(wanted));
    }
    // The caption is drawn again with its buttons, and the window manager takes the new
    // limits (a fixed size, or none) with the frame.
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
}

void MainFrame::SetAlwaysOnTop(bool on) {
    if (hwnd_ == nullptr) {
        return;
    }
    // SWP_NOZORDER is left out on purpose: the topmost state is set through the insert-after
    // handle, which that flag would make the call ignore.
    SetWindowPos(hwnd_, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainFrame::OnAlwaysOnTop() {
    // The new state comes from the window's real style, not from the session's option: a topmost
    // window gives false and is lowered. The result is then stored in the active session, where
    // OnUpdateAlwaysOnTop reads it for the check mark.
    const bool on = (GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0;
    SetAlwaysOnTop(on);
    if (SessionConfig* session = ActiveSessionConfig()) {
        session->Set(opt::AlwaysOnTop, on);
    }
}

void MainFrame::OnNeighbourWindow(UINT id) {
    // Any id other than IDM_FRAME_WINDOW_NEXT steps backwards.
    ActivateNeighbourWindow(id == IDM_FRAME_WINDOW_NEXT ? 1 : -1, hwnd_);
}

void MainFrame::OnUpdateAlwaysOnTop(CmdUI* ui) {
    const SessionConfig* session = ActiveSessionConfig();
    ui->SetCheck(session != nullptr && session->Get(opt::AlwaysOnTop) ? 1 : 0);
}

// The alpha is chosen from the focus at the moment of the call, so this has to run again whenever
// the window gains or loses the focus or the options change.
void MainFrame::ApplyTransparency() {
    if (hwnd_ == nullptr) {
        return;
    }
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const auto active = static_cast<int>(global->Get(opt::global::ActiveWindowAlphaTransparency));
    const auto inactive =
        static_cast<int>(global->Get(opt::global::InactiveWindowAlphaTransparency));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE));
    // Two alphas of 255 mean fully opaque, so the layered style is taken off. With 255 active and
    // 200 inactive the style stays on even while the window has the focus, and the alpha alone
    // changes.
    if (!global->Get(opt::global::AlphaTransparency) || (active == 255 && inactive == 255)) {
        if ((exStyle & WS_EX_LAYERED) != 0) {
            SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(exStyle & ~WS_EX_LAYERED));
        }
        return;
    }
    // GetFocus sees only windows of the calling thread's input queue. It gives null when the focus
    // is elsewhere, and the inactive alpha applies.
    const HWND focus = GetFocus();
    const bool focused = focus != nullptr && (focus == hwnd_ || IsChild(hwnd_, focus) != FALSE);
    if ((exStyle & WS_EX_LAYERED) == 0) {
        // The style must be set before SetLayeredWindowAttributes, which fails on a window that is
        // not layered.
        SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(exStyle | WS_EX_LAYERED));
    }
    SetLayeredWindowAttributes(hwnd_, 0, static_cast<BYTE>(focused ? active : inactive), LWA_ALPHA);
}

void MainFrame::UpdateTrayMode() {
    if (hwnd_ == nullptr) {
        return;
    }
    const SessionConfig* first = FirstSessionConfig();
    const bool tray = first != nullptr ? first->GetResolved(opt::MinimizeToTray)
                                       : GetGlobalConfig()->Get(opt::global::MinimizeToTray);
    // Index 0 addresses the window's extra bytes, so the window class must reserve room for a LONG
    // there.
    SetWindowLongW(hwnd_, 0, static_cast<LONG>(tray ? kTrayModeOn : kTrayModeOff));
    // No tray launcher runs to show a hidden window again: a window in tray mode only
    // minimizes, and one hidden for the tray comes back.
    if (!tray && IsWindowVisible(hwnd_) == FALSE && activated_) {
        ShowWindow(hwnd_, SW_SHOW);
    }
}

// --- Full screen -------------------------------------------------------------------------

void MainFrame::SetFullScreenBars(bool fullScreen) {
    if (commandBars_ == nullptr) {
        return;
    }
    // The index of a bar here is also its slot in barsBeforeFullScreen_; slot 2 belongs to the
    // status bar. The loop ends before the null entry.
    CommandBar* bars[] = {commandBars_->GetMenuBar(), commandBars_->FindCommandBar(kMainToolbarId),
                          nullptr};
    StatusBarPanes& status = commandBars_->GetStatusBar();
    for (int i = 0; i < 2; ++i) {
        if (bars[i] == nullptr) {
            continue;
        }
        if (fullScreen) {
            // The saved flag brings back just what was shown: a toolbar already hidden by the user
            // stays hidden afterwards. Calls must alternate between true and false, because a
            // second true would save the hidden state over the real one.
            barsBeforeFullScreen_[i] = bars[i]->visible;
            bars[i]->visible = false;
        } else {
            bars[i]->visible = barsBeforeFullScreen_[i];
        }
    }
    if (fullScreen) {
        barsBeforeFullScreen_[2] = status.visible;
        status.visible = false;
    } else {
        status.visible = barsBeforeFullScreen_[2];
    }
}

void MainFrame::CoverMonitor() {
    SetWindowFullScreen(hwnd_, TRUE);
    // The window covers its monitor, as the window manager shows it (and without one).
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    // The nearest monitor is used even if the window lies off every screen. rcMonitor takes in the
    // taskbar's area, unlike rcWork; left 1920 and right 3840 give a width of 1920.
    if (GetMonitorInfoW(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTONEAREST), &info) != FALSE) {
        const RECT& area = info.rcMonitor;
        SetWindowPos(hwnd_, nullptr, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT MainFrame::OnSysRestore(WPARAM wParam, LPARAM lParam) {
    if (IsIconic(hwnd_) != FALSE) {
        // The window is brought back from its icon first; covering the monitor before that would
        // be undone by the restore.
        const LRESULT result = FrameWnd::WindowProc(WM_SYSCOMMAND, wParam, lParam);
        if (fullScreen_) {
            CoverMonitor();
        }
        if (View* view = GetActiveView()) {
            SetFocus(view->GetSafeHwnd());
        }
        return result;
    }
    // The command is swallowed here, because the default handling would give the window its normal
    // size while fullScreen_ is still true.
    if (fullScreen_) {
        CoverMonitor();
        RecalcLayout();
        return 0;
    }
    return FrameWnd::WindowProc(WM_SYSCOMMAND, wParam, lParam);
}

void MainFrame::ToggleFullScreen() {
    if (hwnd_ == nullptr) {
        return;
    }
    fullScreen_ = !fullScreen_;
    if (SessionConfig* session = ActiveSessionConfig()) {
        session->Set(opt::IsFullScreen, fullScreen_);
    }
    if (fullScreen_) {
        // The maximized state and the placement are read before CoverMonitor changes the window's
        // rectangle; later they would describe the full-screen window.
        maximizedBeforeFullScreen_ = IsZoomed(hwnd_) != FALSE;
        placementBeforeFullScreen_ = WINDOWPLACEMENT{};
        // GetWindowPlacement needs the length filled in beforehand.
        placementBeforeFullScreen_.length = sizeof(WINDOWPLACEMENT);
        GetWindowPlacement(hwnd_, &placementBeforeFullScreen_);
        SetFullScreenBars(true);
        CoverMonitor();
    } else {
        // The full-screen state ends before the old size is given back, so that the placement
        // applies to an ordinary window.
        SetWindowFullScreen(hwnd_, FALSE);
        SetFullScreenBars(false);
        if (maximizedBeforeFullScreen_) {
            ShowWindow(hwnd_, SW_SHOWMAXIMIZED);
        } else {
            // Messages that the placement call sends to this window arrive before it returns, so
            // they are handled with placing_ set.
            placing_ = true;
            ::platform::SetWindowPlacement(hwnd_, &placementBeforeFullScreen_);
            placing_ = false;
        }
    }
    // SetFullScreenBars only changes the visible flags; the layout is what gives the bars' space
    // to the view or takes it back.
    RecalcLayout();
    InvalidateRect(hwnd_, nullptr, TRUE);
    UpdateWindow(hwnd_);
}

void MainFrame::OnFullScreen() {
    ToggleFullScreen();
}

void MainFrame::OnUpdateFullScreen(CmdUI* ui) {
    // Only the menu item is disabled for a fixed-size window; ToggleFullScreen itself does not
    // test for it.
    ui->Enable(!IsResizeDisabled());
    ui->SetCheck(fullScreen_ ? 1 : 0);
}

// --- Scroll bars -------------------------------------------------------------------------

void MainFrame::OnScrollbar(UINT id) {
    SessionConfig* session = ActiveSessionConfig();
    if (session == nullptr) {
        return;
    }
    TerminalConfig& terminal = session->GetTerminalConfig();
    if (id == IDM_FRAME_VIEW_HORZ_SCROLL_BAR) {
        ToggleTriState(terminal, opt::HorizontalScrollbar, opt::global::HorizontalScrollbar);
    } else {
        ToggleTriState(terminal, opt::VerticalScrollbar, opt::global::VerticalScrollbar);
    }
    // The refit follows a change of the global option as well as one of the session's own.
    RefitToTerminal();
}

void MainFrame::OnUpdateScrollbar(CmdUI* ui) {
    const SessionConfig* session = ActiveSessionConfig();
    // The resolved value is shown, so a session that follows the global option gets the global
    // check mark.
    const bool on = session != nullptr &&
                    session->GetTerminalConfig().GetResolved(
                        ui->id == IDM_FRAME_VIEW_HORZ_SCROLL_BAR ? opt::HorizontalScrollbar
                                                                 : opt::VerticalScrollbar);
    ui->SetCheck(on ? 1 : 0);
    // A maximized window does not offer the command; OnScrollbar itself checks only for a session.
    ui->Enable(session != nullptr && IsZoomed(hwnd_) == FALSE);
}
