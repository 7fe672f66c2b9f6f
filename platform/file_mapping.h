// File mappings: shared memory by name, and read-only views of open files.
//
// A mapping made on INVALID_HANDLE_VALUE is shared memory. Unnamed, it is private to the
// process (and its views). Named, it is a file of the calling user's runtime folder (see
// named_objects.h): only the same user's processes can open it, and a mapping planted
// there by anyone else, or with a wider mode than 0600, is refused with
// ERROR_ACCESS_DENIED. A new mapping reads as zeros; its size is rounded up to whole pages.
//
// Lifetime of a name: the name lives while any process holds a handle on the mapping (or a
// view of it). Each holder keeps a shared lock on the file; the last one to close removes
// the name. A name left behind by a process that died is found unheld and removed by the
// next process that creates or opens it, so it is never mistaken for a live mapping.
//
// A mapping made on a file handle (any kernel object with a native descriptor, such as an
// open file) maps that file's contents; it keeps its own reference to the file, so the
// file handle may be closed while the mapping or its views are in use.
//
// Each handle grants every access the mapping was created with: the access requested by
// OpenFileMappingW is checked against nothing but the object's own protection.
#pragma once

#include <cstddef>

#include "platform/handles.h"
#include "platform/security_attributes.h"
#include "platform/types.h"

namespace platform {

// Page protections of CreateFileMappingW.
constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;

// View access of MapViewOfFile and OpenFileMappingW.
constexpr DWORD FILE_MAP_WRITE = 0x0002;
constexpr DWORD FILE_MAP_READ = 0x0004;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;

// Region states and types reported by VirtualQuery.
constexpr DWORD MEM_COMMIT = 0x1000;
constexpr DWORD MEM_MAPPED = 0x40000;

struct MEMORY_BASIC_INFORMATION {
    void* BaseAddress;        // start of the page that holds the queried address
    void* AllocationBase;     // start of the view
    DWORD AllocationProtect;  // PAGE_READONLY or PAGE_READWRITE
    SIZE_T RegionSize;        // bytes from BaseAddress to the end of the view (whole pages)
    DWORD State;              // MEM_COMMIT
    DWORD Protect;            // as AllocationProtect
    DWORD Type;               // MEM_MAPPED
};

// Creates a mapping (see the file comment). For shared memory (file INVALID_HANDLE_VALUE)
// the size (high:low) must not be 0, and PAGE_READWRITE is required. When the name exists
// already, the handle is to the existing mapping (its size stays) and the last error is
// ERROR_ALREADY_EXISTS; otherwise the last error is 0. For a file, a size of 0 means the
// file's size; an empty file cannot be mapped (ERROR_INVALID_PARAMETER); a file mapping is
// never named. The security attributes are accepted, but named mappings are always mode
// 0600. Null on failure, with the last error.
HANDLE CreateFileMappingW(HANDLE file, const SECURITY_ATTRIBUTES* attributes, DWORD protect,
                          DWORD maximumSizeHigh, DWORD maximumSizeLow, const char16_t* name);

// Opens the named shared memory of the calling user. ERROR_FILE_NOT_FOUND when no process
// holds that name; ERROR_ACCESS_DENIED when the object is not the user's own. The inherit
// flag is ignored (handles are never inherited here).
HANDLE OpenFileMappingW(DWORD desiredAccess, BOOL inheritHandle, const char16_t* name);

// Maps a view of the mapping: `bytes` from the offset (a multiple of the page size), or to
// the end when `bytes` is 0. FILE_MAP_WRITE on a PAGE_READONLY mapping fails with
// ERROR_ACCESS_DENIED. The view keeps the mapping alive until UnmapViewOfFile. Null on
// failure, with the last error.
void* MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD fileOffsetHigh, DWORD fileOffsetLow,
                    SIZE_T bytes);

// Unmaps a view by its base address. FALSE with ERROR_INVALID_PARAMETER for an address that
// is not the start of a view.
BOOL UnmapViewOfFile(const void* baseAddress);

// Describes the view that holds `address`; returns the bytes written to `buffer` (the size
// of the record), or 0 with ERROR_INVALID_PARAMETER when the address is in no view or the
// buffer is too small.
SIZE_T VirtualQuery(const void* address, MEMORY_BASIC_INFORMATION* buffer, SIZE_T length);

// The page size: the unit in which mappings and views are sized.
SIZE_T PageSize();

}  // namespace platform
