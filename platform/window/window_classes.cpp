// Window classes: registration, lookup by name or atom, and removal.
#include <algorithm>

#include "platform/errors.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_classes.h"
#include "platform/window/window_system.h"

namespace platform {

namespace windowing {

// Keeps the process's window classes in one list, and finds a class by scanning it for an atom or
// a name compared without case. The lookup takes no lock itself: callers hold the system lock
// across the lookup and whatever they do with the result, so two threads cannot register the same
// name at once. Registration stores a private copy that the queries read back, and removal is
// refused while a window uses the class. A null name finds nothing.
std::shared_ptr<WindowClass> FindClassLocked(const char16_t* name) {
    if (name == nullptr) {
        return nullptr;
    }
    for (const auto& windowClass : System().classes) {
        if (IS_INTRESOURCE(name) ? windowClass->atom == reinterpret_cast<std::uintptr_t>(name)
                                 : CompareNoCase(windowClass->name, name) == 0) {
            return windowClass;
        }
    }
    return nullptr;
}

}  // namespace windowing

using namespace windowing;

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
    // The order matters: null and atom-valued names are ruled out before the first character is
    // read, because an atom is a small number in a pointer and cannot be dereferenced.
    if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr ||
        windowClass->lpszClassName == nullptr || IS_INTRESOURCE(windowClass->lpszClassName) ||
        windowClass->lpszClassName[0] == 0 || windowClass->cbClsExtra < 0 ||
        windowClass->cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    if (FindClassLocked(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    if (system.nextAtom == 0) {  // every atom handed out
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    auto made = std::make_shared<WindowClass>();
    made->name = windowClass->lpszClassName;
    // This copies the caller's pointers too, so the names are then redirected to the class's own
    // strings and the caller may free its text. A menu given as a resource number is no string and
    // stays as it is.
    made->info = *windowClass;
    if (windowClass->lpszMenuName != nullptr && !IS_INTRESOURCE(windowClass->lpszMenuName)) {
        made->menuName = windowClass->lpszMenuName;
        made->info.lpszMenuName = made->menuName.c_str();
    }
    made->info.lpszClassName = made->name.c_str();
    // The counter only moves forward here, so unregistering a class does not make its atom
    // available again.
    made->atom = system.nextAtom++;
    system.classes.push_back(made);
    return made->atom;
}

BOOL UnregisterClassW(const char16_t* className, HINSTANCE) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    auto found = FindClassLocked(className);
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows refer to their class by shared pointer, so comparing pointers is enough to find one
    // in use.
    for (const auto& [value, window] : system.windows) {
        if (window->windowClass == found) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    system.classes.erase(std::find(system.classes.begin(), system.classes.end(), found));
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, const char16_t* className, WNDCLASSW* windowClass) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    auto found = FindClassLocked(className);
    if (!found) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // With a null output the call only tests whether the class exists. The names in the filled
    // structure point into the registered class, not into copies made for the caller.
    if (windowClass != nullptr) {
        *windowClass = found->info;
    }
    return TRUE;
}

int GetClassNameW(HWND window, char16_t* className, int count) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        return 0;
    }
    if (className == nullptr || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string& name = found->windowClass->name;
    // One unit is kept for the terminator: for "Button" and a count of 5, 4 units are copied,
    // className[4] becomes 0 and 4 is returned. The check above guarantees count is at least 1, so
    // the subtraction cannot wrap; a count of 1 writes just the terminator.
    const std::size_t copied = std::min(name.size(), static_cast<std::size_t>(count) - 1);
    std::copy_n(name.data(), copied, className);
    className[copied] = 0;
    return static_cast<int>(copied);
}

ULONG_PTR GetClassLongPtrW(HWND window, int index) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = FindWindowLocked(window);
    if (found == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A class without an icon also gives 0, so the return value alone does not tell that from a
    // failure.
    if (index == GCLP_HICON) {
        return reinterpret_cast<ULONG_PTR>(found->windowClass->info.hIcon);
    }
    if (index == GCLP_HCURSOR) {
        return reinterpret_cast<ULONG_PTR>(found->windowClass->info.hCursor);
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

}  // namespace platform
