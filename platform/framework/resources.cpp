// Registered resource tables and their lookups.
#include "platform/framework/resources.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/errors.h"
#include "platform/framework/app_state.h"
#include "platform/framework/framework_resources.h"

namespace platform {
namespace {

struct Registration {
    HMODULE module;
    const ResourceTables* tables;
};

struct Registry {
    std::mutex lock;
    std::vector<Registration> modules;
};

Registry& Modules() {
    static Registry* registry = new Registry;
    return *registry;
}

// The tables to search: the module's, or the resource module's and then everyone's.
std::vector<const ResourceTables*> TablesFor(HMODULE module) {
    Registry& registry = Modules();
    std::lock_guard guard(registry.lock);
    std::vector<const ResourceTables*> found;
    const HMODULE first = module != nullptr ? module : AfxGetResourceHandle();
    for (const Registration& entry : registry.modules) {
        if (first != nullptr && entry.module == first) {
            found.push_back(entry.tables);
        }
    }
    if (module == nullptr) {
        for (const Registration& entry : registry.modules) {
            if (first == nullptr || entry.module != first) {
                found.push_back(entry.tables);
            }
        }
        found.push_back(&kFrameworkResources);  // the framework's own, last
    }
    return found;
}

template <class Record>
const Record* FindById(const Record* records, std::size_t count, UINT id) {
    const Record* end = records + count;
    const Record* found = std::lower_bound(
        records, end, id, [](const Record& record, UINT wanted) { return record.id < wanted; });
    return found != end && found->id == id ? found : nullptr;
}

}  // namespace

void RegisterResources(HMODULE module, const ResourceTables* tables) {
    Registry& registry = Modules();
    std::lock_guard guard(registry.lock);
    registry.modules.push_back(Registration{module, tables});
}

const DialogTemplate* FindDialogTemplate(HMODULE module, UINT id) {
    for (const ResourceTables* tables : TablesFor(module)) {
        if (const DialogTemplate* found = FindById(tables->dialogs, tables->dialogCount, id)) {
            return found;
        }
    }
    return nullptr;
}

const MenuTemplate* FindMenuTemplate(HMODULE module, UINT id) {
    for (const ResourceTables* tables : TablesFor(module)) {
        if (const MenuTemplate* found = FindById(tables->menus, tables->menuCount, id)) {
            return found;
        }
    }
    return nullptr;
}

const AcceleratorTable* FindAcceleratorTable(HMODULE module, UINT id) {
    for (const ResourceTables* tables : TablesFor(module)) {
        if (const AcceleratorTable* found =
                FindById(tables->accelerators, tables->acceleratorCount, id)) {
            return found;
        }
    }
    return nullptr;
}

const ImageTemplate* FindImageTemplate(HMODULE module, ImageKind kind, UINT id) {
    for (const ResourceTables* tables : TablesFor(module)) {
        const ImageTemplate* images = kind == ImageKind::Icon     ? tables->icons
                                      : kind == ImageKind::Cursor ? tables->cursors
                                                                  : tables->bitmaps;
        const std::size_t count = kind == ImageKind::Icon     ? tables->iconCount
                                  : kind == ImageKind::Cursor ? tables->cursorCount
                                                              : tables->bitmapCount;
        if (const ImageTemplate* found = FindById(images, count, id)) {
            return found;
        }
    }
    return nullptr;
}

const char16_t* FindResourceString(HMODULE module, UINT id) {
    for (const ResourceTables* tables : TablesFor(module)) {
        if (const StringTableEntry* found = FindById(tables->strings, tables->stringCount, id)) {
            return found->text;
        }
    }
    return nullptr;
}

std::u16string LoadResourceString(UINT id) {
    const char16_t* text = FindResourceString(nullptr, id);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

int LoadStringW(HMODULE module, UINT id, char16_t* buffer, int count) {
    const char16_t* text = FindResourceString(module, id);
    if (text == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        if (buffer != nullptr && count > 0) {
            buffer[0] = u'\0';
        }
        return 0;
    }
    if (buffer == nullptr || count <= 0) {
        return 0;
    }
    const std::u16string_view view(text);
    const std::size_t copied = std::min(view.size(), static_cast<std::size_t>(count - 1));
    std::copy_n(view.data(), copied, buffer);
    buffer[copied] = u'\0';
    return static_cast<int>(copied);
}

}  // namespace platform
