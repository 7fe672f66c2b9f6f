// Window words: user data, styles, id, procedure, owner and the class's extra bytes.
#include <cstring>

#include "platform/errors.h"
#include "platform/window/window.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// Reads or replaces one word of a window (under the lock); `size` is the width of the
// word in the extra bytes. False with the last error for a bad index.
bool AccessWordLocked(Window& window, int index, std::size_t size, const LONG_PTR* value,
                      LONG_PTR* previous) {
    // The named words ignore `size`; an index that matches none of them is taken as an offset into
    // the extra bytes.
    switch (index) {
        case GWLP_USERDATA:
            *previous = window.userData;
            if (value != nullptr) {
                window.userData = *value;
            }
            return true;
        // The style passes through the signed LONG, so with a 64-bit LONG_PTR a style of
        // 0x80000000 reads back as 0xFFFFFFFF80000000. The extended style behaves alike.
        case GWL_STYLE:
            *previous = static_cast<LONG>(window.style);
            if (value != nullptr) {
                window.style = static_cast<DWORD>(*value);
            }
            return true;
        case GWL_EXSTYLE:
            *previous = static_cast<LONG>(window.exStyle);
            if (value != nullptr) {
                window.exStyle = static_cast<DWORD>(*value);
            }
            return true;
        case GWLP_ID:
            *previous = window.id;
            if (value != nullptr) {
                window.id = *value;
            }
            return true;
        case GWLP_WNDPROC:
            *previous = reinterpret_cast<LONG_PTR>(window.procedure);
            if (value != nullptr) {
                // A window must keep a procedure to call, so null is refused and the old one
                // stays.
                if (*value == 0) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return false;
                }
                window.procedure = reinterpret_cast<WNDPROC>(*value);
            }
            return true;
        case GWLP_HINSTANCE:
            *previous = reinterpret_cast<LONG_PTR>(window.instance);
            if (value != nullptr) {
                window.instance = reinterpret_cast<HINSTANCE>(*value);
            }
            return true;
        case GWLP_HWNDPARENT:
            *previous =
                reinterpret_cast<LONG_PTR>(window.parent != nullptr ? window.parent : window.owner);
            // Only the owner can be replaced here. For a child the value is ignored and the call
            // still reports the parent.
            if (value != nullptr && window.parent == nullptr) {
                HWND owner = reinterpret_cast<HWND>(*value);
                // A new owner must be in the window table; null is accepted and clears the owner.
                if (owner != nullptr && FindWindowLocked(owner) == nullptr) {
                    return false;
                }
                window.owner = owner;
            }
            return true;
        default:
            break;
    }
    // The sign is tested first, because a negative index would turn into a huge offset in the
    // cast. With 8 extra bytes, an 8-byte word fits only at index 0, while a 4-byte word fits up
    // to index 4.
    if (index < 0 || static_cast<std::size_t>(index) + size > window.extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    BYTE* word = window.extra.data() + index;
    if (size == sizeof(LONG_PTR)) {
        // Copied bytewise because the index may be any offset, aligned or not. The old value is
        // read before the new one overwrites it.
        std::memcpy(previous, word, size);
        if (value != nullptr) {
            std::memcpy(word, value, size);
        }
    } else {
        // The narrow word goes through a LONG so that its sign carries into the wider result:
        // stored bytes of -1 read back as -1.
        LONG narrow = 0;
        std::memcpy(&narrow, word, size);
        *previous = narrow;
        if (value != nullptr) {
            narrow = static_cast<LONG>(*value);
            std::memcpy(word, &narrow, size);
        }
    }
    return true;
}

// A null `value` means read only. The result 0 stands both for a failure and for a word that holds
// 0, so only the last error can tell them apart.
LONG_PTR AccessWord(HWND window, int index, std::size_t size, const LONG_PTR* value) {
    LONG_PTR previous = 0;
    {
        WindowSystem& system = System();
        std::lock_guard guard(system.lock);
        Window* found = FindWindowLocked(window);
        if (found == nullptr || !AccessWordLocked(*found, index, size, value, &previous)) {
            return 0;
        }
    }
    // A new style can change what the window manager shows (a fixed size, opacity).
    if (value != nullptr && (index == GWL_STYLE || index == GWL_EXSTYLE) &&
        static_cast<DWORD>(previous) != static_cast<DWORD>(*value)) {
        // Reached after the lock is released, and only when the style really changed. Comparing as
        // DWORD keeps the sign extension of the old style from looking like a change.
        TellBackendChanged(window, WindowChange::Attributes);
    }
    return previous;
}

}  // namespace

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
    return AccessWord(window, index, sizeof(LONG_PTR), nullptr);
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
    return AccessWord(window, index, sizeof(LONG_PTR), &value);
}

// The result is cut to a LONG, so a pointer-sized word should be read with GetWindowLongPtrW.
LONG GetWindowLongW(HWND window, int index) {
    return static_cast<LONG>(AccessWord(window, index, sizeof(LONG), nullptr));
}

LONG SetWindowLongW(HWND window, int index, LONG value) {
    // Widened into a local because AccessWord takes a pointer to a LONG_PTR; a negative value
    // keeps its sign when it replaces a full-width word.
    const LONG_PTR wide = value;
    return static_cast<LONG>(AccessWord(window, index, sizeof(LONG), &wide));
}

}  // namespace platform
