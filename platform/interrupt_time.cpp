// The interrupt time, read from the monotonic clock.
#include "platform/interrupt_time.h"

#include <time.h>

namespace platform {

BOOL QueryUnbiasedInterruptTime(ULONGLONG* unbiasedTime) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    *unbiasedTime = static_cast<ULONGLONG>(now.tv_sec) * 10000000ULL +
                    static_cast<ULONGLONG>(now.tv_nsec) / 100;
    return TRUE;
}

}  // namespace platform
