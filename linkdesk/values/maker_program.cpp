// IsMakerProgramFile (see maker_program.h).
#include "linkdesk/values/maker_program.h"

#include <vector>

#include "platform/version_info.h"

// Decides from a file's version resource whether it is a recent enough program of the maker. The
// block is read once, then queried for the fixed information and the company name; a failure at
// any step gives false.
bool IsMakerProgramFile(const YUnicodeString& path, platform::DWORD minimumMajor) {
    if (path.IsEmpty()) {
        return false;
    }
    platform::DWORD handle = 0;
    const platform::DWORD size = platform::GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) {
        return false;
    }
    std::vector<unsigned char> block(size);
    if (!platform::GetFileVersionInfoW(path, handle, size, block.data())) {
        return false;
    }
    void* value = nullptr;
    platform::UINT length = 0;
    // The length is checked before the cast, so a short block is never read as the full structure.
    if (!platform::VerQueryValueW(block.data(), u"\\", &value, &length) ||
        length < sizeof(platform::VS_FIXEDFILEINFO)) {
        return false;
    }
    const auto* fixed = static_cast<const platform::VS_FIXEDFILEINFO*>(value);
    // The major version sits in the upper 16 bits: 7 gives 0x70000, so 6.9 (0x60009) is too old.
    // In 64 bits a large minimum can't wrap to a small one.
    const std::uint64_t minimum = std::uint64_t{minimumMajor} * 65536u;
    if (fixed->dwFileType != platform::VFT_APP || fixed->dwFileVersionMS < minimum) {
        return false;
    }
    if (!platform::VerQueryValueW(block.data(), u"\\StringFileInfo\\040904b0\\CompanyName", &value,
                                  &length)) {
        return false;
    }
    return YUnicodeString(static_cast<const char16_t*>(value)) == kMakerCompanyName;
}
