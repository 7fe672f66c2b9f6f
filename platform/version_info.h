// Version information of programs: GetFileVersionInfoSizeW, GetFileVersionInfoW and
// VerQueryValueW over a note in the program's ELF file.
//
// Our programs and libraries carry their version in one ELF note (section
// ".note.ondrel.version", owner "Ondrel", type kVersionNoteType) whose descriptor is a
// VersionNoteData: the file type (VFT_APP for programs, VFT_DLL for libraries), the file
// and product versions as two 32-bit halves each (major << 16 | minor, build << 16 |
// revision), and the company and product names as zero-padded UTF-8. DEFINE_VERSION_NOTE
// in platform/version_note.h places one in the file that uses it. The note is read from
// the section headers of a 64-bit little-endian ELF file; any other file, or one without
// the note, fails cleanly with ERROR_RESOURCE_TYPE_NOT_FOUND.
//
// The version block filled by GetFileVersionInfoW answers these queries (case-insensitive):
//   "\"                                   the VS_FIXEDFILEINFO;
//   "\StringFileInfo\040904b0\CompanyName" the company name (UTF-16, zero-terminated);
//   "\StringFileInfo\040904b0\ProductName" the product name.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VFT_UNKNOWN = 0;
constexpr DWORD VFT_APP = 1;
constexpr DWORD VFT_DLL = 2;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// The note's owner name and type.
inline constexpr char kVersionNoteOwner[8] = "Ondrel";
constexpr std::uint32_t kVersionNoteType = 0x4F56;
constexpr std::size_t kVersionNoteTextSize = 64;

// The note's descriptor, little-endian, as stored in the file.
struct VersionNoteData {
    std::uint32_t fileType;
    std::uint32_t fileVersionMS;
    std::uint32_t fileVersionLS;
    std::uint32_t productVersionMS;
    std::uint32_t productVersionLS;
    char companyName[kVersionNoteTextSize];
    char productName[kVersionNoteTextSize];
};
static_assert(sizeof(VersionNoteData) == 148);

// A whole note as it lies in the section: header, owner name, descriptor.
struct VersionNote {
    std::uint32_t nameSize;
    std::uint32_t descriptorSize;
    std::uint32_t type;
    char owner[8];
    VersionNoteData data;
};
static_assert(sizeof(VersionNote) == 168);

// The size of the version block of the file, or 0 with the last error (`handle` may be
// null and is set to 0).
DWORD GetFileVersionInfoSizeW(const char16_t* path, DWORD* handle);
// Fills the block (at least the size above); FALSE with the last error
// (ERROR_INSUFFICIENT_BUFFER for a smaller block).
BOOL GetFileVersionInfoW(const char16_t* path, DWORD handle, DWORD size, void* block);
// Points at a value of the block (see above); FALSE when the block has no such value.
BOOL VerQueryValueW(const void* block, const char16_t* subBlock, void** value, UINT* length);

}  // namespace platform
