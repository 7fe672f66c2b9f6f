// The system cursors, the threads' cursors and WM_SETCURSOR.
#include "platform/window/window_cursor.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/window/window.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// System cursor handles are this base plus their IDC_ number, apart from every other handle
// (resource images count up from 0x1C0000).
constexpr std::uintptr_t kSystemCursorBase = 0x1B0000;
// A number missing here, such as 32647, is refused both when a handle is made and when one is
// decoded.
constexpr WORD kSystemCursorIds[] = {32512, 32513, 32514, 32515, 32642, 32643,
                                     32644, 32645, 32646, 32648, 32649, 32650};
// This and the count belong to the calling thread, so they are used without a lock. The cursor is
// still recorded while the count hides it, for ShowCursor to bring back.
thread_local HCURSOR threadCursor = nullptr;
thread_local int displayCount = 0;

bool IsSystemCursorId(std::uintptr_t id) {
    return std::find(std::begin(kSystemCursorIds), std::end(kSystemCursorIds), id) !=
           std::end(kSystemCursorIds);
}

}  // namespace

HCURSOR LoadSystemCursor(const char16_t* id) {
    const auto number = reinterpret_cast<std::uintptr_t>(id);
    // IS_INTRESOURCE is tested first so that a pointer to a real name is not treated as a number.
    // IDC_ARROW, 32512 or 0x7F00, becomes the handle 0x1B7F00.
    if (!IS_INTRESOURCE(id) || !IsSystemCursorId(number)) {
        return nullptr;
    }
    return reinterpret_cast<HCURSOR>(kSystemCursorBase + number);
}

WORD SystemCursorId(HCURSOR cursor) {
    const auto value = reinterpret_cast<std::uintptr_t>(cursor);
    // The first test keeps the unsigned subtraction from wrapping round; the lookup then rejects
    // values that fall between the ids.
    if (value <= kSystemCursorBase || !IsSystemCursorId(value - kSystemCursorBase)) {
        return 0;
    }
    return static_cast<WORD>(value - kSystemCursorBase);
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = std::exchange(threadCursor, cursor);
    // Choosing the same cursor again, or choosing one while the count is below 0, sends nothing to
    // the back end.
    if (previous != cursor && displayCount >= 0) {
        TellBackendCursor(cursor);
    }
    return previous;
}

int ShowCursor(BOOL show) {
    const bool wasShown = displayCount >= 0;
    displayCount += show != FALSE ? 1 : -1;
    const bool shown = displayCount >= 0;
    // Only a crossing between 0 and -1 reaches the back end: 0 to 1 changes just the number, 0 to
    // -1 sends null, and -1 to 0 sends the latest cursor set.
    if (shown != wasShown) {
        TellBackendCursor(shown ? threadCursor : nullptr);
    }
    return displayCount;
}

HCURSOR GetCursor() {
    return threadCursor;
}

namespace windowing {

void SendSetCursor(const MSG& input, WORD hit) {
    if (!IsWindow(input.hwnd)) {
        return;
    }
    SendMessageW(input.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(input.hwnd),
                 MAKELPARAM(hit, static_cast<WORD>(input.message)));
}

LRESULT DefaultSetCursor(HWND window, WPARAM wParam, LPARAM lParam) {
    HWND parent = nullptr;
    HCURSOR classCursor = nullptr;
    {
        // Both values are copied out under the lock, because SendMessageW below runs window
        // procedures and must not be called with it held here.
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        const Window* found = FindWindowLocked(window);
        if (found == nullptr) {
            return FALSE;
        }
        parent = found->parent;
        classCursor = found->windowClass->info.hCursor;
    }
    if (parent != nullptr && SendMessageW(parent, WM_SETCURSOR, wParam, lParam) != FALSE) {
        return TRUE;
    }
    if (LOWORD(static_cast<std::uintptr_t>(lParam)) != HTCLIENT || classCursor == nullptr) {
        return FALSE;
    }
    SetCursor(classCursor);
    return TRUE;
}

}  // namespace windowing
}  // namespace platform
