// The access mask and the standard rights that every kind of object shares (files, folders,
// mutexes, registry keys), kept in one place so that the headers of those kinds can all be
// included together.
#pragma once

#include "platform/types.h"

namespace platform {

using ACCESS_MASK = DWORD;

constexpr ACCESS_MASK DELETE = 0x00010000;
constexpr ACCESS_MASK READ_CONTROL = 0x00020000;
constexpr ACCESS_MASK WRITE_DAC = 0x00040000;
constexpr ACCESS_MASK WRITE_OWNER = 0x00080000;
constexpr ACCESS_MASK SYNCHRONIZE = 0x00100000;
constexpr ACCESS_MASK STANDARD_RIGHTS_REQUIRED = 0x000F0000;
constexpr ACCESS_MASK STANDARD_RIGHTS_ALL = 0x001F0000;

}  // namespace platform
