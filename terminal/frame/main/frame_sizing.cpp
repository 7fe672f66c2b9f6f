// The main frame's size around the terminal, its placement, and its activation.
#include "terminal/frame/main/frame_sizing.h"

#include <algorithm>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/monitors.h"
#include "platform/framework/system_metrics.h"
#include "platform/framework/view.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/main/frame_geometry.h"
#include "terminal/frame/main/frame_session_configs.h"
#include "terminal/frame/main/frame_start_options.h"
#include "terminal/frame/main/frame_status_bar.h"
#include "terminal/session/host/frame_document.h"

using namespace platform;

namespace {

// Fits the frame window around a terminal of a given pixel size, and restores and records where
// the window stands. A new terminal size enters through ResizeToTerminal, which measures what
// surrounds the view, moves the window and sets cell-sized resize steps. For placement,
// PlaceInitially fills in the creation data, and stored placements are then held back until the
// first activation. From that point on, moves and activation changes write the placement to the
// settings. Three flags keep these paths apart: activated_ opens saving and restoring, refitting_
// stops nested resizes, and placing_ stops a resize from undoing a placement being applied.
LONG Width(const RECT& rect) {
    return rect.right - rect.left;
}

LONG Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

bool AnyMonitorLeftOrAboveOrigin() {
    bool negative = false;
    // The lambda captures nothing, as a Windows callback must be a plain function; the result
    // travels through the LPARAM instead.
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, RECT* area, LPARAM data) -> BOOL {
            // Coordinates start at the primary monitor's top left corner, so a 1920 pixel wide
            // monitor to its left begins at -1920.
            if (area->left < 0 || area->top < 0) {
                *reinterpret_cast<bool*>(data) = true;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&negative));
    return negative;
}

// The width spans all monitors, but the bottom is that of the primary monitor's work area. Two
// 1920x1080 monitors side by side, with a 40 pixel taskbar at the bottom of the primary one, give
// 3840 and 1040.
ScreenEdges CurrentScreenEdges() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return ScreenEdges{GetSystemMetrics(SM_CXVIRTUALSCREEN), work.bottom,
                       AnyMonitorLeftOrAboveOrigin()};
}

}  // namespace

// --- The size around the terminal --------------------------------------------------------

SIZE FrameSizing::CalcFrameSizeForTerminal(int width, int height) {
    // A minimized window's rectangles say nothing about the space its bars need, so the last
    // computedSize_ is left as it is.
    if (IsIconic(Window()) != FALSE) {
        return SIZE{0, 0};
    }
    RECT window{};
    GetWindowRect(Window(), &window);
    // What the window needs beyond the terminal's area: its frame, the bars around the view
    // and the view's own edges and scroll bars, as laid out now.
    RECT terminal{};
    const View* view = frame_.GetActiveView();
    // Without an active view the frame's own client area is measured, and the bars inside it are
    // then not counted.
    GetClientRect(view != nullptr ? view->GetSafeHwnd() : Window(), &terminal);
    // A window of 1000x700 whose view has a client area of 960x600 gives an overhead of 40x100.
    const SIZE overhead{Width(window) - Width(terminal), Height(window) - Height(terminal)};
    computedSize_ = FrameSizeForTerminal(
        overhead, SIZE{width, height},
        SIZE{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)});
    return computedSize_;
}

// A zero width or height means the remembered terminal size. With dontMove the frame size and
// resize steps are still worked out, but the window is left alone.
void FrameSizing::ResizeToTerminal(int width, int height, bool dontMove) {
    if (Window() == nullptr || IsIconic(Window()) != FALSE || refitting_) {
        return;
    }
    // MoveWindow sends its size messages before it returns, and they can lead back here; the
    // nested call then ends at once. No path may leave between here and the reset at the end, or
    // later resizes would be ignored.
    refitting_ = true;
    if (width != 0 && height != 0) {
        terminalSize_ = ClampToVirtualScreen(
            SIZE{width, height},
            SIZE{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)});
    }
    const SessionConfig* active = ActiveSessionConfig(document_);
    const bool visible = IsWindowVisible(Window()) != FALSE;
    // A hidden window is fitted only for a session other than the default one. Otherwise the size
    // is just remembered for a later call.
    if (terminalSize_.cx > 0 && terminalSize_.cy > 0 &&
        (visible || (active != nullptr && !active->IsDefaultSession()))) {
        const SIZE size = CalcFrameSizeForTerminal(terminalSize_.cx, terminalSize_.cy);
        // Maximized and full screen, the window manager decides the size; a placement being
        // applied brings its own.
        if (!dontMove && !placing_ && !site_.IsFullScreen() && IsZoomed(Window()) == FALSE) {
            RECT window{};
            GetWindowRect(Window(), &window);
            // The top left corner stays put, so the window grows to the right and downwards; an
            // unchanged size causes no move.
            if (Width(window) != size.cx || Height(window) != size.cy) {
                MoveWindow(Window(), window.left, window.top, size.cx, size.cy, TRUE);
            }
        }
        // Has to follow CalcFrameSizeForTerminal, whose computedSize_ it reads.
        UpdateResizeIncrements();
    }
    refitting_ = false;
}

// Measures the surroundings again for the same terminal size, so changed bars alter the window and
// not the terminal. Does nothing before a first size is known.
void FrameSizing::RefitToTerminal() {
    ResizeToTerminal(terminalSize_.cx, terminalSize_.cy, false);
}

void FrameSizing::UpdateResizeIncrements() {
    // The terminal counts in cells: its area over the rows and columns the status pane shows
    // (what is left over is the terminal's margin, which stays in the base).
    if (status_.GetStatusRows() <= 0 || status_.GetStatusColumns() <= 0) {
        return;
    }
    // An area of 810x490 with 80 columns and 24 rows gives cells of 10x20, and 10 pixels are left
    // over each way.
    const SIZE cell{terminalSize_.cx / status_.GetStatusColumns(),
                    terminalSize_.cy / status_.GetStatusRows()};
    // Fewer pixels than columns or rows divide to 0; the earlier increments then stay in force.
    if (cell.cx <= 0 || cell.cy <= 0) {
        return;
    }
    RECT window{};
    RECT client{};
    GetWindowRect(Window(), &window);
    GetClientRect(Window(), &client);
    const SIZE frame{Width(window) - Width(client), Height(window) - Height(client)};
    // The base is the client size with no cells in it. With a computed size of 850x600, a frame of
    // 16x60 and 80x24 cells of 10x20, it is 34x60.
    const SIZE base{computedSize_.cx - frame.cx - status_.GetStatusColumns() * cell.cx,
                    computedSize_.cy - frame.cy - status_.GetStatusRows() * cell.cy};
    SetResizeIncrements(Window(), base, cell);
}

void FrameSizing::OnGetMinMaxInfo(MINMAXINFO* limits) const {
    // With resizing disabled the user cannot change the size the terminal gave the window.
    if (limits != nullptr && IsWindowVisible(Window()) != FALSE && IsZoomed(Window()) == FALSE &&
        site_.IsResizeDisabled() && computedSize_.cx > 0 && computedSize_.cy > 0) {
        // Equal minimum and maximum sizes leave no room to drag. Hidden or maximized windows, and
        // those without a computed size yet, keep the limits passed in.
        limits->ptMinTrackSize = POINT{computedSize_.cx, computedSize_.cy};
        limits->ptMaxTrackSize = limits->ptMinTrackSize;
    }
}

// --- Placement ---------------------------------------------------------------------------

void FrameSizing::PlaceInitially(CREATESTRUCTW& create) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const SessionConfig* session = ActiveSessionConfig(document_);
    const bool isDefault = session == nullptr || session->IsDefaultSession();
    const bool saveSessionState = global->Get(opt::global::SaveSessionWindowState) != 0;
    // The size comes from the session's own placement only if per-session window state is saved
    // and the session is not the default one; otherwise it comes from the global placement.
    const RECT normal = !isDefault && saveSessionState
                            ? session->Get(opt::WindowPlacement).rcNormalPosition
                            : global->Get(opt::global::WindowPlacement).rcNormalPosition;
    InitialPlacementInput input;
    input.size = SIZE{Width(normal), Height(normal)};
    input.commandLinePosition = options_.positionGiven;
    input.saveSessionWindowState = saveSessionState;
    input.defaultSession = isDefault;
    input.sessionUsesPosition = session != nullptr && session->Get(opt::UsePosition);
    input.sessionNormalTopLeft = POINT{normal.left, normal.top};
    // The global coordinates take their edge flags from the start options, while the session's
    // below bring their own.
    input.globalPosition = StoredPosition{static_cast<int>(global->Get(opt::global::XPosition)),
                                          static_cast<int>(global->Get(opt::global::YPosition)),
                                          options_.xRelativeLeft, options_.yRelativeTop};
    if (session != nullptr) {
        input.sessionPosition = StoredPosition{static_cast<int>(session->Get(opt::XPosition)),
                                               static_cast<int>(session->Get(opt::YPosition)),
                                               session->Get(opt::XPositionRelativeLeft),
                                               session->Get(opt::YPositionRelativeTop)};
    }
    InitialPlacement placed = ChooseInitialPlacement(input, CurrentScreenEdges());
    // Without a usable size the caller's cx and cy stay, which may be CW_USEDEFAULT.
    if (placed.size.cx > 0 && placed.size.cy > 0) {
        create.cx = placed.size.cx;
        create.cy = placed.size.cy;
    }
    if (!placed.hasPosition) {
        return;
    }
    if (placed.onWorkArea) {
        // A taskbar along the left or top of the monitor does not cover the window.
        const LONG width = create.cx != CW_USEDEFAULT ? create.cx : 0;
        // CW_USEDEFAULT is a marker with a large negative value and would spoil the rectangle,
        // which serves only to find the monitor; 0 takes its place.
        const LONG height = create.cy != CW_USEDEFAULT ? create.cy : 0;
        const RECT rect{placed.position.x, placed.position.y, placed.position.x + width,
                        placed.position.y + height};
        MONITORINFO info{};
        info.cbSize = sizeof(info);
        if (GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info) != FALSE) {
            // With a 60 pixel taskbar on the left, the work area starts 60 to the right of the
            // monitor, so x = 100 becomes 160. A taskbar on the right or at the bottom shifts
            // nothing.
            placed.position.x += info.rcWork.left - info.rcMonitor.left;
            placed.position.y += info.rcWork.top - info.rcMonitor.top;
        }
    }
    create.x = placed.position.x;
    create.y = placed.position.y;
}

void FrameSizing::SetWindowPlacementFromConfig(bool usePosition) {
    // Before the first activation the request is only noted, a later one replacing it, and
    // OnFirstActivation carries it out. The optional tells a request with false from no request.
    if (!activated_) {
        pendingPlacement_ = usePosition;
        return;
    }
    SessionConfig* session = ActiveSessionConfig(document_);
    // A position given on the command line wins over the stored one for the session started that
    // way.
    if (Window() == nullptr || IsIconic(Window()) != FALSE || session == nullptr ||
        (session->IsCommandLine() && options_.positionGiven)) {
        return;
    }
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const bool fromSession =
        global->Get(opt::global::SaveSessionWindowState) != 0 && !session->IsDefaultSession();
    // This is a copy, so the changes made to its rectangle below do not reach the settings by
    // themselves.
    WINDOWPLACEMENT placement = fromSession ? session->Get(opt::WindowPlacement)
                                            : global->Get(opt::global::WindowPlacement);
    RECT& normal = placement.rcNormalPosition;
    if (usePosition) {
        const ScreenEdges edges = CurrentScreenEdges();
        const POINT at =
            ConvertStoredPosition(StoredPosition{static_cast<int>(session->Get(opt::XPosition)),
                                                 static_cast<int>(session->Get(opt::YPosition)),
                                                 session->Get(opt::XPositionRelativeLeft),
                                                 session->Get(opt::YPositionRelativeTop)},
                                  SIZE{Width(normal), Height(normal)}, edges);
        // The right side is complete before the assignment, so Width and Height still read the old
        // rectangle: 100,100,900,700 moved to 50,20 becomes 50,20,850,620.
        normal = RECT{at.x, at.y, at.x + Width(normal), at.y + Height(normal)};
    }
    // If either edge is 0 no placement is applied, but the full-screen setting below still is.
    if (normal.right != 0 && normal.bottom != 0) {
        // A placement saved on a larger screen, or around a maximised window, comes back
        // whole on the work area of the monitor it lies on.
        MONITORINFO monitor{sizeof(MONITORINFO), {}, {}, 0};
        if (GetMonitorInfoW(MonitorFromRect(&normal, MONITOR_DEFAULTTONEAREST), &monitor)) {
            normal = FitIntoWorkArea(normal, monitor.rcWork);
        }
        // Windows requires the length to be set before it accepts the structure.
        placement.length = sizeof(placement);
        ApplyPlacement(placement);
    }
    // The call is a toggle, so without the second test a window already full screen would leave
    // that state.
    if (session->Get(opt::IsFullScreen) && !site_.IsFullScreen()) {
        site_.ToggleFullScreen();
    }
}

void FrameSizing::SavePlacement() {
    // Saving before the first activation would overwrite the stored placement before it could be
    // applied. Minimized and full-screen states are skipped, so the last ordinary placement
    // survives them.
    if (Window() == nullptr || !activated_ || IsIconic(Window()) != FALSE || site_.IsFullScreen()) {
        return;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (GetWindowPlacement(Window(), &placement) == FALSE) {
        return;
    }
    if (SessionConfig* session = ActiveSessionConfig(document_)) {
        session->Set(opt::WindowPlacement, placement);
    }
    GetGlobalConfig()->Set(opt::global::WindowPlacement, placement);
}

void FrameSizing::ApplyPlacement(const WINDOWPLACEMENT& placement) {
    // Applying a placement sends size messages during the call; the flag keeps ResizeToTerminal
    // from moving the window back to the terminal's size.
    placing_ = true;
    ::platform::SetWindowPlacement(Window(), &placement);
    placing_ = false;
}

// OnFirstActivation compares this corner with the current one to see whether the window was moved
// in between.
void FrameSizing::RecordCreatedPlace() {
    RECT window{};
    GetWindowRect(Window(), &window);
    createdAt_ = POINT{window.left, window.top};
}

int FrameSizing::FirstShowCommand(int showCommand) const {
    if (activated_ || showCommand == SW_SHOWMINNOACTIVE) {
        return showCommand;
    }
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    const SessionConfig* session = ActiveSessionConfig(document_);
    // The saved state replaces the caller's command only if it is maximized or normal; any other
    // value, such as the 0 of an empty placement, returns showCommand.
    const UINT saved = global->Get(opt::global::SaveSessionWindowState) != 0 && session != nullptr
                           ? session->Get(opt::WindowPlacement).showCmd
                           : global->Get(opt::global::WindowPlacement).showCmd;
    // A saved minimized state opens as a normal window.
    return saved == SW_SHOWMAXIMIZED || saved == SW_SHOWNORMAL ? static_cast<int>(saved)
                                                               : showCommand;
}

void FrameSizing::AfterActivateFrame(int showCommand) {
    // A window first shown minimized without activation skips the first-activation steps but still
    // counts as activated, so later placement requests act at once.
    if (!activated_ && showCommand != SW_SHOWMINNOACTIVE) {
        OnFirstActivation();
    }
    activated_ = true;
}

void FrameSizing::OnFirstActivation() {
    // Must be set first: SetWindowPlacementFromConfig would otherwise only note the request again,
    // and SavePlacement would return without saving.
    activated_ = true;
    const SessionConfig* session = ActiveSessionConfig(document_);
    RECT window{};
    GetWindowRect(Window(), &window);
    // A window created at 100,100 and now at 140,130 keeps its new place, unless a placement
    // request is pending.
    const bool movedByOpener = window.left != createdAt_.x || window.top != createdAt_.y;
    if (pendingPlacement_.has_value()) {
        SetWindowPlacementFromConfig(*pendingPlacement_);
    } else if (session != nullptr && session->IsDefaultSession() && !movedByOpener) {
        SetWindowPlacementFromConfig(session->Get(opt::UsePosition));
    }
    pendingPlacement_.reset();
    if (!keepCursor_ && document_ != nullptr) {
        document_->HomeActiveCursor();
    }
    // Comes last, so that the placement just applied is the one recorded.
    SavePlacement();
}

void FrameSizing::OnActivate(bool active) {
    // Activation while still hidden does not count as the first one. AfterActivateFrame tests the
    // same flag, so whichever comes first does the work.
    if (!activated_ && active && IsWindowVisible(Window()) != FALSE) {
        OnFirstActivation();
    }
    SavePlacement();
}

void FrameSizing::OnMove() {
    // Windows parks a minimized window far off screen, and a full-screen one sits at its monitor's
    // corner; neither is a position to come back to.
    if (activated_ && IsIconic(Window()) == FALSE && !site_.IsFullScreen()) {
        RECT window{};
        GetWindowRect(Window(), &window);
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        global->Set(opt::global::XPosition, window.left);
        global->Set(opt::global::YPosition, window.top);
    }
    SavePlacement();
}

// Null while the frame has no window, which the resizing, restoring and saving methods test before
// they start.
HWND FrameSizing::Window() const {
    return frame_.GetSafeHwnd();
}
