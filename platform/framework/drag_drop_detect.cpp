// DragDetect: whether a press turns into a drag before the button comes up.
#include <cstdlib>

#include "platform/framework/drag_drop.h"
#include "platform/framework/drag_drop_targets.h"
#include "platform/window/window.h"

namespace platform {
namespace {

enum class DetectStep { Going, Drag, NoDrag };

// What one mouse or keyboard message means for the detection.
DetectStep DetectStepOf(const MSG& message, POINT start) {
    switch (message.message) {
        case WM_MOUSEMOVE:
            return std::abs(message.pt.x - start.x) > kDragWidth / 2 ||
                           std::abs(message.pt.y - start.y) > kDragHeight / 2
                       ? DetectStep::Drag
                       : DetectStep::Going;
        case WM_LBUTTONUP:
            return DetectStep::NoDrag;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            return message.wParam == VK_ESCAPE ? DetectStep::NoDrag : DetectStep::Going;
        default:
            return DetectStep::Going;
    }
}

}  // namespace

BOOL DragDetect(HWND window, POINT point) {
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId() ||
        (GetKeyState(VK_LBUTTON) & 0x8000) == 0) {
        return FALSE;
    }
    SetCapture(window);
    DetectStep step = DetectStep::Going;
    while (step == DetectStep::Going) {
        MSG message{};
        if (drag_drop::ReleasedElsewhere(MK_LBUTTON)) {
            // No release will come: the keys typed since are not the detection's to take.
            step = DetectStep::NoDrag;
        } else if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) {
            // The input in the order it came: a release goes before the keys typed after it.
            step = DetectStepOf(message, point);
        } else if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) {
            step = DetectStep::NoDrag;
        } else {
            WaitMessage();
        }
    }
    if (GetCapture() == window) {
        ReleaseCapture();
    }
    return step == DetectStep::Drag ? TRUE : FALSE;
}

}  // namespace platform
