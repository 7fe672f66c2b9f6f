// The colours that SGR parameters select: one rule for the interpreter, which applies
// them to the screen, and for jump scroll's scan ahead, which follows them.
#pragma once

#include "terminal/emulation/sequence_parameters.h"

// A foreground and a background palette entry; -1 is the default colour.
struct SgrColors {
    int foreground = -1;
    int background = -1;
};

// Applies the colour that parameter `index` selects, if any: 30-37, 39, 40-47, 49, and 0
// when `zeroResets`. In the VT form (not `sco`) 38 and 48 select a palette entry: with
// the sub-parameters 5:n or 2:r:g:b (2::r:g:b with a colour space) after ':', or with the
// parameters 5;n or 2;r;g;b that follow, which `index` then moves past (any other ';' form
// ends the list: index becomes the last). 5 n selects entry n (0-255, others are ignored),
// 2 r g b the entry nearest to that colour. A parameter with other sub-parameters selects
// nothing.
void ApplySgrColor(const SequenceParameters& params, int& index, bool sco, bool zeroResets,
                   SgrColors& colors);
