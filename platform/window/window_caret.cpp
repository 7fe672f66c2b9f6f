// The system caret of each thread: its window, place, hiding count and blinking.
#include "platform/window/window_caret.h"

#include <atomic>
#include <mutex>

#include "platform/errors.h"
#include "platform/window/window.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// Keeps one caret per thread and draws it by inverting its rectangle, so drawing and erasing are
// the same operation and the drawn flag says which comes next. A timer flips it while it shows;
// hiding, moving, painting and destroying first take it away if it is drawn. The caret state is
// thread-local and needs no lock, while the blink time and the painter are process-wide atomics.
constexpr UINT kDefaultCaretBlinkTime = 530;

std::atomic<UINT> caretBlinkTime{kDefaultCaretBlinkTime};

std::atomic<CaretPainter> installedCaretPainter{nullptr};

struct Caret {
    HWND window = nullptr;
    SIZE size{};
    POINT position{};
    // Starts at 1, so a new caret needs one ShowCaret. Two HideCaret calls on a shown caret bring
    // it to 2, and two ShowCaret calls are then needed to show it again.
    int hidden = 1;            // shown at 0
    bool drawn = false;        // its rectangle is inverted now
    bool paintedOver = false;  // taken away while its window paints
    UINT_PTR timer = 0;
};

thread_local Caret caret;

RECT CaretRect() {
    return RECT{caret.position.x, caret.position.y, caret.position.x + caret.size.cx,
                caret.position.y + caret.size.cy};
}

// Inverts the caret's rectangle: drawn becomes taken away and back.
void Flip() {
    const CaretPainter painter = installedCaretPainter.load();
    // Toggled even when there is no painter or the window is gone, so the blink phase goes on
    // without drawing.
    caret.drawn = !caret.drawn;
    if (painter != nullptr && IsWindow(caret.window)) {
        painter(caret.window, CaretRect());
    }
}

void TakeAway() {
    if (caret.drawn) {
        Flip();
    }
}

void BlinkTick(HWND, UINT, UINT_PTR, DWORD) {
    // The window can go while the timer still runs; the first tick after that removes the caret
    // and its timer.
    if (!IsWindow(caret.window)) {
        DestroyCaret();
        return;
    }
    if (caret.hidden == 0 && !caret.paintedOver) {
        Flip();
    }
}

// Starts the blinking afresh with the caret drawn, as after a move or a show.
void RestartBlink() {
    // A timer id of 0 means none is running yet; otherwise the same id is passed again, so the
    // thread keeps one blink timer.
    if (caret.timer == 0) {
        caret.timer = SetTimer(nullptr, 0, caretBlinkTime.load(), &BlinkTick);
    } else {
        SetTimer(nullptr, caret.timer, caretBlinkTime.load(), &BlinkTick);
    }
    if (!caret.drawn && !caret.paintedOver) {
        Flip();
    }
}

bool IsCaretThreadWindow(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    const Window* found = FindLiveWindowLocked(window);
    if (found != nullptr && !IsCurrentThreadWindowLocked(*found)) {
        SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
        return false;
    }
    return found != nullptr;
}

bool IsCaretWindow(HWND window) {
    // The first test matters for a null argument, which would otherwise match a thread that has no
    // caret.
    return caret.window != nullptr && (window == nullptr || window == caret.window);
}

}  // namespace

BOOL CreateCaret(HWND window, HANDLE, int width, int height) {
    if (!IsCaretThreadWindow(window)) {
        return FALSE;
    }
    // Runs only after the window was accepted, so a refused call leaves the earlier caret
    // untouched.
    DestroyCaret();
    caret.window = window;
    caret.size = SIZE{width > 0 ? width : 1, height > 0 ? height : 16};
    return TRUE;
}

BOOL DestroyCaret() {
    if (caret.window == nullptr) {
        return FALSE;
    }
    // Has to come before the reset below, since erasing inverts the rectangle computed from the
    // old window, position and size.
    TakeAway();
    if (caret.timer != 0) {
        KillTimer(nullptr, caret.timer);
    }
    caret = Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND window) {
    // Refusing at 0 keeps the count from going negative, so surplus shows are not saved up against
    // later hides.
    if (!IsCaretWindow(window) || caret.hidden == 0) {
        return FALSE;
    }
    if (--caret.hidden == 0) {
        RestartBlink();
    }
    return TRUE;
}

BOOL HideCaret(HWND window) {
    if (!IsCaretWindow(window)) {
        return FALSE;
    }
    if (caret.hidden++ == 0) {
        TakeAway();
    }
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (caret.window == nullptr) {
        return FALSE;
    }
    // Erases at the old place before the position changes; inverting afterwards would hit the new
    // rectangle and leave the old mark behind.
    TakeAway();
    caret.position = POINT{x, y};
    if (caret.hidden == 0) {
        RestartBlink();
    }
    return TRUE;
}

BOOL GetCaretPos(POINT* point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *point = caret.position;
    return TRUE;
}

UINT GetCaretBlinkTime() {
    return caretBlinkTime.load();
}

BOOL SetCaretBlinkTime(UINT milliseconds) {
    caretBlinkTime.store(milliseconds);
    // Only the calling thread's timer is changed at once; another thread picks up the new time
    // when it next restarts its blinking.
    if (caret.timer != 0) {
        SetTimer(nullptr, caret.timer, milliseconds, &BlinkTick);
    }
    return TRUE;
}

void SetCaretPainter(CaretPainter painter) {
    installedCaretPainter.store(painter);
}

namespace windowing {

void TakeCaretAwayForPaint(HWND window) {
    if (caret.window == window && !caret.paintedOver) {
        TakeAway();
        // While this is set, neither BlinkTick nor RestartBlink flips the caret, so it stays
        // erased until BringCaretBackAfterPaint, whose single flip then draws it.
        caret.paintedOver = true;
    }
}

void BringCaretBackAfterPaint(HWND window) {
    if (caret.window == window && caret.paintedOver) {
        caret.paintedOver = false;
        // The caret may have been hidden during the paint, in which case it stays away.
        if (caret.hidden == 0) {
            Flip();
        }
    }
}

}  // namespace windowing
}  // namespace platform
