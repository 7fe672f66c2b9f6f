// Fuzzes the hive file's parser with arbitrary bytes, as a damaged or hand-edited hive
// file gives them.
//
// Checks: the parser never fails without a reason, and never leaves a tree
// behind when it fails; a tree it accepts keeps to the key limit, and (when not too large
// to save: implied keys are written out in full) is written in a form that parses again
// to a tree that is written the same way (nothing is lost or changed by a save).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_hive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RegistryKeyNode root;
    RegistryHiveError error;
    if (ParseRegistryHive(bytes, root, &error) != ERROR_SUCCESS) {
        if (error.reason.empty() || !root.subKeys.empty() || !root.values.empty()) {
            std::abort();
        }
        return 0;
    }
    if (CountRegistryKeys(root) > kMaxRegistryKeyCount) {
        std::abort();
    }
    const std::string written = WriteRegistryHive(root);
    if (written.size() > kMaxRegistryHiveFileSize) {
        return 0;
    }
    RegistryKeyNode again;
    if (ParseRegistryHive(written, again, nullptr) != ERROR_SUCCESS ||
        WriteRegistryHive(again) != written) {
        std::abort();
    }
    return 0;
}
