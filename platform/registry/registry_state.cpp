// The process's hives and key handles: where the registry root is, which hive file each
// predefined handle names, and the table of opened keys. The test hooks live here too,
// since they reset exactly this state.
#include "platform/registry/registry_state.h"

#include <array>
#include <mutex>
#include <optional>

#include "platform/environment.h"
#include "platform/handles.h"
#include "platform/registry/registry_classes.h"
#include "platform/registry/registry_test_hooks.h"
#include "platform/shell_folders.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr std::size_t kHiveCount = 3;
constexpr std::size_t kClassesHive = 0;
constexpr const char* kHiveFolders[kHiveCount] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                                  "HKEY_LOCAL_MACHINE"};
// The folder under the configuration folder when ONDREL_REGISTRY_ROOT is not set.
constexpr const char* kDefaultRootName = "ondrel-registry";

struct RegistryState {
    std::mutex mutex;
    std::optional<std::string> root;  // resolved on first use
    std::array<std::shared_ptr<RegistryHiveFile>, kHiveCount> hives;
    std::array<bool, kHiveCount> simulatedReadOnly{};
    std::uint64_t epoch = 0;  // handles of an older epoch are stale
};

RegistryState& State() {
    static RegistryState state;
    return state;
}

// A handle's object: the key it names, in the epoch it was opened.
class RegistryKeyObject : public KernelObject {
public:
    RegistryKeyObject(RegistryKeyRef key, std::uint64_t epoch)
        : key(std::move(key)), epoch(epoch) {}
    const RegistryKeyRef key;
    const std::uint64_t epoch;
};

std::optional<std::size_t> HiveIndex(HKEY handle) {
    const auto value = reinterpret_cast<ULONG_PTR>(handle);
    const auto first = reinterpret_cast<ULONG_PTR>(HKEY_CLASSES_ROOT);
    if (value < first || value - first >= kHiveCount) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(value - first);
}

std::string ResolveRoot() {
    if (const auto root = GetEnvironmentValue(u"ONDREL_REGISTRY_ROOT"); root && !root->empty()) {
        return FromUtf16(*root, CP_UTF8);
    }
    std::u16string folder;
    if (FAILED(SHGetFolderPathW(CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        return std::string();
    }
    return FromUtf16(folder, CP_UTF8) + "/" + kDefaultRootName;
}

// The hive's file object, made on first use; null when no root folder is known. The
// state's mutex must be held.
std::shared_ptr<RegistryHiveFile> HiveLocked(RegistryState& state, std::size_t index) {
    if (!state.root) {
        state.root = ResolveRoot();
    }
    if (state.root->empty()) {
        return nullptr;
    }
    if (!state.hives[index]) {
        state.hives[index] = std::make_shared<RegistryHiveFile>(
            *state.root, kHiveFolders[index],
            index == kClassesHive ? std::function<RegistryKeyNode()>(DefaultClassesTree) : nullptr);
    }
    return state.hives[index];
}

}  // namespace

DWORD ResolveRegistryKey(HKEY handle, RegistryKeyRef& key) {
    // Finding the root and looking up the handle may set the last error; the registry's
    // calls report through their result only.
    PreserveLastError keep;
    RegistryState& state = State();
    if (const auto index = HiveIndex(handle)) {
        bool simulatedReadOnly = false;
        {
            std::lock_guard guard(state.mutex);
            key.hive = HiveLocked(state, *index);
            simulatedReadOnly = state.simulatedReadOnly[*index];
        }
        if (!key.hive) {
            return ERROR_PATH_NOT_FOUND;
        }
        key.simulatedReadOnly = simulatedReadOnly;
        key.path.clear();
        key.id = 0;
        key.access = KEY_ALL_ACCESS;
        return ERROR_SUCCESS;
    }
    const auto object = LookupHandleAs<RegistryKeyObject>(reinterpret_cast<HANDLE>(handle));
    if (!object) {
        return ERROR_INVALID_HANDLE;
    }
    std::uint64_t epoch = 0;
    bool simulatedReadOnly = false;
    {
        std::lock_guard guard(state.mutex);
        epoch = state.epoch;
        for (std::size_t index = 0; index < kHiveCount; ++index) {
            if (state.hives[index] == object->key.hive) {
                simulatedReadOnly = state.simulatedReadOnly[index];
            }
        }
    }
    if (object->epoch != epoch) {
        return ERROR_INVALID_HANDLE;
    }
    key = object->key;
    key.simulatedReadOnly = simulatedReadOnly;
    return ERROR_SUCCESS;
}

HKEY InsertRegistryKeyHandle(RegistryKeyRef key) {
    std::uint64_t epoch = 0;
    {
        std::lock_guard guard(State().mutex);
        epoch = State().epoch;
    }
    return reinterpret_cast<HKEY>(
        InsertHandle(std::make_shared<RegistryKeyObject>(std::move(key), epoch)));
}

DWORD CloseRegistryKeyHandle(HKEY handle) {
    if (HiveIndex(handle)) {
        return ERROR_SUCCESS;
    }
    PreserveLastError keep;
    if (!LookupHandleAs<RegistryKeyObject>(reinterpret_cast<HANDLE>(handle))) {
        return ERROR_INVALID_HANDLE;
    }
    RegistryKeyRef key;
    const DWORD resolved = ResolveRegistryKey(handle, key);
    CloseHandle(reinterpret_cast<HANDLE>(handle));
    // A handle from before a reset is gone from the table either way, but was not valid.
    return resolved == ERROR_INVALID_HANDLE ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
}

bool SimulateReadOnlyHive(HKEY hive, bool readOnly) {
    const auto index = HiveIndex(hive);
    if (!index) {
        return false;
    }
    std::lock_guard guard(State().mutex);
    State().simulatedReadOnly[*index] = readOnly;
    return true;
}

void ResetRegistryForTesting() {
    RegistryState& state = State();
    std::lock_guard guard(state.mutex);
    state.root.reset();
    state.hives = {};
    state.simulatedReadOnly = {};
    ++state.epoch;
}

std::string GetHiveFolderForTesting(HKEY hive) {
    const auto index = HiveIndex(hive);
    if (!index) {
        return std::string();
    }
    RegistryState& state = State();
    std::lock_guard guard(state.mutex);
    const auto file = HiveLocked(state, *index);
    return file ? file->Folder() : std::string();
}

}  // namespace platform
