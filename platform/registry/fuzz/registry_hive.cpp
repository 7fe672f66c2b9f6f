// Fuzzes the hive file's parser with arbitrary bytes, as a damaged or hand-edited hive
// file gives them.
//
// Checks: the parser never fails without a reason, and never leaves a tree
// behind when it fails; a tree it accepts keeps to the key limit, and (when not too large
// to save: implied keys are written out in full) is written in a form that parses again
// to a tree that is written the same way (nothing is lost or changed by a save).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/errors.h"
#include "platform/fuzz/fuzz_support.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_hive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RegistryKeyNode root;
    RegistryHiveError error;
    if (ParseRegistryHive(bytes, root, &error) != ERROR_SUCCESS) {
        fuzz::Check(!error.reason.empty() && root.subKeys.empty() && root.values.empty());
        return 0;
    }
    fuzz::Check(CountRegistryKeys(root) <= kMaxRegistryKeyCount);
    const std::string written = WriteRegistryHive(root);
    if (written.size() > kMaxRegistryHiveFileSize) {
        return 0;
    }
    RegistryKeyNode again;
    fuzz::Check(ParseRegistryHive(written, again, nullptr) == ERROR_SUCCESS &&
                WriteRegistryHive(again) == written);
    return 0;
}
