// The handle table: a map from never-reused handle values to kernel objects.
#include "platform/handles.h"

#include <mutex>
#include <unordered_map>

#include "platform/errors.h"

namespace platform {
namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    // Handle values step by 4, as on the platform, and start well above the small numbers
    // that code may mistake for handles.
    std::uintptr_t next = 0x1000;
};

HandleTable& Table() {
    static HandleTable* table = new HandleTable;  // outlives static destructors
    return *table;
}

}  // namespace

HANDLE InsertHandle(std::shared_ptr<KernelObject> object) {
    HandleTable& table = Table();
    std::lock_guard guard(table.lock);
    const std::uintptr_t value = table.next;
    table.next += 4;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> LookupHandle(HANDLE handle) {
    HandleTable& table = Table();
    {
        std::lock_guard guard(table.lock);
        auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found != table.objects.end()) {
            return found->second;
        }
    }
    SetInvalidHandleError();
    return nullptr;
}

BOOL CloseHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> object;  // ends outside the table's lock
    HandleTable& table = Table();
    {
        std::lock_guard guard(table.lock);
        auto found = table.objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (found != table.objects.end()) {
            object = std::move(found->second);
            table.objects.erase(found);
        }
    }
    if (!object) {
        SetInvalidHandleError();
        return FALSE;
    }
    return TRUE;
}

void SetInvalidHandleError() {
    SetLastError(ERROR_INVALID_HANDLE);
}

}  // namespace platform
