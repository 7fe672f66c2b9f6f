// Update regions (one bounding rectangle per window) and the paint calls.
#include "platform/window/window_paint.h"

#include <algorithm>
#include <mutex>

#include "platform/errors.h"
#include "platform/window/window.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// Keeps one bounding update rectangle per window and turns it into paint calls. InvalidateLocked
// grows the rectangle and wakes the window's thread, ValidateRect shrinks it, and BeginPaint
// copies it out and clears it before anything is drawn, so that an invalidation made while
// painting starts a new region. The system lock guards this state and is released before messages
// are sent or hooks are called. The drawing layer's hooks have a mutex of their own and are copied
// out under it. EndPaint must follow BeginPaint to give back the context and the caret.
bool IsEmpty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// Rectangles that do not meet give a reversed result, which IsEmpty recognises: {0, 0, 10, 10} and
// {20, 0, 30, 10} give {20, 0, 10, 10}.
RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// What is left of `region` after taking `rect` out, as a bounding rectangle.
RECT Subtract(const RECT& region, const RECT& rect) {
    // Only a cut across the whole width or height can leave a smaller bounding box. {0, 0, 100,
    // 100} less {0, 0, 100, 40} leaves {0, 40, 100, 100}.
    const bool coversWidth = rect.left <= region.left && rect.right >= region.right;
    const bool coversHeight = rect.top <= region.top && rect.bottom >= region.bottom;
    RECT rest = region;
    if (coversWidth && coversHeight) {
        return RECT{0, 0, 0, 0};
    }
    if (coversWidth) {
        // The second half of each test keeps a rectangle that lies wholly outside from stretching
        // the region. A band in the middle, say rows 40 to 60 of 100, matches neither branch, as
        // the box around the two remaining pieces is the region itself.
        if (rect.top <= region.top && rect.bottom > region.top) {
            rest.top = rect.bottom;
        } else if (rect.bottom >= region.bottom && rect.top < region.bottom) {
            rest.bottom = rect.top;
        }
    } else if (coversHeight) {
        if (rect.left <= region.left && rect.right > region.left) {
            rest.left = rect.right;
        } else if (rect.right >= region.right && rect.left < region.right) {
            rest.right = rect.left;
        }
    }
    return rest;
}

}  // namespace

namespace windowing {

void InvalidateLocked(Window& window, const RECT* rect, bool erase) {
    const RECT area = ClientAreaOf(window);
    const RECT added = rect != nullptr ? Intersect(*rect, area) : area;
    // A rectangle outside the client area changes nothing: `erase` is not recorded and the thread
    // is not woken.
    if (IsEmpty(added)) {
        return;
    }
    if (window.hasUpdate) {
        // The union also covers what lies between: {0, 0, 10, 10} and {50, 50, 60, 60} become {0,
        // 0, 60, 60}.
        window.update =
            RECT{std::min(window.update.left, added.left), std::min(window.update.top, added.top),
                 std::max(window.update.right, added.right),
                 std::max(window.update.bottom, added.bottom)};
    } else {
        window.update = added;
        SetHasUpdateLocked(window, true);
    }
    // One request with `erase` holds for the whole region until it is painted or fully validated.
    window.erase = window.erase || erase;
    WakeLocked(*window.thread);
}

// Must be called while the child still has WS_VISIBLE, since a hidden child is ignored. Its
// rectangle is passed on as client coordinates of the parent and clipped there.
void InvalidateUncoveredLocked(const Window& child) {
    if (child.parent == nullptr || (child.style & WS_VISIBLE) == 0) {
        return;
    }
    Window* parent = FindWindowLocked(child.parent);
    if (parent != nullptr && (parent->style & WS_VISIBLE) != 0) {
        InvalidateLocked(*parent, &child.rect, true);
    }
}

}  // namespace windowing

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        return FALSE;
    }
    // The result is TRUE for a known window even when clipping leaves nothing to add.
    InvalidateLocked(*found, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        return FALSE;
    }
    if (found->hasUpdate) {
        found->update = rect != nullptr ? Subtract(found->update, *rect) : RECT{0, 0, 0, 0};
        // The erase flag goes with the last of the region; otherwise a later invalidation without
        // `erase` would inherit it.
        if (IsEmpty(found->update)) {
            SetHasUpdateLocked(*found, false);
            found->erase = false;
        }
    }
    return TRUE;
}

// The third parameter is ignored: the call neither erases nor changes the region.
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        return FALSE;
    }
    if (rect != nullptr) {
        *rect = found->hasUpdate ? found->update : RECT{0, 0, 0, 0};
    }
    return found->hasUpdate ? TRUE : FALSE;
}

namespace {

// Each set is stored and copied whole under the lock, so a reader cannot get half of an old set
// and half of a new one.
struct PaintHookSlot {
    std::mutex lock;
    PaintContextHooks hooks;
    BackgroundHooks background;
};

PaintHookSlot& PaintHooks() {
    // The slot is never deleted, so it stays usable for calls made while static objects are being
    // destroyed at exit.
    static PaintHookSlot* slot = new PaintHookSlot;
    return *slot;
}

PaintContextHooks CurrentPaintHooks() {
    PaintHookSlot& slot = PaintHooks();
    std::lock_guard guard(slot.lock);
    return slot.hooks;
}

BackgroundHooks CurrentBackgroundHooks() {
    PaintHookSlot& slot = PaintHooks();
    std::lock_guard guard(slot.lock);
    return slot.background;
}

}  // namespace

void SetPaintContextHooks(PaintContextHooks hooks) {
    PaintHookSlot& slot = PaintHooks();
    std::lock_guard guard(slot.lock);
    slot.hooks = hooks;
}

void SetBackgroundHooks(BackgroundHooks hooks) {
    PaintHookSlot& slot = PaintHooks();
    std::lock_guard guard(slot.lock);
    slot.background = hooks;
}

BOOL FillBackground(HWND window, HDC dc, HBRUSH brush) {
    const BackgroundHooks hooks = CurrentBackgroundHooks();
    if (hooks.fill == nullptr || brush == nullptr || dc == nullptr) {
        return FALSE;
    }
    return hooks.fill(window, dc, brush);
}

HBRUSH DefaultControlColors(HDC dc, UINT message) {
    const BackgroundHooks hooks = CurrentBackgroundHooks();
    // Relies on the WM_CTLCOLOR... messages being consecutive, from WM_CTLCOLORMSGBOX to
    // WM_CTLCOLORSTATIC.
    if (hooks.controlColors == nullptr || message < WM_CTLCOLORMSGBOX ||
        message > WM_CTLCOLORSTATIC) {
        return nullptr;
    }
    return hooks.controlColors(dc, message);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        Window* found = FindWindowLocked(window);
        if (found == nullptr || paint == nullptr) {
            if (found != nullptr) {
                SetLastError(ERROR_INVALID_PARAMETER);
            }
            return nullptr;
        }
        *paint = PAINTSTRUCT{};
        // The window's own handle value is the token used when no hook supplies a context;
        // EndPaint compares against it to know that there is nothing to release.
        paint->hdc = reinterpret_cast<HDC>(window);
        paint->fErase = found->erase ? TRUE : FALSE;
        paint->rcPaint = found->hasUpdate ? found->update : RECT{0, 0, 0, 0};
        // The region is cleared under the same lock that read it, so an invalidation arriving from
        // another thread in between cannot be lost.
        SetHasUpdateLocked(*found, false);
        found->erase = false;
        found->update = RECT{0, 0, 0, 0};
    }
    TakeCaretAwayForPaint(window);
    // The context is made outside the lock: its back end asks the window system again.
    const PaintContextHooks hooks = CurrentPaintHooks();
    if (hooks.begin != nullptr) {
        HDC dc = hooks.begin(window, paint->rcPaint);
        if (dc != nullptr) {
            paint->hdc = dc;
        }
    }
    // Sent after the context exists, because it travels in wParam, and outside the lock, because
    // the window procedure may call functions that take it.
    if (paint->fErase != FALSE &&
        SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) != 0) {
        paint->fErase = FALSE;
    }
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    const PaintContextHooks hooks = CurrentPaintHooks();
    if (hooks.end != nullptr && paint != nullptr && paint->hdc != reinterpret_cast<HDC>(window)) {
        hooks.end(window, paint->hdc);
    }
    // Undoes TakeCaretAwayForPaint from BeginPaint, even when `paint` is null or there is no hook.
    BringCaretBackAfterPaint(window);
    return IsWindow(window);
}

BOOL UpdateWindow(HWND window) {
    bool paint = false;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        Window* found = FindWindowLocked(window);
        if (found == nullptr) {
            return FALSE;
        }
        // Decided under the lock and acted on after it is released. A hidden or message-only
        // window still gets TRUE, but no WM_PAINT.
        paint = found->hasUpdate && (found->style & WS_VISIBLE) != 0 && !found->messageOnly;
    }
    if (paint) {
        SendMessageW(window, WM_PAINT, 0, 0);
    }
    return TRUE;
}

}  // namespace platform
