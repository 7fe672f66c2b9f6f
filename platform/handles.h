// Handles: the process's table of kernel objects.
//
// A handle names one kernel object (an event, mutex, thread, file, file mapping, ...) and
// holds one reference to it; the object ends when its last handle is closed and nothing
// else (a thread waiting on it, say) still uses it. Handle values are never reused within
// a process, so a stale handle is refused with ERROR_INVALID_HANDLE instead of reaching a
// newer object. 0 and INVALID_HANDLE_VALUE are never valid.
#pragma once

#include <memory>

#include "platform/types.h"

namespace platform {

using HANDLE = void*;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

// The base of every object a handle can name. Kinds of objects derive from it; their
// destructor does what closing the last handle does on the platform.
class KernelObject {
public:
    virtual ~KernelObject() = default;
    // The operating system's descriptor behind the object (an open file, say), or -1.
    // Lets one kind of object work on another without knowing it (a mapping of a file).
    virtual int NativeDescriptor() const { return -1; }
};

// Enters the object into the table and returns its new handle.
HANDLE InsertHandle(std::shared_ptr<KernelObject> object);

// The object a handle names, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<KernelObject> LookupHandle(HANDLE handle);

// The object a handle names when it is of kind T, else null with ERROR_INVALID_HANDLE.
template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle);

// Removes the handle from the table and drops its reference. FALSE with
// ERROR_INVALID_HANDLE for a handle that is not in the table.
BOOL CloseHandle(HANDLE handle);

// Sets ERROR_INVALID_HANDLE; used by LookupHandleAs.
void SetInvalidHandleError();

template <class T>
std::shared_ptr<T> LookupHandleAs(HANDLE handle) {
    auto object = LookupHandle(handle);
    if (!object) {
        return nullptr;
    }
    auto typed = std::dynamic_pointer_cast<T>(object);
    if (!typed) {
        SetInvalidHandleError();
    }
    return typed;
}

}  // namespace platform
