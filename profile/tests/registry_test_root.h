// A registry of the test's own: ONDREL_REGISTRY_ROOT pointed at a fresh temporary folder
// and the registry's cached hives dropped before and after, so that no test sees another's
// keys. With helpers that load a fixture hive and read and write values as raw bytes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_test_hooks.h"
#include "platform/tests/scoped_environment.h"
#include "platform/tests/temp_folder.h"

class TestRegistry {
public:
    TestRegistry() : root_("ondrel-registry"), environment_("ONDREL_REGISTRY_ROOT", root_.Path()) {
        platform::ResetRegistryForTesting();
    }
    ~TestRegistry() { platform::ResetRegistryForTesting(); }
    TestRegistry(const TestRegistry&) = delete;
    TestRegistry& operator=(const TestRegistry&) = delete;

    // Makes the hive the fixture file of that name (in fixtures/registry beside this file).
    bool LoadFixture(platform::HKEY hive, const char* fileName) {
        const std::filesystem::path source =
            std::filesystem::path(__FILE__).parent_path() / "fixtures" / "registry" / fileName;
        const std::filesystem::path folder = platform::GetHiveFolderForTesting(hive);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::filesystem::copy_file(source, folder / "hive.txt",
                                   std::filesystem::copy_options::overwrite_existing, error);
        platform::ResetRegistryForTesting();  // the hive is read afresh
        return !error;
    }

private:
    TempFolder root_;
    ScopedEnvironment environment_;
};

// A value's type and bytes as the registry holds them.
struct RawRegistryValue {
    platform::DWORD type = platform::REG_NONE;
    std::vector<platform::BYTE> data;
    bool operator==(const RawRegistryValue&) const = default;
};

inline std::vector<platform::BYTE> Utf16Bytes(std::u16string_view text) {
    const auto* bytes = reinterpret_cast<const platform::BYTE*>(text.data());
    return std::vector<platform::BYTE>(bytes, bytes + text.size() * sizeof(char16_t));
}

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
