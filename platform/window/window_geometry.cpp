// Window geometry and show state: rectangles, coordinates, position, size, z-order.
#include <algorithm>

#include "platform/errors.h"
#include "platform/window/window.h"
#include "platform/window/window_peer_protocol.h"
#include "platform/window/window_system.h"

namespace platform {

namespace windowing {

// Works in the coordinates of window.rect: the screen for a top-level window, the parent's client
// area for a child. The thickest frame style wins. As WS_CAPTION includes WS_DLGFRAME, a captioned
// window without WS_THICKFRAME gets the dialog frame. If the frame were 4 and the caption 20, a
// window at (100, 50, 500, 350) without scroll bars would have the client rectangle (104, 74, 496,
// 346).
RECT ClientRectOf(const Window& window) {
    const DWORD style = window.style;
    const RECT& windowRect = window.rect;
    int frame = 0;
    if ((style & WS_THICKFRAME) != 0) {
        frame = kSizingFrameWidth;
    } else if ((style & WS_DLGFRAME) != 0) {
        frame = kDialogFrameWidth;
    } else if ((style & WS_BORDER) != 0) {
        frame = kBorderWidth;
    }
    if ((window.exStyle & WS_EX_CLIENTEDGE) != 0) {
        frame += kClientEdge;
    }
    // WS_CAPTION is two bits, and both must be set; a plain border alone shares one of them and
    // has no caption.
    const int caption = (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
    const int vertical = (style & WS_VSCROLL) != 0 ? kScrollBarSize : 0;
    const int horizontal = (style & WS_HSCROLL) != 0 ? kScrollBarSize : 0;
    RECT client{windowRect.left + frame, windowRect.top + frame + caption,
                windowRect.right - frame - vertical, windowRect.bottom - frame - horizontal};
    // A window smaller than its frame gets an empty client area, not one of negative size.
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

// The same area moved to the origin: (104, 74, 496, 346) becomes (0, 0, 392, 272).
RECT ClientAreaOf(const Window& window) {
    const RECT client = ClientRectOf(window);
    return RECT{0, 0, client.right - client.left, client.bottom - client.top};
}

// Packs the lParam of WM_SIZE, width low and height high, each cut to 16 bits.
LPARAM ClientSizeParameter(const Window& window) {
    const RECT client = ClientAreaOf(window);
    return MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom));
}

// Packs the lParam of WM_MOVE: the corner of the client area, not of the frame, relative to the
// parent's client area for a child.
LPARAM ClientPositionParameter(const Window& window) {
    const RECT client = ClientRectOf(window);
    return MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top));
}

RECT ScreenRectLocked(const Window& window) {
    RECT result = window.rect;
    // A child's rectangle is stored relative to its parent's client area, so the parent's client
    // origin on the screen is added. A top-level rectangle is already in screen coordinates.
    if (Window* parent = ParentLocked(window)) {
        const POINT base = ClientOriginLocked(*parent);
        result = RECT{result.left + base.x, result.top + base.y, result.right + base.x,
                      result.bottom + base.y};
    }
    return result;
}

// Climbs the parents and adds up their client corners. A frameless child at (10, 20) in a parent
// whose client origin is (104, 74) has its own origin at (114, 94). The lock must be held
// throughout, since the parents are looked up on the way.
POINT ClientOriginLocked(const Window& window) {
    const RECT client = ClientRectOf(window);
    POINT origin{client.left, client.top};
    if (Window* parent = ParentLocked(window)) {
        const POINT base = ClientOriginLocked(*parent);
        origin.x += base.x;
        origin.y += base.y;
    }
    return origin;
}

}  // namespace windowing

using namespace windowing;

namespace {

// Moves a point by the window's client origin (sign 1: to the screen, -1: from it).
BOOL ShiftByClientOrigin(HWND window, POINT* point, LONG sign) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr || point == nullptr) {
        return FALSE;
    }
    // With an origin of (114, 94), the client point (5, 5) becomes (119, 99) with sign 1, and sign
    // -1 takes it back.
    const POINT origin = ClientOriginLocked(*found);
    point->x += sign * origin.x;
    point->y += sign * origin.y;
    return TRUE;
}

// Gives the wParam of WM_SIZE. Minimised is tested first and wins if both bits are set.
WPARAM SizeKind(DWORD style) {
    if ((style & WS_MINIMIZE) != 0) {
        return SIZE_MINIMIZED;
    }
    return (style & WS_MAXIMIZE) != 0 ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// Replaces the pending update area with the whole client area, asks for the background and frame
// too, and wakes the owning thread because it now has painting to do. It must run after the new
// rectangle is stored, as the area is computed from it.
void InvalidateWholeLocked(Window& window) {
    window.update = ClientAreaOf(window);
    SetHasUpdateLocked(window, true);
    window.erase = true;
    MarkFrameLocked(window);
    WakeLocked(*window.thread);
}

// Fills `rect` with what `read` makes of the window, under the lock.
BOOL ReadRect(HWND window, RECT* rect, RECT (*read)(const Window&)) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr || rect == nullptr) {
        // The error is set here only when the window exists and the caller's pointer is null.
        if (found != nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
        }
        return FALSE;
    }
    *rect = read(*found);
    return TRUE;
}

}  // namespace

BOOL GetWindowRect(HWND window, RECT* rect) {
    return ReadRect(window, rect, ScreenRectLocked);
}

BOOL GetClientRect(HWND window, RECT* rect) {
    return ReadRect(window, rect, ClientAreaOf);
}

BOOL ClientToScreen(HWND window, POINT* point) {
    return ShiftByClientOrigin(window, point, 1);
}

BOOL ScreenToClient(HWND window, POINT* point) {
    return ShiftByClientOrigin(window, point, -1);
}

// Works in two stages: under the lock it stores the new place, style and z-order and notes what
// changed; after the lock is released it tells the back end and sends the messages. Window
// procedures may call back into these functions or destroy the window, so the second stage uses
// just the handle and saved values.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    bool moved = false;
    bool sized = false;
    bool restyled = false;
    LPARAM position = 0;
    LPARAM size = 0;
    WPARAM kind = SIZE_RESTORED;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        Window* found = FindLiveWindowLocked(window);
        if (found == nullptr) {
            return FALSE;
        }
        RECT rect = found->rect;
        if ((flags & SWP_NOMOVE) == 0) {
            // A move keeps the size: (10, 10, 110, 60) moved to (30, 40) becomes (30, 40, 130,
            // 90). The size step comes second because it measures from the new left and top.
            rect = RECT{x, y, x + (rect.right - rect.left), y + (rect.bottom - rect.top)};
        }
        if ((flags & SWP_NOSIZE) == 0) {
            // Negative sizes count as 0, so right and bottom do not fall before left and top.
            rect.right = rect.left + std::max(width, 0);
            rect.bottom = rect.top + std::max(height, 0);
        }
        moved = rect.left != found->rect.left || rect.top != found->rect.top;
        sized = rect.right - rect.left != found->rect.right - found->rect.left ||
                rect.bottom - rect.top != found->rect.bottom - found->rect.top;
        // Must come before the new rectangle is stored: the call is given only the window, which
        // still holds the old place at this point.
        if ((moved || sized) && (flags & SWP_NOREDRAW) == 0) {
            InvalidateUncoveredLocked(*found);
        }
        found->rect = rect;
        // The normal place is what ShowWindow goes back to, so a rectangle set while minimised or
        // maximised must not overwrite it.
        if ((found->style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0) {
            found->normal = rect;
        }
        if ((flags & SWP_NOZORDER) == 0 && found->parent == nullptr &&
            (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
            const DWORD exStyle = insertAfter == HWND_TOPMOST ? found->exStyle | WS_EX_TOPMOST
                                                              : found->exStyle & ~WS_EX_TOPMOST;
            // Noted only when the bit really changes, so repeating HWND_TOPMOST does not notify
            // the back end of new attributes.
            restyled = exStyle != found->exStyle;
            found->exStyle = exStyle;
        }
        if ((flags & SWP_FRAMECHANGED) != 0) {
            // The style may have changed the frame, and with it the client area.
            sized = true;
            MarkFrameLocked(*found);
        }
        if ((flags & SWP_NOZORDER) == 0) {
            // The list runs from the topmost window to the bottom one. Moving D after A in A, B,
            // C, D first removes D and then inserts it behind A, giving A, D, B, C.
            auto& siblings = SiblingsLocked(*found);
            auto place = std::find(siblings.begin(), siblings.end(), window);
            // A window placed after itself keeps its position; once erased, it could not be found
            // as its own neighbour and would jump to the top.
            if (place != siblings.end() && insertAfter != window) {
                siblings.erase(place);
                if (insertAfter == HWND_BOTTOM) {
                    siblings.push_back(window);
                } else {
                    // Searched only after the erase, which shifts the entries and makes earlier
                    // iterators unusable.
                    auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
                    // HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST and windows that are no
                    // siblings all put the window on top.
                    siblings.insert(after == siblings.end() ? siblings.begin() : after + 1, window);
                }
            }
        }
        // A pure move does not repaint the window's own content; a new size or a changed frame
        // does.
        if (sized && (found->style & WS_VISIBLE) != 0 && (flags & SWP_NOREDRAW) == 0) {
            InvalidateWholeLocked(*found);
        }
        // Computed while the lock still protects the window, for the messages sent after it is
        // released.
        position = ClientPositionParameter(*found);
        size = ClientSizeParameter(*found);
        kind = SizeKind(found->style);
    }
    // ShowWindow takes the lock itself, so it is called after the block above. If both flags are
    // given, showing wins.
    if ((flags & SWP_SHOWWINDOW) != 0) {
        ShowWindow(window, SW_SHOWNA);
    } else if ((flags & SWP_HIDEWINDOW) != 0) {
        ShowWindow(window, SW_HIDE);
    }
    if (restyled) {
        TellBackendChanged(window, WindowChange::Attributes);
    }
    // The back end learns the new place before the window procedure does.
    if (moved || sized) {
        TellBackendChanged(window, WindowChange::Placed);
    }
    if (moved) {
        SendMessageW(window, WM_MOVE, 0, position);
    }
    // SWP_FRAMECHANGED also leads here, so WM_SIZE can arrive with an unchanged size.
    if (sized) {
        SendMessageW(window, WM_SIZE, kind, size);
    }
    return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    // SWP_NOZORDER is needed because the null insertAfter equals HWND_TOP and would otherwise
    // raise the window.
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND window) {
    // The zeros are ignored thanks to the two flags. HWND_TOP matches no sibling, which puts the
    // window first in its list.
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Turns the command into new style bits, stores them under the lock, then notifies the back end
// and the window. The result is whether the window was visible before, not whether the call
// succeeded.
BOOL ShowWindow(HWND window, int command) {
    // Peer windows are not changed here: the command is handed on and the answer becomes the
    // result.
    if (IsPeerWindow(window)) {
        return static_cast<BOOL>(AskPeerQuestion(window, PeerQuestion::Show, command));
    }
    bool wasVisible = false;
    bool visible = false;
    bool stateChanged = false;
    bool placed = false;
    bool moved = false;
    LPARAM size = 0;
    LPARAM position = 0;
    WPARAM kind = SIZE_RESTORED;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        Window* found = FindLiveWindowLocked(window);
        if (found == nullptr) {
            return FALSE;
        }
        const DWORD before = found->style;
        const bool wasMinimized = (before & WS_MINIMIZE) != 0;
        DWORD style = before;
        switch (command) {
            case SW_HIDE:
                style &= ~WS_VISIBLE;
                break;
            case SW_RESTORE:
                // A window minimised from maximised returns to maximised on the first SW_RESTORE.
                // A second one finds it no longer minimised and takes it to its normal place.
                if (wasMinimized && found->restoreToMaximized) {
                    style = (style | WS_VISIBLE | WS_MAXIMIZE) & ~WS_MINIMIZE;
                    break;
                }
                style = (style | WS_VISIBLE) & ~(WS_MINIMIZE | WS_MAXIMIZE);
                break;
            case SW_SHOWNORMAL:
            case SW_SHOWDEFAULT:
                // Unlike SW_RESTORE, this ignores restoreToMaximized and goes straight to the
                // normal state.
                style = (style | WS_VISIBLE) & ~(WS_MINIMIZE | WS_MAXIMIZE);
                break;
            case SW_SHOWMINIMIZED:
            case SW_MINIMIZE:
            case SW_SHOWMINNOACTIVE:
                // Recorded only on the way into the minimised state. Minimising twice would
                // otherwise store false, because the first time already cleared WS_MAXIMIZE.
                if (!wasMinimized) {
                    found->restoreToMaximized = (before & WS_MAXIMIZE) != 0;
                }
                style = (style | WS_VISIBLE | WS_MINIMIZE) & ~WS_MAXIMIZE;
                break;
            case SW_SHOWMAXIMIZED:
                style = (style | WS_VISIBLE | WS_MAXIMIZE) & ~WS_MINIMIZE;
                break;
            case SW_SHOWNOACTIVATE:
            case SW_SHOW:
            case SW_SHOWNA:
                // Minimised and maximised bits stay, so a minimised window is shown minimised.
                style |= WS_VISIBLE;
                break;
            default:
                // Returns before the style is stored, so an unknown command leaves the window as
                // it was.
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
        }
        // Done before the new style is stored, while the window still counts as visible.
        if ((before & WS_VISIBLE) != 0 && (style & WS_VISIBLE) == 0) {
            InvalidateUncoveredLocked(*found);
        }
        found->style = style;
        wasVisible = (before & WS_VISIBLE) != 0;
        visible = (style & WS_VISIBLE) != 0;
        // Going from maximised to minimised counts as a change as well, though neither state is
        // the normal one.
        stateChanged =
            (before & (WS_MINIMIZE | WS_MAXIMIZE)) != (style & (WS_MINIMIZE | WS_MAXIMIZE));
        if (stateChanged && (style & (WS_MINIMIZE | WS_MAXIMIZE)) == 0) {
            // Back from minimised or maximised: the window takes its normal place again.
            const RECT& normal = found->normal;
            const RECT& rect = found->rect;
            // rect refers to found->rect itself, so both comparisons must be made before the
            // assignment below, after which they would find no difference.
            moved = normal.left != rect.left || normal.top != rect.top;
            placed = moved || normal.right - normal.left != rect.right - rect.left ||
                     normal.bottom - normal.top != rect.bottom - rect.top;
            found->rect = normal;
            position = ClientPositionParameter(*found);
        }
        // Needed when the window appears or takes another place. A change of state alone does not
        // repaint everything here.
        if (visible && (!wasVisible || placed)) {
            InvalidateWholeLocked(*found);
        }
        // Read after the normal rectangle is back, so WM_SIZE reports the restored size.
        size = ClientSizeParameter(*found);
        kind = SizeKind(style);
    }
    // The back end is told first, the state before the place; then the window gets WM_MOVE,
    // WM_SHOWWINDOW and WM_SIZE in that order, each only if it applies.
    if (visible != wasVisible || stateChanged) {
        TellBackendChanged(window, WindowChange::Shown);
    }
    if (placed) {
        TellBackendChanged(window, WindowChange::Placed);
    }
    if (moved) {
        SendMessageW(window, WM_MOVE, 0, position);
    }
    if (visible != wasVisible) {
        SendMessageW(window, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    }
    if (stateChanged) {
        SendMessageW(window, WM_SIZE, kind, size);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    // A window counts as visible only if it and each ancestor have WS_VISIBLE. A visible child of
    // a hidden parent gives FALSE, and so does an unknown handle, which skips the loop.
    while (found != nullptr) {
        if ((found->style & WS_VISIBLE) == 0) {
            return FALSE;
        }
        if (found->parent == nullptr) {
            return TRUE;
        }
        found = ParentLocked(*found);
    }
    return FALSE;
}

BOOL IsIconic(HWND window) {
    // Asked before the lock is taken, since a peer window's state comes from the answer and not
    // from a local style.
    if (IsPeerWindow(window)) {
        return AskPeerQuestion(window, PeerQuestion::Iconic) != 0 ? TRUE : FALSE;
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    return found != nullptr && (found->style & WS_MINIMIZE) != 0 ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    // A maximised window that was then minimised gives FALSE, because ShowWindow clears
    // WS_MAXIMIZE and remembers it in restoreToMaximized.
    return found != nullptr && (found->style & WS_MAXIMIZE) != 0 ? TRUE : FALSE;
}

}  // namespace platform
