// Registered message numbers: a number from 0xC000 to 0xFFFF for a name, equal in every
// process of the user, so that processes can agree on private messages by name.
//
// The number is a fixed hash of the name (FNV-1a over its upper-cased UTF-16 units) folded
// into the range. When a second name of the same process lands on a number that is taken,
// it takes the next free number after it (wrapping within the range), so two names never
// share a number inside a process. Across processes this guarantees: a name whose hash
// number is not taken by another name gets the same number in every process; a name that
// had to move gets the same number wherever the same colliding names were registered
// before it in the same order.
#pragma once

#include "platform/types.h"

namespace platform {

// 0 with ERROR_INVALID_PARAMETER for a null or empty name or one of more than 255 units.
// Names compare without regard to case. FALSE (0) with ERROR_NOT_ENOUGH_MEMORY when all
// 0x4000 numbers are taken.
UINT RegisterWindowMessageW(const char16_t* name);

}  // namespace platform
