// Global memory blocks: the movable memory through which the clipboard and data objects
// hand data over (a handle that is locked to reach its bytes).
//
// A block lives in a process-wide table until GlobalFree; every call checks its handle, so
// a freed or made-up handle fails with ERROR_INVALID_HANDLE instead of touching memory.
// Handle values are never reused within the process. Every block is movable in the
// platform's sense (the handle is never the data's address), whatever the flags say; its
// address stays the same while it lives. Any thread may use any block.
#pragma once

#include "platform/errors.h"
#include "platform/types.h"

namespace platform {

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GMEM_SHARE = GMEM_DDESHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// The largest block GlobalAlloc hands out; a larger request fails as out of memory.
constexpr SIZE_T kMaxGlobalBlockSize = SIZE_T{1} << 30;

// A block of `bytes` bytes (0 is allowed), zero-filled with GMEM_ZEROINIT. Null with
// ERROR_INVALID_PARAMETER for flags other than those above, ERROR_NOT_ENOUGH_MEMORY when
// the memory cannot be had.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Frees the block, locked or not. Null on success; the handle with ERROR_INVALID_HANDLE.
HGLOBAL GlobalFree(HGLOBAL memory);
// The block's bytes, and one more lock. Null with ERROR_INVALID_HANDLE.
void* GlobalLock(HGLOBAL memory);
// One lock less. Non-zero while locks remain; FALSE with ERROR_SUCCESS when the last lock
// went, with ERROR_NOT_LOCKED when there was none, ERROR_INVALID_HANDLE for a bad handle.
BOOL GlobalUnlock(HGLOBAL memory);
// The block's size; 0 with ERROR_INVALID_HANDLE for a bad handle.
SIZE_T GlobalSize(HGLOBAL memory);

// A new block with a copy of the bytes; null (with the last error) when it cannot be made.
HGLOBAL GlobalCopy(HGLOBAL memory);
// A new block holding `bytes` bytes copied from `data`; null when it cannot be made.
HGLOBAL GlobalFromBytes(const void* data, SIZE_T bytes);

}  // namespace platform
