// The colours that SGR parameters select: one rule for the interpreter, which applies
// them to the screen, and for jump scroll's scan ahead, which follows them.
#pragma once

// A foreground and a background palette entry; -1 is the default colour.
struct SgrColors {
    int foreground = -1;
    int background = -1;
};

// Applies the colour that params[index] selects, if any: 30-37, 39, 40-47, 49, and 0 when
// `zeroResets`. In the VT form (not `sco`) 38 and 48 read their sub-parameters and move
// `index` past them: 5;n selects palette entry n (0-255, others are ignored), 2;r;g;b the
// entry nearest to that colour; any other form ends the list (index becomes `last`).
void ApplySgrColor(const int* params, int last, int& index, bool sco, bool zeroResets,
                   SgrColors& colors);
