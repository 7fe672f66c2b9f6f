// A registry of a test's own: ONDREL_REGISTRY_ROOT pointed at a fresh folder for the
// test's lifetime, the cached hives dropped before and after, and small helpers for the
// calls' byte-level arguments.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/registry_test_hooks.h"
#include "platform/tests/scoped_environment.h"
#include "platform/tests/temp_folder.h"

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest()
        : root_(folder_.Path() + "/registry"), environment_("ONDREL_REGISTRY_ROOT", root_) {
        platform::ResetRegistryForTesting();
    }
    ~RegistryTest() override { platform::ResetRegistryForTesting(); }

    const std::string& Root() const { return root_; }
    std::string HiveFile(platform::HKEY hive) const {
        return platform::GetHiveFolderForTesting(hive) + "/hive.txt";
    }

    // Puts a hive file in place, as a fixture.
    void WriteHiveFile(platform::HKEY hive, const std::string& text) {
        const std::string folder = platform::GetHiveFolderForTesting(hive);
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/hive.txt", std::ios::binary) << text;
    }
    std::string ReadHiveFile(platform::HKEY hive) const {
        std::ifstream file(HiveFile(hive), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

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

    // UTF-16LE bytes of a text, with a NUL when asked.
    static std::vector<platform::BYTE> Utf16Bytes(std::u16string_view text, bool withNul) {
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

private:
    TempFolder folder_;
    std::string root_;
    ScopedEnvironment environment_;
};
