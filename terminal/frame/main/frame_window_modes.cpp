// The main frame's window modes: full screen, always on top, a fixed size, opacity, the tray
// mode's word, the mouse pointer, stepping between windows and the scroll-bar commands.
#include "terminal/frame/main/frame_window_modes.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/commandbars/command_bars.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_map.h"
#include "platform/framework/monitors.h"
#include "platform/framework/view.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_cursor.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/main/frame_ids.h"
#include "terminal/frame/main/frame_session_configs.h"
#include "terminal/frame/main/frame_sizing.h"
#include "terminal/frame/main/frame_window_list.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// A tri-state toggle: the global option flips while the session follows it (2); otherwise
// the session's own value becomes 1 from 0 and 0 from anything else.
template <class SessionKey, class GlobalKey>
void ToggleTriState(TerminalConfig& terminal, SessionKey sessionKey, GlobalKey globalKey) {
    const YTriState value = terminal.Get(sessionKey);
    if (value == YTriStateUseGlobal) {
        // The session's value stays at "use global", so the flip reaches the other sessions that
        // follow the global option as well. With the option on, one call turns it off, and the
        // next turns it on again.
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        global->Set(globalKey, !global->Get(globalKey));
    } else {
        terminal.Set(sessionKey, value == YTriStateOff ? YTriStateOn : YTriStateOff);
    }
}

}  // namespace

// The table is built once, on the first call. The stepping and scroll-bar commands are mapped as
// ranges of a single id because a range handler receives the id, which lets one method serve two
// commands.
const MessageMap* FrameWindowModes::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&FrameWindowModes::ToggleFullScreen>(IDM_FRAME_VIEW_FULL_SCREEN),
        MapUpdateCommand<&FrameWindowModes::OnUpdateFullScreen>(IDM_FRAME_VIEW_FULL_SCREEN),
        MapCommand<&FrameWindowModes::OnAlwaysOnTop>(IDM_FRAME_VIEW_ALWAYS_ON_TOP),
        MapUpdateCommand<&FrameWindowModes::OnUpdateAlwaysOnTop>(IDM_FRAME_VIEW_ALWAYS_ON_TOP),
        MapCommandRange<&FrameWindowModes::OnNeighbourWindow>(IDM_FRAME_WINDOW_NEXT,
                                                              IDM_FRAME_WINDOW_NEXT),
        MapCommandRange<&FrameWindowModes::OnNeighbourWindow>(IDM_FRAME_WINDOW_PREVIOUS,
                                                              IDM_FRAME_WINDOW_PREVIOUS),
        MapCommandRange<&FrameWindowModes::OnScrollbar>(IDM_FRAME_VIEW_VERT_SCROLL_BAR,
                                                        IDM_FRAME_VIEW_VERT_SCROLL_BAR),
        MapCommandRange<&FrameWindowModes::OnScrollbar>(IDM_FRAME_VIEW_HORZ_SCROLL_BAR,
                                                        IDM_FRAME_VIEW_HORZ_SCROLL_BAR),
        MapUpdateCommandRange<&FrameWindowModes::OnUpdateScrollbar>(IDM_FRAME_VIEW_VERT_SCROLL_BAR,
                                                                    IDM_FRAME_VIEW_VERT_SCROLL_BAR),
        MapUpdateCommandRange<&FrameWindowModes::OnUpdateScrollbar>(IDM_FRAME_VIEW_HORZ_SCROLL_BAR,
                                                                    IDM_FRAME_VIEW_HORZ_SCROLL_BAR),
    };
    static const MessageMap map = MessageMap::Of<CmdTarget>(entries);
    return &map;
}

// The first session decides, not the active one, so switching between tabs does not change the
// answer. Without a session the global option is used.
bool FrameWindowModes::IsResizeDisabled() const {
    const SessionConfig* first = FirstSessionConfig(document_);
    return first != nullptr ? first->GetResolved(opt::DisableResize)
                            : GetGlobalConfig()->Get(opt::global::DisableResize);
}

void FrameWindowModes::ApplyDisableResize() {
    SetMaximizeBox(!IsResizeDisabled());
}

void FrameWindowModes::SetMaximizeBox(bool offered) {
    if (Window() == nullptr) {
        return;
    }
    const auto style = static_cast<DWORD>(GetWindowLongW(Window(), GWL_STYLE));
    const DWORD wanted = offered ? style | WS_MAXIMIZEBOX : style & ~WS_MAXIMIZEBOX;
    // Only the style write depends on a change; the frame update and repaint below run on each
    // call, even when the maximize box already has the wanted state.
    if (wanted != style) {
        SetWindowLongW(Window(), GWL_STYLE, static_cast<LONG>(wanted));
    }
    // The caption is drawn again with its buttons, and the window manager takes the new
    // limits (a fixed size, or none) with the frame.
    SetWindowPos(Window(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(Window(), nullptr, TRUE);
    UpdateWindow(Window());
}

void FrameWindowModes::SetAlwaysOnTop(bool on) {
    if (Window() == nullptr) {
        return;
    }
    // SWP_NOZORDER must stay out of these flags, since the topmost state is set through the
    // z-order argument.
    SetWindowPos(Window(), on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FrameWindowModes::OnAlwaysOnTop() {
    // The new state is the opposite of the window's real topmost bit, not of the session option.
    // The option is then written to match, because the menu's check mark reads the option and not
    // the window.
    const bool on = (GetWindowLongW(Window(), GWL_EXSTYLE) & WS_EX_TOPMOST) == 0;
    SetAlwaysOnTop(on);
    if (SessionConfig* session = ActiveSessionConfig(document_)) {
        session->Set(opt::AlwaysOnTop, on);
    }
}

void FrameWindowModes::OnNeighbourWindow(UINT id) {
    ActivateNeighbourWindow(id == IDM_FRAME_WINDOW_NEXT ? 1 : -1, Window());
}

void FrameWindowModes::OnUpdateAlwaysOnTop(CmdUI* ui) const {
    const SessionConfig* session = ActiveSessionConfig(document_);
    ui->SetCheck(session != nullptr && session->Get(opt::AlwaysOnTop) ? 1 : 0);
}

void FrameWindowModes::ApplyTransparency() {
    if (Window() == nullptr) {
        return;
    }
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const auto active = static_cast<int>(global->Get(opt::global::ActiveWindowAlphaTransparency));
    const auto inactive =
        static_cast<int>(global->Get(opt::global::InactiveWindowAlphaTransparency));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(Window(), GWL_EXSTYLE));
    // An alpha of 255 is fully opaque, so two such values need no layered window, just as when the
    // option is off. Values of 255 and 200 still take the path below, even while the window is
    // focused.
    if (!global->Get(opt::global::AlphaTransparency) || (active == 255 && inactive == 255)) {
        if ((exStyle & WS_EX_LAYERED) != 0) {
            SetWindowLongW(Window(), GWL_EXSTYLE, static_cast<LONG>(exStyle & ~WS_EX_LAYERED));
        }
        return;
    }
    const HWND focus = GetFocus();
    // Focus in a child, such as the view, counts as the frame being active. The result holds only
    // for this moment, so the method has to run again when the focus moves for the other alpha
    // value to take effect.
    const bool focused =
        focus != nullptr && (focus == Window() || IsChild(Window(), focus) != FALSE);
    // The layered style has to be in place first: SetLayeredWindowAttributes fails on a window
    // without it.
    if ((exStyle & WS_EX_LAYERED) == 0) {
        SetWindowLongW(Window(), GWL_EXSTYLE, static_cast<LONG>(exStyle | WS_EX_LAYERED));
    }
    SetLayeredWindowAttributes(Window(), 0, static_cast<BYTE>(focused ? active : inactive),
                               LWA_ALPHA);
}

void FrameWindowModes::UpdateTrayMode() {
    if (Window() == nullptr) {
        return;
    }
    const SessionConfig* first = FirstSessionConfig(document_);
    const bool tray = first != nullptr ? first->GetResolved(opt::MinimizeToTray)
                                       : GetGlobalConfig()->Get(opt::global::MinimizeToTray);
    // Offset 0 addresses the window's extra bytes, so the frame's window class must reserve at
    // least four of them.
    SetWindowLongW(Window(), 0, static_cast<LONG>(tray ? kTrayModeOn : kTrayModeOff));
    // No tray launcher runs to show a hidden window again: a window in tray mode only
    // minimizes, and one hidden for the tray comes back.
    if (!tray && IsWindowVisible(Window()) == FALSE && sizing_.IsActivated()) {
        ShowWindow(Window(), SW_SHOW);
    }
}

// --- Full screen -------------------------------------------------------------------------

void FrameWindowModes::SetFullScreenBars(bool fullScreen) {
    if (bars_ == nullptr) {
        return;
    }
    // The positions here match barsBeforeFullScreen_: 0 is the menu bar and 1 the toolbar. Slot 2
    // belongs to the status bar, which is not a CommandBar and is handled after the loop.
    CommandBar* bars[] = {bars_->GetMenuBar(), bars_->FindCommandBar(kMainToolbarId), nullptr};
    StatusBarPanes& status = bars_->GetStatusBar();
    for (int i = 0; i < 2; ++i) {
        if (bars[i] == nullptr) {
            continue;
        }
        if (fullScreen) {
            // Call this with true only once per entry into full screen. A second call would record
            // the bars as hidden, and they would stay hidden when full screen ends.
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

void FrameWindowModes::CoverMonitor() {
    SetWindowFullScreen(Window(), TRUE);
    // The window covers its monitor, as the window manager shows it (and without one).
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(MonitorFromWindow(Window(), MONITOR_DEFAULTTONEAREST), &info) != FALSE) {
        const RECT& area = info.rcMonitor;
        // The monitor's whole rectangle is used, not its work area, so the window also covers the
        // taskbar. On a monitor spanning 1920 to 3840, the window goes to x 1920 with a width of
        // 1920.
        SetWindowPos(Window(), nullptr, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Handles three cases: a minimized window is restored first, a visible full-screen window swallows
// the command and stays as it is, and any other window gets the default handling. fullScreen_ is
// not changed here; only ToggleFullScreen leaves the mode.
LRESULT FrameWindowModes::OnSysRestore(WPARAM wParam, LPARAM lParam) {
    if (IsIconic(Window()) != FALSE) {
        // The qualified call runs the base class's handling without virtual dispatch, so an
        // override in the frame does not get the message a second time and call back into this
        // method.
        const LRESULT result = frame_.FrameWnd::WindowProc(WM_SYSCOMMAND, wParam, lParam);
        // The default restore brings the window back at its own stored placement, so the monitor
        // has to be covered again afterwards, not before.
        if (fullScreen_) {
            CoverMonitor();
        }
        if (View* view = frame_.GetActiveView()) {
            SetFocus(view->GetSafeHwnd());
        }
        return result;
    }
    if (fullScreen_) {
        CoverMonitor();
        frame_.RecalcLayout();
        return 0;
    }
    return frame_.FrameWnd::WindowProc(WM_SYSCOMMAND, wParam, lParam);
}

void FrameWindowModes::ToggleFullScreen() {
    if (Window() == nullptr) {
        return;
    }
    // The flag flips before the window is touched, so code that asks IsFullScreen during the size
    // messages caused below already sees the new mode.
    fullScreen_ = !fullScreen_;
    if (SessionConfig* session = ActiveSessionConfig(document_)) {
        session->Set(opt::IsFullScreen, fullScreen_);
    }
    if (fullScreen_) {
        // The maximized state and the placement must be read before CoverMonitor, which overwrites
        // the window's position and size.
        maximizedBeforeFullScreen_ = IsZoomed(Window()) != FALSE;
        placementBeforeFullScreen_ = WINDOWPLACEMENT{};
        // GetWindowPlacement requires the length to be set beforehand.
        placementBeforeFullScreen_.length = sizeof(WINDOWPLACEMENT);
        GetWindowPlacement(Window(), &placementBeforeFullScreen_);
        SetFullScreenBars(true);
        CoverMonitor();
    } else {
        // Leaving undoes the steps in turn: the full-screen state ends, the bars get their saved
        // visibility, and then the old placement returns. A window that was maximized is maximized
        // again instead of getting the saved placement.
        SetWindowFullScreen(Window(), FALSE);
        SetFullScreenBars(false);
        if (maximizedBeforeFullScreen_) {
            ShowWindow(Window(), SW_SHOWMAXIMIZED);
        } else {
            sizing_.ApplyPlacement(placementBeforeFullScreen_);
        }
    }
    // SetFullScreenBars only changes visibility flags; the layout pass is what gives the bars'
    // space to the view or takes it back.
    frame_.RecalcLayout();
    InvalidateRect(Window(), nullptr, TRUE);
    UpdateWindow(Window());
}

void FrameWindowModes::OnUpdateFullScreen(CmdUI* ui) const {
    // A window of fixed size offers no full screen, so the item is greyed whichever mode the
    // window is in.
    ui->Enable(!IsResizeDisabled());
    ui->SetCheck(fullScreen_ ? 1 : 0);
}

// --- Scroll bars -------------------------------------------------------------------------

void FrameWindowModes::OnScrollbar(UINT id) {
    SessionConfig* session = ActiveSessionConfig(document_);
    if (session == nullptr) {
        return;
    }
    TerminalConfig& terminal = session->GetTerminalConfig();
    // Only the two scroll-bar ids are mapped to this handler, so any id other than the horizontal
    // one means the vertical bar. A further id in the map would need its own branch.
    if (id == IDM_FRAME_VIEW_HORZ_SCROLL_BAR) {
        ToggleTriState(terminal, opt::HorizontalScrollbar, opt::global::HorizontalScrollbar);
    } else {
        ToggleTriState(terminal, opt::VerticalScrollbar, opt::global::VerticalScrollbar);
    }
    sizing_.RefitToTerminal();
}

void FrameWindowModes::OnUpdateScrollbar(CmdUI* ui) const {
    const SessionConfig* session = ActiveSessionConfig(document_);
    // The check mark shows the resolved value, so a session that follows the global option
    // displays the global state.
    const bool on = session != nullptr &&
                    session->GetTerminalConfig().GetResolved(
                        ui->id == IDM_FRAME_VIEW_HORZ_SCROLL_BAR ? opt::HorizontalScrollbar
                                                                 : opt::VerticalScrollbar);
    ui->SetCheck(on ? 1 : 0);
    // A maximized window takes its size from the monitor and not from the terminal, and the item
    // is disabled meanwhile.
    ui->Enable(session != nullptr && IsZoomed(Window()) == FALSE);
}

// Overwrites what SetFullScreenBars saved on entry, in the same slot order, so options changed
// during full screen take effect when it ends. Outside full screen the values have no effect, as
// the next entry records them anew.
void FrameWindowModes::SetBarsAfterFullScreen(bool menu, bool toolbar, bool status) {
    barsBeforeFullScreen_[0] = menu;
    barsBeforeFullScreen_[1] = toolbar;
    barsBeforeFullScreen_[2] = status;
}

void FrameWindowModes::ShowMouseCursor(bool show) {
    // The display count moves one step per call; a few steps always reach the wanted side.
    for (int step = 0; step < 16 && (cursorCount_ < 0) == show; ++step) {
        // The loop runs while the pointer is on the wrong side. Hiding from count 0: the count is
        // not negative and show is false, so the call runs and returns -1, which ends the loop.
        // The limit of 16 stops it if the count never crosses zero.
        cursorCount_ = ShowCursor(show ? TRUE : FALSE);
    }
}

void FrameWindowModes::FlashIfEnabled() {
    if (IsIconic(Window()) != FALSE || GetForegroundWindow() != Window()) {
        // No option is consulted here, only the window's state. Each call changes the flash state
        // once; no timer repeats it.
        FlashWindow(Window(), TRUE);
    }
}

// Null while the frame has no window, which is why the methods that can be called at such a time
// test it first.
HWND FrameWindowModes::Window() const {
    return frame_.GetSafeHwnd();
}
