// The interrupt time: a monotonic count of 100-nanosecond units since the system started,
// not moved by changes of the wall clock (and not counting suspended time).
#pragma once

#include "platform/types.h"

namespace platform {

// Always TRUE; the count goes to `unbiasedTime`.
BOOL QueryUnbiasedInterruptTime(ULONGLONG* unbiasedTime);

}  // namespace platform
