// Windows coming and going: creation with its messages, destruction by the owner thread.
#include <unistd.h>

#include <algorithm>

#include "platform/errors.h"
#include "platform/window/window.h"
#include "platform/window/window_classes.h"
#include "platform/window/window_peer_protocol.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// The rectangle a window starts with, in its parent's client coordinates.
RECT InitialRect(bool child, int x, int y, int width, int height) {
    // A default x decides for both coordinates: whatever y holds is dropped with it.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    // The width decides for the height in the same way, and a child with default size starts out
    // empty.
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : kDefaultWindowWidth;
        height = child ? 0 : kDefaultWindowHeight;
    }
    // Negative sizes count as zero, so right and bottom never fall below left and top: x 10 with
    // width -5 gives left and right both 10.
    return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// Enters a new window into the table (under the lock); null with the last error.
HWND InsertWindowLocked(DWORD exStyle, const char16_t* className, DWORD style, int x, int y,
                        int width, int height, HWND parent, HMENU menu, HINSTANCE instance) {
    WindowSystem& system = System();
    auto windowClass = FindClassLocked(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    const bool messageOnly = parent == HWND_MESSAGE;
    Window* parentWindow = nullptr;
    if (parent != nullptr && !messageOnly) {
        parentWindow = FindLiveWindowLocked(parent);
        if (parentWindow == nullptr) {
            return nullptr;
        }
    } else if (child && !messageOnly) {
        // A child needs a real parent to live in; only the message-only parent is excused from
        // this.
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    auto queue = CurrentQueueLocked();
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return nullptr;
    }
    auto window = std::make_shared<Window>();
    // The counter only moves forward here, so the handle of a destroyed window is not given out
    // again by stepping back.
    window->handle = reinterpret_cast<HWND>(system.nextHandle);
    system.nextHandle += 2;
    window->windowClass = windowClass;
    window->thread = queue;
    window->messageOnly = messageOnly;
    window->style = style & ~WS_VISIBLE;  // shown after WM_CREATE
    window->exStyle = exStyle;
    window->instance = instance;
    window->procedure = windowClass->info.lpfnWndProc;
    window->extra.assign(static_cast<std::size_t>(windowClass->info.cbWndExtra), 0);
    // The child defaults need a real parent as well as WS_CHILD; a message-only window takes the
    // top-level default size even with that style.
    window->rect = InitialRect(child && parentWindow != nullptr, x, y, width, height);
    window->normal = window->rect;
    if (parentWindow != nullptr && child) {
        window->parent = parent;
        // For a child the menu argument carries its id, the value GWLP_ID reads later.
        window->id = static_cast<LONG_PTR>(reinterpret_cast<std::uintptr_t>(menu));
        // New windows enter at the front of their list, here and for the top-level lists below, so
        // the newest comes first.
        parentWindow->children.insert(parentWindow->children.begin(), window->handle);
    } else {
        if (parentWindow != nullptr) {
            // The owner of a top-level window is the top-level window above `parent`.
            Window* owner = parentWindow;
            while (owner->parent != nullptr) {
                owner = FindWindowLocked(owner->parent);
            }
            window->owner = owner->handle;
        }
        auto& list = messageOnly ? system.messageOnly : system.topLevel;
        list.insert(list.begin(), window->handle);
    }
    system.windows[reinterpret_cast<std::uintptr_t>(window->handle)] = window;
    return window->handle;
}

// Takes a window out without WM_DESTROY or WM_NCDESTROY, for one that refused WM_NCCREATE and so
// never finished its setup.
void RemoveSilently(HWND window) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    RemoveWindowsLocked({window});
}

}  // namespace

// Enters the window into the table under the lock, then sends the creation messages without it,
// since the window procedure may call back into the window functions. That procedure may also
// destroy the window at any of these steps, which is why its existence is checked again before
// showing it and before returning the handle.
HWND CreateWindowExW(DWORD exStyle, const char16_t* className, const char16_t* windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param) {
    HWND window = nullptr;
    CREATESTRUCTW create{};
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        window = InsertWindowLocked(exStyle, className, style, x, y, width, height, parent, menu,
                                    instance);
        if (window == nullptr) {
            return nullptr;
        }
        const Window& made = *FindWindowLocked(window);
        // Position and size come from the stored rectangle, so the receiver sees resolved numbers
        // instead of CW_USEDEFAULT. The style is the one asked for, with WS_VISIBLE still in it.
        // The record lives on this stack frame and is valid only while the two creation messages
        // are handled.
        create = CREATESTRUCTW{param,
                               instance,
                               menu,
                               parent,
                               static_cast<int>(made.rect.bottom - made.rect.top),
                               static_cast<int>(made.rect.right - made.rect.left),
                               static_cast<int>(made.rect.top),
                               static_cast<int>(made.rect.left),
                               static_cast<LONG>(style),
                               windowName,
                               className,
                               exStyle};
    }
    const LPARAM createParameter = reinterpret_cast<LPARAM>(&create);
    if (SendMessageW(window, WM_NCCREATE, 0, createParameter) == 0) {
        RemoveSilently(window);
        return nullptr;
    }
    // The window has already accepted WM_NCCREATE, so this refusal goes through the full
    // destruction with its messages.
    if (SendMessageW(window, WM_CREATE, 0, createParameter) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    if (!IsWindow(window)) {  // destroyed by its own creation messages
        return nullptr;
    }
    TellBackendCreated(window);
    LPARAM size = 0;
    LPARAM position = 0;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        // Looked up afresh, because no pointer into the table is kept across the messages. The two
        // parameters are copied out so that WM_SIZE and WM_MOVE can be sent after the lock is
        // released.
        if (Window* found = FindWindowLocked(window)) {
            size = ClientSizeParameter(*found);
            position = ClientPositionParameter(*found);
        }
    }
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, size);
    SendMessageW(window, WM_MOVE, 0, position);
    if ((style & WS_VISIBLE) != 0 && IsWindow(window)) {
        ShowWindow(window, SW_SHOW);
    }
    return IsWindow(window) ? window : nullptr;
}

// Works in three stages: under the lock it marks the whole subtree and notes what must follow;
// without the lock it destroys owned windows, gives up focus and capture and sends the messages;
// under the lock again it removes the subtree. The windows stay in the table until their last
// message is handled, so their handlers can still read their data.
BOOL DestroyWindow(HWND window) {
    std::vector<HWND> owned;
    std::vector<HWND> subtree;
    bool hadFocus = false;
    bool hadCapture = false;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        Window* found = FindWindowLocked(window);
        if (found == nullptr) {
            return FALSE;
        }
        if (!IsCurrentThreadWindowLocked(*found)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A handler that calls DestroyWindow on a window already going down ends here, so the
        // messages are not sent twice.
        if (found->destroying) {
            return TRUE;
        }
        for (Window* member : SubtreeLocked(*found)) {
            member->destroying = true;
            subtree.push_back(member->handle);
        }
        for (const auto& [value, other] : system.windows) {
            // Owned windows are only collected here, since destroying them takes the lock and
            // sends messages. Those already being destroyed are passed over.
            if (IsAmong(other->owner, subtree) && !other->destroying) {
                if (IsCurrentThreadWindowLocked(*other)) {
                    owned.push_back(other->handle);
                } else {
                    other->owner = nullptr;  // another thread's window outlives its owner
                }
            }
        }
        const auto& queue = *found->thread;
        // Focus and capture count as held when any window of the subtree has them, not just the
        // one named in the call.
        hadFocus = IsAmong(queue.focus, subtree);
        hadCapture = IsAmong(queue.capture, subtree);
        InvalidateUncoveredLocked(*found);
        found->style &= ~WS_VISIBLE;
        SetHasUpdateLocked(*found, false);
    }
    for (HWND member : owned) {
        DestroyWindow(member);
    }
    if (hadFocus) {
        SetFocus(nullptr);
    }
    if (hadCapture) {
        ReleaseCapture();
    }
    TellBackendDestroyed(window);
    // The two messages run in opposite orders: for a subtree listed as A, B, C, WM_DESTROY goes to
    // A, B, C and WM_NCDESTROY to C, B, A.
    for (HWND member : subtree) {
        SendMessageW(member, WM_DESTROY, 0, 0);
    }
    for (auto member = subtree.rbegin(); member != subtree.rend(); ++member) {
        SendMessageW(*member, WM_NCDESTROY, 0, 0);
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    RemoveWindowsLocked(subtree);
    return TRUE;
}

BOOL IsWindow(HWND window) {
    // Peer windows are asked before the lock is taken, so the lock is not held while waiting for
    // the answer.
    if (IsPeerWindow(window)) {
        return AskPeerQuestion(window, PeerQuestion::Exists) != 0 ? TRUE : FALSE;
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    return FindLiveWindowLocked(window) != nullptr ? TRUE : FALSE;
}

// Returns 0 for an unknown window and then leaves processId unwritten, so callers must check the
// result before using it.
DWORD GetWindowThreadProcessId(HWND window, DWORD* processId) {
    if (IsPeerWindow(window)) {
        const auto thread = static_cast<DWORD>(AskPeerQuestion(window, PeerQuestion::Thread));
        if (thread != 0 && processId != nullptr) {
            *processId = static_cast<DWORD>(ProcessOfPeerWindow(window));
        }
        return thread;
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        return 0;
    }
    if (processId != nullptr) {
        *processId = static_cast<DWORD>(getpid());
    }
    return found->thread->threadId;
}

}  // namespace platform
