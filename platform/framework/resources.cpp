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

// Finds dialogs, menus, accelerators, images and strings by number in the tables that modules have
// registered. The Find functions pass SearchTables a small lookup that picks one kind of table;
// SearchTables decides the order of modules and FindById does the binary search within a table.
// The string loaders build on FindResourceString and copy what it finds. Modules have to be
// registered before their resources can be found.
struct Registration {
    HMODULE module;
    const ResourceTables* tables;
};

struct Registry {
    std::mutex lock;
    // Kept in order of registration, which is also the search order: of two modules with the same
    // id, the earlier one wins unless the other is the resource module.
    std::vector<Registration> modules;
};

Registry& Modules() {
    // Never deleted, so lookups still work while static objects are destroyed at exit.
    static Registry* registry = new Registry;
    return *registry;
}

// The first record that `find` gives from the tables to search: the module's, or the
// resource module's and then everyone's. The search walks the registry in place, with no
// list built, since the keys' accelerator lookups run it for every key message.
template <class Find>
auto SearchTables(HMODULE module, Find find) -> decltype(find(kFrameworkResources)) {
    Registry& registry = Modules();
    // Held while `find` runs, so `find` must not register resources or start another search.
    std::lock_guard guard(registry.lock);
    const HMODULE first = module != nullptr ? module : AfxGetResourceHandle();
    // Goes on after a miss, since a module may be registered with more than one set of tables.
    for (const Registration& entry : registry.modules) {
        if (first != nullptr && entry.module == first) {
            if (const auto found = find(*entry.tables)) {
                return found;
            }
        }
    }
    // A caller that names a module gets that module's resources or nothing, not even the
    // framework's.
    if (module != nullptr) {
        return nullptr;
    }
    // Skips what the first pass searched. With A, B and C registered and B the resource module,
    // the order is B, A, C, then the framework; with no resource module, this pass covers them
    // all.
    for (const Registration& entry : registry.modules) {
        if (first == nullptr || entry.module != first) {
            if (const auto found = find(*entry.tables)) {
                return found;
            }
        }
    }
    return find(kFrameworkResources);  // the framework's own, last
}

// The records must be sorted by ascending id, or the binary search misses entries. With ids 10, 20
// and 30, a search for 25 stops at 30 and gives null; an empty table gives null as well.
template <class Record>
const Record* FindById(const Record* records, std::size_t count, UINT id) {
    const Record* end = records + count;
    const Record* found = std::lower_bound(
        records, end, id, [](const Record& record, UINT wanted) { return record.id < wanted; });
    return found != end && found->id == id ? found : nullptr;
}

}  // namespace

// Just the pointer is kept, and lookups return pointers into the tables, so they must stay in
// place for the rest of the process: nothing here removes a registration.
void RegisterResources(HMODULE module, const ResourceTables* tables) {
    Registry& registry = Modules();
    std::lock_guard guard(registry.lock);
    registry.modules.push_back(Registration{module, tables});
}

const DialogTemplate* FindDialogTemplate(HMODULE module, UINT id) {
    return SearchTables(module, [id](const ResourceTables& tables) {
        return FindById(tables.dialogs, tables.dialogCount, id);
    });
}

const MenuTemplate* FindMenuTemplate(HMODULE module, UINT id) {
    return SearchTables(module, [id](const ResourceTables& tables) {
        return FindById(tables.menus, tables.menuCount, id);
    });
}

const AcceleratorTable* FindAcceleratorTable(HMODULE module, UINT id) {
    return SearchTables(module, [id](const ResourceTables& tables) {
        return FindById(tables.accelerators, tables.acceleratorCount, id);
    });
}

const ImageTemplate* FindImageTemplate(HMODULE module, ImageKind kind, UINT id) {
    return SearchTables(module, [kind, id](const ResourceTables& tables) {
        // Icons, cursors and bitmaps have separate tables, so the same number can stand for a
        // different image in each. Table and count must be chosen by the same test.
        const ImageTemplate* images = kind == ImageKind::Icon     ? tables.icons
                                      : kind == ImageKind::Cursor ? tables.cursors
                                                                  : tables.bitmaps;
        const std::size_t count = kind == ImageKind::Icon     ? tables.iconCount
                                  : kind == ImageKind::Cursor ? tables.cursorCount
                                                              : tables.bitmapCount;
        return FindById(images, count, id);
    });
}

const char16_t* FindResourceString(HMODULE module, UINT id) {
    const StringTableEntry* found = SearchTables(module, [id](const ResourceTables& tables) {
        return FindById(tables.strings, tables.stringCount, id);
    });
    return found != nullptr ? found->text : nullptr;
}

// A missing string and an empty one both come back empty; FindResourceString tells them apart.
std::u16string LoadResourceString(UINT id) {
    const char16_t* text = FindResourceString(nullptr, id);
    return text != nullptr ? std::u16string(text) : std::u16string();
}

int LoadStringW(HMODULE module, UINT id, char16_t* buffer, int count) {
    const char16_t* text = FindResourceString(module, id);
    if (text == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        if (buffer != nullptr && count > 0) {
            // Leaves an empty string, so a caller that ignores the result doesn't read an unset
            // buffer.
            buffer[0] = u'\0';
        }
        return 0;
    }
    if (buffer == nullptr || count <= 0) {
        return 0;
    }
    const std::u16string_view view(text);
    // One place is kept for the terminator: with a count of 5, "Welcome" becomes "Welc" and the
    // result is 4, the length without the terminator.
    const std::size_t copied = std::min(view.size(), static_cast<std::size_t>(count - 1));
    std::copy_n(view.data(), copied, buffer);
    buffer[copied] = u'\0';
    return static_cast<int>(copied);
}

}  // namespace platform
