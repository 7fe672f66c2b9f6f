// GetFileVersionInfoSizeW, GetFileVersionInfoW and VerQueryValueW over the version note of
// an ELF file (see version_info.h).
#include "platform/version_info.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/scoped_descriptor.h"
#include "platform/text.h"

namespace platform {
namespace {

// A note section larger than this is not ours and is not read.
constexpr std::uint64_t kLargestNoteSection = 64 * 1024;
// The largest number of section headers looked at.
constexpr unsigned kLargestSectionCount = 4096;

// The block GetFileVersionInfoW fills.
struct VersionBlock {
    VS_FIXEDFILEINFO fixed;
    char16_t companyName[kVersionNoteTextSize + 1];
    char16_t productName[kVersionNoteTextSize + 1];
};

// Reads at an explicit offset and leaves the descriptor's file position alone. pread may return
// fewer bytes than asked, so the loop continues until the whole size has arrived.
bool ReadExactly(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::pread(fd, out, size, static_cast<off_t>(offset));
        // Zero means end of file: a truncated file fails here instead of looping for ever.
        if (n <= 0) {
            return false;
        }
        out += n;
        size -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Rounds up to a multiple of 4, the padding of note names and descriptors: 7 becomes 8, 148 stays
// 148. Widening first keeps sizes near 2^32 from wrapping to 0.
std::uint64_t Align4(std::uint32_t size) {
    return (std::uint64_t{size} + 3u) & ~std::uint64_t{3};
}

// Looks through one note section's bytes for our note.
bool FindVersionNote(const std::vector<unsigned char>& bytes, VersionNoteData& data) {
    std::size_t at = 0;
    // The position never passes the end of the bytes, so the unsigned subtraction cannot wrap.
    // Twelve bytes are the three header words: name size, descriptor size and type.
    while (bytes.size() - at >= 12) {
        std::uint32_t header[3];
        std::memcpy(header, bytes.data() + at, sizeof(header));
        at += 12;
        const std::uint64_t nameRoom = Align4(header[0]);
        const std::uint64_t descRoom = Align4(header[1]);
        // Must come before the owner or descriptor is touched. A note that claims more than what
        // is left ends the search, because the start of the next note cannot be found from it.
        if (nameRoom + descRoom > bytes.size() - at) {
            return false;
        }
        const char* owner = reinterpret_cast<const char*>(bytes.data() + at);
        // The name size counts the terminator, so "Ondrel" is 7 bytes and the comparison includes
        // its zero. Requiring the exact descriptor size keeps the copy below inside the note.
        if (header[2] == kVersionNoteType && header[0] == sizeof(kVersionNoteOwner) - 1 &&
            std::memcmp(owner, kVersionNoteOwner, header[0]) == 0 &&
            header[1] == sizeof(VersionNoteData)) {
            std::memcpy(&data, bytes.data() + at + nameRoom, sizeof(data));
            return true;
        }
        at += static_cast<std::size_t>(nameRoom + descRoom);
    }
    return false;
}

// Reads the version note of a 64-bit little-endian ELF file.
bool ReadVersionNote(const char16_t* path, VersionNoteData& data) {
    if (path == nullptr || *path == u'\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::string native = FromUtf16(path, CP_UTF8);
    ScopedDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0) {
        SetLastErrorFromErrno();
        return false;
    }
    Elf64_Ehdr header{};
    // The entry size must match because the loop below steps through the table by
    // sizeof(Elf64_Shdr). A file too short for the header gets the same error as one of another
    // format.
    if (!ReadExactly(fd.Get(), &header, sizeof(header), 0) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum > kLargestSectionCount) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return false;
    }
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr section{};
        if (!ReadExactly(fd.Get(), &section, sizeof(section),
                         header.e_shoff + std::uint64_t{i} * sizeof(Elf64_Shdr))) {
            break;
        }
        // The size limit is applied before the vector is allocated, so a huge sh_size in the file
        // costs no memory.
        if (section.sh_type != SHT_NOTE || section.sh_size > kLargestNoteSection) {
            continue;
        }
        std::vector<unsigned char> bytes(static_cast<std::size_t>(section.sh_size));
        // A section that cannot be read or lacks the note does not end the search; the next one is
        // tried.
        if (ReadExactly(fd.Get(), bytes.data(), bytes.size(), section.sh_offset) &&
            FindVersionNote(bytes, data)) {
            return true;
        }
    }
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return false;
}

// Zero-padded UTF-8 into a zero-terminated UTF-16 field.
void CopyNoteText(const char (&text)[kVersionNoteTextSize], char16_t* out) {
    // A name that fills all 64 bytes has no terminator, so the scan is bounded by the field size.
    const std::size_t length = ::strnlen(text, kVersionNoteTextSize);
    const std::u16string wide = ToUtf16(std::string_view(text, length), CP_UTF8);
    // At most 64 characters are copied, so `out` needs room for 65 with the terminator, as the
    // fields of VersionBlock have.
    const std::size_t count =
        wide.size() < kVersionNoteTextSize ? wide.size() : kVersionNoteTextSize;
    std::memcpy(out, wide.data(), count * sizeof(char16_t));
    out[count] = u'\0';
}

}  // namespace

DWORD GetFileVersionInfoSizeW(const char16_t* path, DWORD* handle) {
    if (handle != nullptr) {
        *handle = 0;
    }
    VersionNoteData data{};
    if (!ReadVersionNote(path, data)) {
        return 0;
    }
    // The size is the same for every file, 52 + 2 * 130 = 312 bytes; the note is read only to
    // learn whether the file has one.
    return sizeof(VersionBlock);
}

BOOL GetFileVersionInfoW(const char16_t* path, DWORD, DWORD size, void* block) {
    if (block == nullptr || size < sizeof(VersionBlock)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    VersionNoteData data{};
    if (!ReadVersionNote(path, data)) {
        return FALSE;
    }
    // Built in a zeroed local, so fields the note does not supply read as 0, and the caller's
    // block stays untouched when reading fails.
    VersionBlock out{};
    out.fixed.dwSignature = VS_FFI_SIGNATURE;
    out.fixed.dwStrucVersion = 0x00010000;
    out.fixed.dwFileVersionMS = data.fileVersionMS;
    out.fixed.dwFileVersionLS = data.fileVersionLS;
    out.fixed.dwProductVersionMS = data.productVersionMS;
    out.fixed.dwProductVersionLS = data.productVersionLS;
    out.fixed.dwFileType = data.fileType;
    CopyNoteText(data.companyName, out.companyName);
    CopyNoteText(data.productName, out.productName);
    std::memcpy(block, &out, sizeof(out));
    return TRUE;
}

BOOL VerQueryValueW(const void* block, const char16_t* subBlock, void** value, UINT* length) {
    if (block == nullptr || subBlock == nullptr || value == nullptr) {
        return FALSE;
    }
    // The block carries no size to check, so it must have been filled by GetFileVersionInfoW. The
    // values returned point into it and last only as long as it does.
    auto* versionBlock = static_cast<VersionBlock*>(const_cast<void*>(block));
    const std::u16string_view query(subBlock);
    char16_t* text = nullptr;
    if (query == u"\\") {
        *value = &versionBlock->fixed;
        if (length != nullptr) {
            *length = sizeof(VS_FIXEDFILEINFO);
        }
        return TRUE;
    }
    if (CompareNoCase(query, u"\\StringFileInfo\\040904b0\\CompanyName") == 0) {
        text = versionBlock->companyName;
    } else if (CompareNoCase(query, u"\\StringFileInfo\\040904b0\\ProductName") == 0) {
        text = versionBlock->productName;
    } else {
        return FALSE;
    }
    *value = text;
    // Text lengths count characters including the terminator, so "Abc" gives 4, while the fixed
    // information above is measured in bytes.
    if (length != nullptr) {
        *length = static_cast<UINT>(wcslen(text) + 1);
    }
    return TRUE;
}

}  // namespace platform
