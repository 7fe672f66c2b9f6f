// The module registry: the records of the deliverables, found by name, and their files and
// message tables.
//
// Modules register from static initialisers, possibly before main and from several
// translation units, so the registry is made on first use and never destroyed: a record
// handed out stays valid until the process ends, also in exit handlers.
#include "platform/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/errors.h"
#include "platform/text.h"

namespace platform {

// Keeps the process-wide list of modules and answers questions about them. RegisterModule appends
// a record under the registry's mutex, and its address serves as the module handle. Searches
// through the list take the same mutex and go in order of registration, so the first match wins.
// Functions that are given a handle read the record without locking, which works because a record
// is not changed after it is added. FindMessageModule relies on this too: it calls
// FindModuleMessage while holding the mutex, which cannot be locked twice by one thread.
struct ModuleRecord {
    std::u16string name;
    const void* addressInside;
    bool isProgram;
    std::vector<const MessageTable*> tables;
};

namespace {

struct ModuleRegistry {
    std::mutex mutex;
    std::deque<ModuleRecord> records;  // a deque never moves what it holds
};

ModuleRegistry& TheRegistry() {
    // The language makes the first initialisation of a local static safe between threads, so two
    // modules registering at once get the same registry.
    static ModuleRegistry* const registry = new ModuleRegistry;
    return *registry;
}

// Module names are ASCII ("Ondrel", "Linkdesk"); other units compare as they are.
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    const auto fold = [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    };
    // Passing both ends makes names of different lengths unequal, without reading past the shorter
    // one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

// The target of /proc/self/exe, however long.
bool ReadProgramPath(std::string& path) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            SetLastErrorFromErrno();
            return false;
        }
        // readlink cuts a long target short without an error and adds no terminator, so a
        // completely filled buffer may hold only part of the path. A target of 256 bytes fills the
        // first buffer, which doubles to 512, and the second try accepts it.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            path = std::move(buffer);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The absolute path of the shared object that holds `address`.
bool ReadLibraryPath(const void* address, std::string& path) {
    Dl_info info{};
    // dladdr does not report through errno, so its failures get a fixed error code, unlike those
    // of realpath below.
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr ||
        *info.dli_fname == '\0') {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return false;
    }
    if (*info.dli_fname == '/') {
        path = info.dli_fname;
        return true;
    }
    // The loader may report a relative name. Given a null buffer, realpath allocates the result
    // with malloc, hence the free deleter.
    const std::unique_ptr<char, decltype(&std::free)> absolute(realpath(info.dli_fname, nullptr),
                                                               &std::free);
    if (!absolute) {
        SetLastErrorFromErrno();
        return false;
    }
    path = absolute.get();
    return true;
}

}  // namespace

HMODULE RegisterModule(const char16_t* name, const void* addressInside, bool isProgram,
                       std::initializer_list<const MessageTable*> tables) {
    ModuleRecord record{name != nullptr ? name : u"", addressInside, isProgram, {}};
    // Dropping null tables here lets the message functions follow the table pointers without
    // checking them.
    std::copy_if(tables.begin(), tables.end(), std::back_inserter(record.tables),
                 [](const MessageTable* table) { return table != nullptr; });
    ModuleRegistry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    return &registry.records.emplace_back(std::move(record));
}

HMODULE GetModuleHandleW(const char16_t* name) {
    ModuleRegistry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    for (ModuleRecord& record : registry.records) {
        // A null name goes by the program flag alone; the program's record can also be found by
        // its name.
        if (name == nullptr ? record.isProgram : SameNameIgnoringCase(record.name, name)) {
            return &record;
        }
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

bool GetModuleFileName(HMODULE module, std::u16string& path) {
    if (module == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    std::string narrow;
    const bool found = module->isProgram ? ReadProgramPath(narrow)
                                         : ReadLibraryPath(module->addressInside, narrow);
    if (!found) {
        return false;
    }
    path = ToUtf16(narrow, CP_UTF8);
    return true;
}

const char16_t* FindModuleMessage(HMODULE module, DWORD id) {
    if (module == nullptr) {
        return nullptr;
    }
    for (const MessageTable* table : module->tables) {
        const MessageTableEntry* end = table->entries + table->count;
        // The binary search depends on the table being sorted by id. With ids 10, 20 and 30,
        // looking for 25 stops at 30, the comparison below fails and the next table is tried. An
        // id above 30 gives the end, which must be ruled out before the entry is read.
        const MessageTableEntry* entry = std::lower_bound(
            table->entries, end, id,
            [](const MessageTableEntry& candidate, DWORD wanted) { return candidate.id < wanted; });
        if (entry != end && entry->id == id) {
            return entry->text;
        }
    }
    return nullptr;
}

HMODULE FindMessageModule(DWORD id) {
    ModuleRegistry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    for (ModuleRecord& record : registry.records) {
        if (FindModuleMessage(&record, id) != nullptr) {
            return &record;
        }
    }
    return nullptr;
}

std::vector<HMODULE> RegisteredModules() {
    ModuleRegistry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    // The caller gets a copy of the list to walk without the lock; modules registered later are
    // not in it.
    std::vector<HMODULE> modules;
    for (ModuleRecord& record : registry.records) {
        modules.push_back(&record);
    }
    return modules;
}

std::vector<DWORD> ModuleMessageIds(HMODULE module) {
    std::vector<DWORD> ids;
    if (module != nullptr) {
        for (const MessageTable* table : module->tables) {
            for (std::size_t i = 0; i < table->count; ++i) {
                // Ids come table by table and are not merged, so an id held by two tables appears
                // twice.
                ids.push_back(table->entries[i].id);
            }
        }
    }
    return ids;
}

}  // namespace platform
