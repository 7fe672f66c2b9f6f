// TermEmulator: the common forms of SGR, applied straight to the rendition and colours.
//
// Coloured output is mostly short SGR sequences (ESC [ 0 m, ESC [ 1 ; 3 2 m, ESC [ 3 8 ; 5 ;
// n m, ESC [ 3 8 ; 2 ; r ; g ; b m) between short runs of text. When every parameter of a
// whole sequence is one of the forms below, the sequence is applied here from the parameters read
// while its final was sought (term_emulator_whole_sequence.cpp) instead of through the parser's
// collection and the dispatcher; with any other parameter nothing changes and the caller takes the
// general path, which gives the same result for these forms.
#include "terminal/emulation/term_emulator.h"

#include "terminal/emulation/fixed_palette.h"

namespace {

constexpr int kCommonSgrAttributes = TERM_ATTR_BOLD | TERM_ATTR_UNDERLINE | TERM_ATTR_BLINK |
                                     TERM_ATTR_REVERSE | TERM_ATTR_INVISIBLE;

// The attribute that 1, 4, 5, 7, 8 set and 22, 24, 25, 27, 28 clear (0: none).
int CommonSgrAttribute(int parameter) {
    switch (parameter) {
        case 1:
        case 22:
            return TERM_ATTR_BOLD;
        case 4:
        case 24:
            return TERM_ATTR_UNDERLINE;
        case 5:
        case 25:
            return TERM_ATTR_BLINK;
        case 7:
        case 27:
            return TERM_ATTR_REVERSE;
        case 8:
        case 28:
            return TERM_ATTR_INVISIBLE;
        default:
            return 0;
    }
}

// The rendition and colours after a common SGR (TermEmulator::FollowCommonSgr), inlined
// into ApplyCommonSgr.
inline bool FollowSgr(const int* values, int count, bool zeroResets, int& rendition,
                      int& foreground, int& background) {
    int attributes = rendition;
    int front = foreground;
    int back = background;
    for (int i = 0; i < count; ++i) {
        const int p = values[i];
        if (p == 0) {
            attributes &= ~kCommonSgrAttributes;
            if (zeroResets) {
                front = back = -1;
            }
        } else if (p == 1 || p == 4 || p == 5 || p == 7 || p == 8) {
            attributes |= CommonSgrAttribute(p);
        } else if (p == 22 || p == 24 || p == 25 || p == 27 || p == 28) {
            attributes &= ~CommonSgrAttribute(p);
        } else if (p >= 30 && p <= 37) {
            front = p - 30;
        } else if (p == 39) {
            front = -1;
        } else if (p >= 40 && p <= 47) {
            back = p - 40;
        } else if (p == 49) {
            back = -1;
        } else if ((p == 38 || p == 48) && i + 2 < count && values[i + 1] == 5) {
            (p == 38 ? front : back) = values[i + 2];
            i += 2;
        } else if ((p == 38 || p == 48) && i + 4 < count && values[i + 1] == 2) {
            // Every common value is a level of 0-255.
            (p == 38 ? front : back) =
                NearestPaletteEntry(values[i + 2], values[i + 3], values[i + 4]);
            i += 4;
        } else if ((p >= 90 && p <= 97) || (p >= 100 && p <= 107)) {
            // The bright colours select nothing in this emulation.
        } else {
            return false;
        }
    }
    rendition = attributes;
    foreground = front;
    background = back;
    return true;
}

}  // namespace

bool TermEmulator::ApplyCommonSgr(const int* values, int count) {
    int rendition = state_.rendition;
    int foreground = screen_.GetForegroundColor();
    int background = screen_.GetBackgroundColor();
    if (!FollowSgr(values, count, options_.sgrZeroResetsAnsiColor && !state_.scoAnsi, rendition,
                   foreground, background)) {
        return false;
    }
    FlushPending();
    state_.rendition = rendition;
    screen_.SetForegroundColor(foreground);
    screen_.SetBackgroundColor(background);
    return true;
}

bool TermEmulator::FollowCommonSgr(const int* values, int count, bool zeroResets, int& rendition,
                                   int& foreground, int& background) {
    return FollowSgr(values, count, zeroResets, rendition, foreground, background);
}
