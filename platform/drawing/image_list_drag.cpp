// The drag image of each thread, in a transparent top-level window of its own.
#include "platform/drawing/image_list_drag.h"

#include "platform/window/window.h"

namespace platform {
namespace {

// Shows a dragged image in a small topmost window that follows the points it is given. The state
// lives in one DragImage per thread: ImageList_BeginDrag fills it, the first ImageList_DragEnter
// makes the window, moves and show calls act on that window, and ImageList_EndDrag destroys it and
// resets the state.
constexpr char16_t kDragImageClass[] = u"DragImageWindow";

struct DragImage {
    HIMAGELIST list = nullptr;
    int index = 0;
    POINT hotspot{};
    SIZE size{};
    HWND lock = nullptr;  // the window the points are given in
    HWND window = nullptr;
    bool shown = false;
};

thread_local DragImage drag;

LRESULT DragImageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window, &paint);
        if (drag.list != nullptr) {
            ImageList_Draw(drag.list, drag.index, dc, 0, 0, ILD_NORMAL);
        }
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_NCHITTEST) {
        // Lets mouse hits pass through to the window beneath, which would otherwise be covered by
        // the image.
        return static_cast<LRESULT>(HTTRANSPARENT);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeDragWindow() {
    // The class is registered once for the process, though each thread makes its own window. The
    // size comes from drag.size, so a drag must have begun.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &DragImageProcedure;
        windowClass.lpszClassName = kDragImageClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    return CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_TRANSPARENT, kDragImageClass,
                           u"", WS_POPUP, 0, 0, drag.size.cx, drag.size.cy, nullptr, nullptr,
                           nullptr, nullptr);
}

// Places the image with its hot spot at the point of the lock window and shows it when the
// drag shows.
void Place(int x, int y) {
    RECT outer{};
    GetWindowRect(drag.lock, &outer);
    // With the lock window at (100, 50), point (20, 30) and hot spot (8, 8), the image goes to
    // (112, 72). A hidden image stays hidden while it moves.
    SetWindowPos(drag.window, HWND_TOPMOST, outer.left + x - drag.hotspot.x,
                 outer.top + y - drag.hotspot.y, 0, 0,
                 SWP_NOSIZE | SWP_NOACTIVATE | (drag.shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

}  // namespace

BOOL ImageList_BeginDrag(HIMAGELIST list, int index, int hotspotX, int hotspotY) {
    int cx = 0;
    int cy = 0;
    // A second drag on the thread is refused until ImageList_EndDrag clears the list.
    if (drag.list != nullptr || index < 0 || index >= ImageList_GetImageCount(list) ||
        ImageList_GetIconSize(list, &cx, &cy) == FALSE) {
        return FALSE;
    }
    drag = DragImage{list, index, POINT{hotspotX, hotspotY}, SIZE{cx, cy}, nullptr, nullptr, false};
    return TRUE;
}

BOOL ImageList_DragEnter(HWND lock, int x, int y) {
    if (drag.list == nullptr || !IsWindow(lock)) {
        return FALSE;
    }
    // The window is kept after ImageList_DragLeave, so entering again reuses it.
    if (drag.window == nullptr) {
        drag.window = MakeDragWindow();
        if (drag.window == nullptr) {
            return FALSE;
        }
    }
    drag.lock = lock;
    drag.shown = true;
    Place(x, y);
    return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
    if (drag.window == nullptr || drag.lock == nullptr) {
        return FALSE;
    }
    Place(x, y);
    return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL show) {
    if (drag.window == nullptr) {
        return FALSE;
    }
    drag.shown = show != FALSE;
    ShowWindow(drag.window, drag.shown ? SW_SHOWNA : SW_HIDE);
    return TRUE;
}

BOOL ImageList_DragLeave(HWND) {
    if (drag.window == nullptr) {
        return FALSE;
    }
    drag.shown = false;
    ShowWindow(drag.window, SW_HIDE);
    // Without a lock window ImageList_DragMove fails until the next ImageList_DragEnter; the list
    // and window stay for that call.
    drag.lock = nullptr;
    return TRUE;
}

void ImageList_EndDrag() {
    if (drag.window != nullptr) {
        // The window goes before the state is reset, since the reset drops its handle. The image
        // list itself is not destroyed.
        DestroyWindow(drag.window);
    }
    drag = DragImage{};
}

}  // namespace platform
