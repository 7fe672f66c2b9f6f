// The program's windows in creation order, and stepping to the next or previous one.
#include "terminal/frame/frame_window_list.h"

#include <algorithm>
#include <string_view>

#include "platform/window/top_level_windows.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/main_frame.h"

using namespace platform;

namespace {

// Collects the visible windows of the frame's class and steps between them. BuildWindowList walks
// the stacking order and keeps what IsListedWindow accepts, then sorts by the value in each
// window's user data. ActivateNeighbourWindow builds the list afresh on each call, so no list is
// kept between steps.
bool IsListedWindow(HWND window) {
    char16_t className[64]{};
    const int length = GetClassNameW(window, className, 64);
    return IsWindowVisible(window) != FALSE &&
           std::u16string_view(className, static_cast<std::size_t>(std::max(length, 0))) ==
               MainFrame::kWindowClassName;
}

}  // namespace

std::vector<HWND> BuildWindowList(HWND anyWindow) {
    std::vector<HWND> windows;
    // The limit counts listed windows only; others passed on the way do not use it up.
    for (HWND window = GetWindow(anyWindow, GW_HWNDFIRST);
         window != nullptr && static_cast<int>(windows.size()) < kMaxListedWindows;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsListedWindow(window)) {
            windows.push_back(window);
        }
    }
    std::stable_sort(windows.begin(), windows.end(), [](HWND left, HWND right) {
        return GetWindowLongPtrW(left, GWLP_USERDATA) < GetWindowLongPtrW(right, GWLP_USERDATA);
    });
    return windows;
}

HWND ActivateNeighbourWindow(int step, HWND frame) {
    const std::vector<HWND> windows = BuildWindowList(frame);
    if (windows.empty()) {
        return nullptr;
    }
    const auto count = static_cast<int>(windows.size());
    const auto at = std::find(windows.begin(), windows.end(), frame);
    // A frame that is not in the list, such as a hidden one, counts as the first entry.
    const int index = at != windows.end() ? static_cast<int>(at - windows.begin()) : 0;
    // The remainder can be negative in C++, hence the added count. With 3 windows, index 0 and
    // step -1, -1 % 3 is -1, plus 3 is 2: the last window.
    const int wanted = ((index + step) % count + count) % count;
    const HWND target = windows[static_cast<std::size_t>(wanted)];
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (GetWindowPlacement(target, &placement) != FALSE && placement.showCmd == SW_SHOWMINIMIZED) {
        ShowWindow(target, SW_RESTORE);
    } else {
        BringWindowToTop(target);
    }
    return target;
}
