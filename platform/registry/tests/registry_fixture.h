// A registry of a test's own: ONDREL_REGISTRY_ROOT pointed at a fresh folder while an
// object lives, the cached hives dropped before and after, and hive files put in place and
// read back. Also the platform tests' fixture, with helpers for the calls' byte-level
// arguments.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_test_hooks.h"
#include "platform/tests/scoped_environment.h"
#include "platform/tests/temp_folder.h"

class PrivateRegistry {
public:
    // The root is a folder not made yet, so that the registry makes it.
    PrivateRegistry()
        : root_(folder_.Path() + "/registry"), environment_("ONDREL_REGISTRY_ROOT", root_) {
        platform::ResetRegistryForTesting();
    }
    ~PrivateRegistry() { platform::ResetRegistryForTesting(); }
    PrivateRegistry(const PrivateRegistry&) = delete;
    PrivateRegistry& operator=(const PrivateRegistry&) = delete;

    const std::string& Root() const { return root_; }
    std::string HiveFile(platform::HKEY hive) const {
        return platform::GetHiveFolderForTesting(hive) + "/hive.txt";
    }

    // Puts a hive file in place, as a fixture; false when it could not be written. The
    // folders and the file get the modes the registry gives them, whatever the umask, since
    // it refuses what group or others may write.
    bool WriteHiveFile(platform::HKEY hive, const std::string& text) const {
        namespace fs = std::filesystem;
        const std::string folder = platform::GetHiveFolderForTesting(hive);
        std::error_code error;
        fs::create_directories(folder, error);
        std::ofstream file(HiveFile(hive), std::ios::binary);
        file << text;
        file.close();
        // A mode left wrong shows as ERROR_ACCESS_DENIED from the registry.
        std::error_code ignored;
        for (const std::string& made : {root_, folder}) {
            fs::permissions(made, fs::perms::owner_all, ignored);
        }
        fs::permissions(HiveFile(hive), fs::perms::owner_read | fs::perms::owner_write, ignored);
        return !error && !file.fail();
    }
    std::string ReadHiveFile(platform::HKEY hive) const {
        std::ifstream file(HiveFile(hive), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    TempFolder folder_;
    std::string root_;
    ScopedEnvironment environment_;
};

// UTF-16LE bytes of a text, with a NUL when asked.
inline std::vector<platform::BYTE> Utf16Bytes(std::u16string_view text, bool withNul = false) {
    std::vector<platform::BYTE> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<platform::BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<platform::BYTE>(unit >> 8));
    }
    if (withNul) {
        bytes.insert(bytes.end(), {0, 0});
    }
    return bytes;
}

class RegistryTest : public ::testing::Test, public PrivateRegistry {
protected:
    // A key created (or opened) with full access; closed by the caller.
    static platform::HKEY Create(platform::HKEY parent, const char16_t* path,
                                 platform::REGSAM access = platform::KEY_ALL_ACCESS) {
        platform::HKEY key = nullptr;
        EXPECT_EQ(
            platform::RegCreateKeyExW(parent, path, 0, nullptr, 0, access, nullptr, &key, nullptr),
            0);
        return key;
    }

    static platform::LONG SetBytes(platform::HKEY key, const char16_t* name, platform::DWORD type,
                                   const std::vector<platform::BYTE>& data) {
        return platform::RegSetValueExW(key, name, 0, type, data.data(),
                                        static_cast<platform::DWORD>(data.size()));
    }
    static platform::LONG SetDword(platform::HKEY key, const char16_t* name,
                                   platform::DWORD number) {
        return platform::RegSetValueExW(key, name, 0, platform::REG_DWORD,
                                        reinterpret_cast<const platform::BYTE*>(&number), 4);
    }

    // The value's type and bytes; `error` gets the result.
    static std::vector<platform::BYTE> Query(platform::HKEY key, const char16_t* name,
                                             platform::DWORD* type = nullptr,
                                             platform::LONG* error = nullptr) {
        platform::DWORD size = 0;
        platform::LONG result =
            platform::RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
        std::vector<platform::BYTE> data(size);
        if (result == 0) {
            result = platform::RegQueryValueExW(key, name, nullptr, type, data.data(), &size);
            data.resize(size);
        }
        if (error != nullptr) {
            *error = result;
        }
        return result == 0 ? data : std::vector<platform::BYTE>();
    }
};
