// Relations between windows: parent, owner, children, siblings in z-order, ancestors.
#include <algorithm>

#include "platform/errors.h"
#include "platform/window/window.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

// The parent wins over the owner, so an owned top-level window yields its owner here, while
// GetAncestor with GA_PARENT yields null for it.
HWND GetParent(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        return nullptr;
    }
    return found->parent != nullptr ? found->parent : found->owner;
}

// All checks come before the first change, so a refused call leaves the tree as it was. Null is
// also the result of a successful call on a window that had no parent, so it does not prove a
// failure.
HWND SetParent(HWND window, HWND newParent) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindLiveWindowLocked(window);
    if (found == nullptr) {
        return nullptr;
    }
    Window* parent = nullptr;
    // Null and HWND_MESSAGE both leave `parent` null; they differ below only in messageOnly.
    if (newParent != nullptr && newParent != HWND_MESSAGE) {
        parent = FindLiveWindowLocked(newParent);
        if (parent == nullptr) {
            return nullptr;
        }
        // A window cannot go below itself.
        for (Window* member : SubtreeLocked(*found)) {
            // A parent from the window's own subtree would close a ring, and the upward walks in
            // GetAncestor and IsChild would not end.
            if (member == parent) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
        }
    }
    const HWND previous = found->parent;
    // The old list must be fetched and cleaned before parent and messageOnly change, since the
    // same call further down has to yield the new list.
    auto& siblings = SiblingsLocked(*found);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    found->parent = parent != nullptr ? newParent : nullptr;
    found->messageOnly = newParent == HWND_MESSAGE;
    // A window with a parent keeps no owner; one that moves to the top level or becomes
    // message-only keeps the owner it had.
    if (parent != nullptr) {
        found->owner = nullptr;
    }
    auto& list = SiblingsLocked(*found);
    // The front of the list is what GetWindow returns for GW_HWNDFIRST, so the window arrives
    // ahead of its new siblings.
    list.insert(list.begin(), window);
    return previous;
}

// Sibling lists run from first to last: with A, B, C, GW_HWNDNEXT of A is B, and GW_HWNDPREV of A
// is null. Null without a new error means that there is no such relative; only an unknown relation
// sets ERROR_INVALID_PARAMETER here.
HWND GetWindow(HWND window, UINT relation) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        return nullptr;
    }
    const auto& siblings = SiblingsLocked(*found);
    switch (relation) {
        case GW_HWNDFIRST:
            return siblings.empty() ? nullptr : siblings.front();
        case GW_HWNDLAST:
            return siblings.empty() ? nullptr : siblings.back();
        case GW_HWNDNEXT:
        case GW_HWNDPREV: {
            // Only these two look for the window among its siblings.
            const auto place = std::find(siblings.begin(), siblings.end(), window);
            if (place == siblings.end()) {
                return nullptr;
            }
            if (relation == GW_HWNDNEXT) {
                return place + 1 == siblings.end() ? nullptr : *(place + 1);
            }
            return place == siblings.begin() ? nullptr : *(place - 1);
        }
        case GW_OWNER:
            return found->owner;
        case GW_CHILD:
            return found->children.empty() ? nullptr : found->children.front();
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

// For a button in dialog D, which is owned by the unowned frame F, GA_PARENT and GA_ROOT give D
// and GA_ROOTOWNER gives F. A window without a parent is its own root.
HWND GetAncestor(HWND window, UINT flags) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        return nullptr;
    }
    switch (flags) {
        case GA_PARENT:
            return found->parent;
        case GA_ROOT:
        case GA_ROOTOWNER:
            while (Window* parent = ParentLocked(*found)) {
                found = parent;
            }
            if (flags == GA_ROOTOWNER) {
                while (found->owner != nullptr) {
                    Window* owner = FindWindowLocked(found->owner);
                    // An owner handle that no longer leads to a window ends the walk, and the last
                    // window reached is the answer.
                    if (owner == nullptr) {
                        break;
                    }
                    found = owner;
                }
            }
            return found->handle;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

// The walk starts at the window's parent, so a window is not its own child. It climbs through any
// number of parents but does not follow owners.
BOOL IsChild(HWND parent, HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    for (found = found != nullptr ? ParentLocked(*found) : nullptr; found != nullptr;
         found = ParentLocked(*found)) {
        if (found->handle == parent) {
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace platform
