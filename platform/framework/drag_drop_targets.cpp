// Drop targets by window, and a message-only window per registering thread through which
// a drag on another thread calls them.
#include "platform/framework/drag_drop_targets.h"

#include <map>
#include <mutex>

#include "platform/window/window.h"

namespace platform {
namespace {

// Keeps one map from window to drop target, shared by all threads under a mutex, and carries calls
// on a target to the thread that registered it. RegisterDragDrop stores the target with that
// thread's caller window, FindDropTarget hands both out with a new reference, and
// CallOnTargetThread sends the caller window a message whose lParam points at the function to run.
// The mutex guards the map and is not held while such a function runs.
constexpr UINT kRunTargetCall = WM_APP + 1;
constexpr char16_t kTargetCallerClass[] = u"DropTargetCaller";

struct RegisteredTarget {
    IDropTarget* target = nullptr;  // one reference, the registry's
    HWND caller = nullptr;
};

struct DropTargetRegistry {
    std::mutex lock;
    std::map<HWND, RegisteredTarget> targets;
};

DropTargetRegistry& TheDropTargets() {
    // Never deleted, so the registry stays usable for calls that come during static destruction at
    // exit.
    static DropTargetRegistry* registry = new DropTargetRegistry;
    return *registry;
}

LRESULT TargetCallerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRunTargetCall) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The calling thread's caller window, made on first use.
HWND ThreadTargetCaller() {
    thread_local HWND caller = nullptr;
    if (caller == nullptr || !IsWindow(caller)) {
        caller = drag_drop::MakeMessageWindow(kTargetCallerClass, TargetCallerProcedure);
    }
    return caller;
}

}  // namespace

HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
    // The caller window belongs to the current thread, so this check makes the target's calls run
    // on the window's own thread.
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
        return DRAGDROP_E_INVALIDHWND;
    }
    if (target == nullptr) {
        return E_INVALIDARG;
    }
    HWND caller = ThreadTargetCaller();
    if (caller == nullptr) {
        return E_OUTOFMEMORY;
    }
    DropTargetRegistry& registry = TheDropTargets();
    std::lock_guard guard(registry.lock);
    if (registry.targets.count(window) != 0) {
        return DRAGDROP_E_ALREADYREGISTERED;
    }
    target->AddRef();
    registry.targets[window] = RegisteredTarget{target, caller};
    return S_OK;
}

HRESULT RevokeDragDrop(HWND window) {
    IDropTarget* target = nullptr;
    {
        DropTargetRegistry& registry = TheDropTargets();
        std::lock_guard guard(registry.lock);
        auto found = registry.targets.find(window);
        if (found == registry.targets.end()) {
            return DRAGDROP_E_NOTREGISTERED;
        }
        target = found->second.target;
        registry.targets.erase(found);
    }
    // Released after the lock is gone: the last Release may run the target's destructor, and the
    // mutex would deadlock if that came back to the registry.
    target->Release();
    return S_OK;
}

namespace drag_drop {

FoundTarget FindDropTarget(HWND window) {
    DropTargetRegistry& registry = TheDropTargets();
    for (HWND place = window; place != nullptr; place = GetAncestor(place, GA_PARENT)) {
        std::lock_guard guard(registry.lock);
        auto found = registry.targets.find(place);
        if (found != registry.targets.end()) {
            // Taken under the lock, so a RevokeDragDrop on another thread cannot drop the last
            // reference before the finder has its own.
            found->second.target->AddRef();
            return FoundTarget{place, found->second.target, found->second.caller};
        }
    }
    return FoundTarget{};
}

HWND MakeMessageWindow(const char16_t* className, WNDPROC procedure) {
    WNDCLASSW windowClass{};
    if (!GetClassInfoW(nullptr, className, &windowClass)) {
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = className;
        RegisterClassW(&windowClass);  // another thread may have been first: that is fine
    }
    return CreateWindowExW(0, className, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                           nullptr);
}

bool CallOnTargetThread(HWND caller, const std::function<void()>& call) {
    // The procedure answers 1 after running the call; a send to a window that no longer exists
    // gives 0.
    return SendMessageW(caller, kRunTargetCall, 0, reinterpret_cast<LPARAM>(&call)) == 1;
}

}  // namespace drag_drop

}  // namespace platform
