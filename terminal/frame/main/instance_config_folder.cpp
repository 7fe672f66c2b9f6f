// The configuration folder's mark and the message that asks a running instance for it.
#include "terminal/frame/main/instance_config_folder.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/window/registered_messages.h"

// Reduces a folder path to a number that two instances can compare in a message. The path is
// resolved first and then hashed, so both sides must use the same steps.
platform::UINT ConfigFolderQueryMessage() {
    static const platform::UINT message =
        platform::RegisterWindowMessageW(u"Ondrel Configuration Folder");
    return message;
}

std::uint64_t ConfigFolderMark(std::u16string_view folder) {
    if (folder.empty()) {
        return 0;
    }
    std::error_code failed;
    std::filesystem::path path(std::u16string{folder});
    // Resolves links in the part that exists; a folder not yet made still gets a path.
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, failed);
    if (failed) {
        resolved = std::filesystem::absolute(path, failed).lexically_normal();
    }
    std::u16string text = resolved.u16string();
    // "/a/" becomes "/a", while the root "/" stays.
    while (text.size() > 1 && text.back() == u'/') {
        text.pop_back();
    }
    // FNV-1a over the UTF-16 units.
    std::uint64_t mark = 0xCBF29CE484222325;
    for (const char16_t unit : text) {
        mark = (mark ^ unit) * 0x100000001B3;
    }
    return mark;
}
