// Where windows lie, read in one hold of the window system's lock: for code that reads the
// layout of a whole tree of windows at once (composing a top-level window's picture), where
// a call per window and per question (GetWindow, GetWindowRect, GetClientRect,
// ClientToScreen, GetWindowLongW) would take the lock each time and could see the windows
// change between the calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

struct WindowLayout {
    HWND window = nullptr;
    RECT windowRect{};  // on the screen, as GetWindowRect gives it
    RECT clientRect{};  // on the screen: the client area from its ClientToScreen origin
    DWORD style = 0;    // GWL_STYLE
    DWORD exStyle = 0;  // GWL_EXSTYLE
    // How many entries after this one hold the window's descendants (in a tree's layout):
    // each child followed by its own descendants, the children in z-order, top first.
    std::size_t descendants = 0;
};

// The layout of one window (its descendants left out). FALSE with
// ERROR_INVALID_WINDOW_HANDLE when `window` is no window; the layout is then all zero.
BOOL GetWindowLayout(HWND window, WindowLayout* layout);

// The layout of `root` and all its descendants, `root` first. FALSE with
// ERROR_INVALID_WINDOW_HANDLE when `root` is no window; the tree is then empty.
// `generation` (when not null) receives the WindowLayoutGeneration the tree was read in.
BOOL GetWindowTreeLayout(HWND root, std::vector<WindowLayout>* tree,
                         std::uint64_t* generation = nullptr);

// A number that changes whenever a window is made or destroyed, or changes its rectangle,
// style, extended style, parent or place in the z-order: while it stays the one a layout was
// read in, the layout still holds, and need not be read again.
std::uint64_t WindowLayoutGeneration();

// Calls `visit` with the entry of each child of the window at `index` of a tree's layout,
// top first.
template <typename Visit>
void ForEachChildInLayout(const std::vector<WindowLayout>& tree, std::size_t index, Visit visit) {
    const std::size_t end = index + 1 + tree[index].descendants;
    for (std::size_t child = index + 1; child < end; child += 1 + tree[child].descendants) {
        visit(child);
    }
}

}  // namespace platform
