// A colour scheme for the tests whose every colour differs: foreground i is 0x11 * (i + 1),
// background i is 0xEEEE00 + i, the switches their defaults.
#pragma once

#include "linkdesk/config/color_scheme.h"

inline ColorScheme DistinctScheme(bool advanced) {
    ColorScheme scheme;
    scheme.flags[0] = advanced ? 1 : 0;
    for (unsigned i = 0; i < 8; ++i) {
        scheme.foreground[i] = 0x11 * (i + 1);
        scheme.background[i] = 0xEEEE00 + i;
    }
    return scheme;
}
