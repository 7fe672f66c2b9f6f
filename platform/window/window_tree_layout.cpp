// Where a window and its descendants lie, read under one hold of the lock.
#include "platform/window/window_tree_layout.h"

#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

RECT Shifted(const RECT& rect, POINT by) {
    return RECT{rect.left + by.x, rect.top + by.y, rect.right + by.x, rect.bottom + by.y};
}

// The window's layout, `base` being the screen position of its parent's client area (or
// 0,0 for a top-level window).
WindowLayout LayoutLocked(const Window& window, POINT base) {
    return WindowLayout{window.handle,
                        Shifted(window.rect, base),
                        Shifted(ClientRectOf(window), base),
                        window.style,
                        window.exStyle,
                        0};
}

// Adds the window and its descendants to the tree, parent before child.
void AddSubtreeLocked(const Window& window, POINT base, std::vector<WindowLayout>& tree) {
    const std::size_t index = tree.size();
    tree.push_back(LayoutLocked(window, base));
    const POINT inner{tree[index].clientRect.left, tree[index].clientRect.top};
    for (HWND child : window.children) {
        if (const Window* found = FindWindowLocked(child)) {
            AddSubtreeLocked(*found, inner, tree);
        }
    }
    tree[index].descendants = tree.size() - index - 1;
}

// The screen position of the client area of the window's parent (0,0 for none).
POINT ParentBaseLocked(const Window& window) {
    const Window* parent = ParentLocked(window);
    return parent != nullptr ? ClientOriginLocked(*parent) : POINT{0, 0};
}

}  // namespace

BOOL GetWindowLayout(HWND window, WindowLayout* layout) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    const Window* found = FindWindowLocked(window);
    *layout = found != nullptr ? LayoutLocked(*found, ParentBaseLocked(*found)) : WindowLayout{};
    return found != nullptr ? TRUE : FALSE;
}

BOOL GetWindowTreeLayout(HWND root, std::vector<WindowLayout>* tree, std::uint64_t* generation) {
    tree->clear();
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    if (generation != nullptr) {
        *generation = system.layoutGeneration.load(std::memory_order_relaxed);
    }
    const Window* found = FindWindowLocked(root);
    if (found == nullptr) {
        return FALSE;
    }
    AddSubtreeLocked(*found, ParentBaseLocked(*found), *tree);
    return TRUE;
}

std::uint64_t WindowLayoutGeneration() {
    return System().layoutGeneration.load(std::memory_order_acquire);
}

}  // namespace platform
