// Where windows lie, read in one hold of the window system's lock: for code that reads the
// layout of a whole tree of windows at once (composing a top-level window's picture), where
// a call per window and per question (GetWindow, GetWindowRect, GetClientRect,
// ClientToScreen, GetWindowLongW) would take the lock each time and could see the windows
// change between the calls.
#pragma once

#include <cstddef>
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
BOOL GetWindowTreeLayout(HWND root, std::vector<WindowLayout>* tree);

// The entries of the children of the window at `index` of a tree's layout, top first.
std::vector<std::size_t> ChildrenInLayout(const std::vector<WindowLayout>& tree,
                                          std::size_t index);

}  // namespace platform
