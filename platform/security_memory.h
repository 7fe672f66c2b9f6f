// The local heap: memory that security and formatting calls hand out to their callers,
// who free it with LocalFree.
#pragma once

#include <cstddef>

#include "platform/types.h"

namespace platform {

using HLOCAL = void*;

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// A block of `bytes` (at least 1), aligned for any type; zero-filled with LMEM_ZEROINIT.
// Null with ERROR_NOT_ENOUGH_MEMORY when it cannot be had.
HLOCAL LocalAlloc(UINT flags, std::size_t bytes);
// Frees a block of LocalAlloc (null is allowed); returns null.
HLOCAL LocalFree(HLOCAL block);

}  // namespace platform
