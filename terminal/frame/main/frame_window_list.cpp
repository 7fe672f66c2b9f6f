// The program's windows in creation order, the Window menu's entries, stepping to the next
// or previous window, and closing them all.
#include "terminal/frame/main/frame_window_list.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/window/message_queue.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_placement.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/main/frame_ids.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Works out which windows belong to the program by walking the top-level z-order from a given
// handle, keeping those of the frame's class and sorting them by the number in their user data.
// Menu text, activation by command id and stepping all index into that sorted list. It is rebuilt
// on each call and not cached, so an index can mean another window once one is opened, closed,
// shown or hidden. Closing skips the sort and takes hidden windows too.
bool IsFrame(HWND window) {
    char16_t className[64]{};
    const int length = GetClassNameW(window, className, 64);
    return std::u16string_view(className, static_cast<std::size_t>(std::max(length, 0))) ==
           kFrameWindowClassName;
}

// The frames of the process in z-order, visible ones only unless asked.
std::vector<HWND> Frames(HWND anyWindow, bool hiddenToo) {
    std::vector<HWND> windows;
    // The walk covers the siblings of anyWindow, so the handle must be a top-level window; a
    // child's handle would give only the children of its parent.
    for (HWND window = GetWindow(anyWindow, GW_HWNDFIRST); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsFrame(window) && (hiddenToo || IsWindowVisible(window) != FALSE)) {
            windows.push_back(window);
        }
    }
    return windows;
}

std::u16string ListedTitle(HWND window) {
    std::array<char16_t, 256> text{};
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    std::u16string_view title(text.data(), static_cast<std::size_t>(std::max(length, 0)));
    // At most one prefix is removed, because the loop stops at the first match: "Ondrel -
    // Quelltern - host" is listed as "Quelltern - host".
    for (const std::u16string_view prefix : {u"Ondrel - ", u"Quelltern - "}) {
        if (title.starts_with(prefix)) {
            title.remove_prefix(prefix.size());
            break;
        }
    }
    return std::u16string(title);
}

void BringToUser(HWND window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (GetWindowPlacement(window, &placement) != FALSE && placement.showCmd == SW_SHOWMINIMIZED) {
        ShowWindow(window, SW_RESTORE);
    } else {
        BringWindowToTop(window);
    }
}

}  // namespace

std::vector<HWND> BuildWindowList(HWND anyWindow) {
    std::vector<HWND> windows = Frames(anyWindow, false);
    // Frames with equal user data keep their z-order from Frames, since the sort is stable.
    std::stable_sort(windows.begin(), windows.end(), [](HWND left, HWND right) {
        return GetWindowLongPtrW(left, GWLP_USERDATA) < GetWindowLongPtrW(right, GWLP_USERDATA);
    });
    return windows;
}

WindowListEntry WindowListEntryFor(UINT id, HWND frame) {
    WindowListEntry entry;
    if (id < IDM_FRAME_WINDOW_LIST || id > IDM_FRAME_WINDOW_LIST_LAST_ENTRY) {
        return entry;
    }
    const std::size_t index = id - IDM_FRAME_WINDOW_LIST;
    const std::vector<HWND> windows = BuildWindowList(frame);
    if (index >= windows.size()) {
        return entry;
    }
    const HWND window = windows[index];
    const int number = static_cast<int>(index + 1) % 10;
    entry.shown = true;
    entry.text =
        u"&" + std::u16string(1, static_cast<char16_t>(u'0' + number)) + u" " + ListedTitle(window);
    entry.checked = window == frame;
    return entry;
}

HWND ActivateListedWindow(UINT id, HWND anyWindow) {
    // The upper bound here is not the one WindowListEntryFor uses for the menu text. An id in
    // range but past the end of the list is turned away by the size check below.
    if (id < IDM_FRAME_WINDOW_LIST || id > IDM_FRAME_WINDOW_LIST_LAST) {
        return nullptr;
    }
    const std::size_t index = id - IDM_FRAME_WINDOW_LIST;
    const std::vector<HWND> windows = BuildWindowList(anyWindow);
    if (index >= windows.size()) {
        return nullptr;
    }
    BringToUser(windows[index]);
    return windows[index];
}

HWND ActivateNeighbourWindow(int step, HWND frame) {
    const std::vector<HWND> windows = BuildWindowList(frame);
    if (windows.empty()) {
        return nullptr;
    }
    const auto count = static_cast<int>(windows.size());
    const auto at = std::find(windows.begin(), windows.end(), frame);
    // A frame missing from the list, a hidden one for instance, counts as index 0.
    const int index = at != windows.end() ? static_cast<int>(at - windows.begin()) : 0;
    // The remainder of a negative number is negative in C++, hence the added count. With three
    // windows, index 0 and step -1: -1 % 3 is -1, plus 3 is 2, the last window.
    const int wanted = ((index + step) % count + count) % count;
    const HWND target = windows[static_cast<std::size_t>(wanted)];
    BringToUser(target);
    return target;
}

int CloseAllWindows(HWND anyWindow) {
    int asked = 0;
    for (const HWND window : Frames(anyWindow, true)) {
        // The message is posted, not sent, so no window closes during the loop. The result counts
        // the requests queued, not the windows that really close.
        if (PostMessageW(window, WM_CLOSE, 0, 0) != FALSE) {
            ++asked;
        }
    }
    return asked;
}
