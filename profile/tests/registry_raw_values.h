// For the store's tests on a registry of their own (PrivateRegistry): fixture hives put in
// place, and values read and written as raw bytes by key path.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/tests/registry_fixture.h"

// Makes the hive the fixture file of that name (in fixtures/registry beside this file).
inline bool LoadRegistryFixture(const PrivateRegistry& registry, platform::HKEY hive,
                                const char* fileName) {
    std::ifstream file(
        std::filesystem::path(ONDREL_TEST_SOURCE_DIR) / "fixtures" / "registry" / fileName,
        std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(file), {});
    return file.is_open() && registry.WriteHiveFile(hive, text);
}

// A value's type and bytes as the registry holds them.
struct RawRegistryValue {
    platform::DWORD type = platform::REG_NONE;
    std::vector<platform::BYTE> data;
    bool operator==(const RawRegistryValue&) const = default;
};

inline std::optional<RawRegistryValue> ReadRawValue(platform::HKEY hive, const char16_t* path,
                                                    const char16_t* name) {
    using namespace platform;
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, path, 0, KEY_READ, &key) != static_cast<LONG>(ERROR_SUCCESS)) {
        return std::nullopt;
    }
    RawRegistryValue value;
    DWORD size = 0;
    LONG result = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
    if (result == static_cast<LONG>(ERROR_SUCCESS)) {
        value.data.resize(size);
        result = RegQueryValueExW(key, name, nullptr, &value.type, value.data.data(), &size);
    }
    RegCloseKey(key);
    if (result != static_cast<LONG>(ERROR_SUCCESS)) {
        return std::nullopt;
    }
    return value;
}

inline bool WriteRawValue(platform::HKEY hive, const char16_t* path, const char16_t* name,
                          platform::DWORD type, const std::vector<platform::BYTE>& data) {
    using namespace platform;
    HKEY key = nullptr;
    if (RegCreateKeyExW(hive, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != static_cast<LONG>(ERROR_SUCCESS)) {
        return false;
    }
    const LONG result =
        RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    return result == static_cast<LONG>(ERROR_SUCCESS);
}

inline bool KeyExists(platform::HKEY hive, const char16_t* path) {
    using namespace platform;
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, path, 0, KEY_READ, &key) != static_cast<LONG>(ERROR_SUCCESS)) {
        return false;
    }
    RegCloseKey(key);
    return true;
}
