// The printer the margin tests measure against: Letter paper at 600 dpi, a quarter inch
// that it cannot print at each edge.
#pragma once

#include "platform/printing/print_backend.h"

inline constexpr platform::PageMetrics kLetterAt600{600, 5100, 6600, 150, 150, 4800, 6300};
