// TermEmulator: the common forms of SGR, applied straight to the rendition and colours.
//
// Coloured output is mostly short SGR sequences (ESC [ 0 m, ESC [ 1 ; 3 2 m, ESC [ 3 8 ; 5 ;
// n m, ESC [ 3 8 ; 2 ; r ; g ; b m) between short runs of text. When every parameter of a
// whole sequence is one of the forms below, the sequence is applied here from the parameters read
// while its final was sought (term_emulator_whole_sequence.cpp) instead of through the parser's
// collection and the dispatcher; with any other parameter nothing changes and the caller takes the
// general path, which gives the same result for these forms. The batch loop's shortest way
// for a sequence that the parameter scan reads (RunScannedSequence: such an SGR, or a cursor
// position) is here too, so that the SGR's reading is compiled into it.
#include <array>
#include <cstddef>

#include "terminal/emulation/term_emulator.h"

#include "terminal/emulation/fixed_palette.h"
#include "terminal/emulation/sequence_parameter_scan.h"

namespace {

constexpr int kCommonSgrAttributes = TERM_ATTR_BOLD | TERM_ATTR_UNDERLINE | TERM_ATTR_BLINK |
                                     TERM_ATTR_REVERSE | TERM_ATTR_INVISIBLE;

// What one parameter of a common SGR does: looked up by its value, so that a parameter
// costs one load and one jump whatever its value.
enum class SgrEffect : unsigned char {
    NotCommon,
    Reset,
    SetAttribute,
    ClearAttribute,
    Foreground,
    Background,
    // 38 and 48: a colour given by the parameters that follow.
    ForegroundByNumbers,
    BackgroundByNumbers,
    // The bright colours select nothing in this emulation.
    Nothing,
};

// What an SGR of the common forms does, worked out from its parameters: the attribute bits
// cleared, then those set, and the colours it selects (-1: the default).
struct CommonSgrChange {
    // A colour that the SGR leaves as it was.
    static constexpr int kKept = -2;
    int clearAttributes;
    int setAttributes;
    int foreground;
    int background;
};

struct SgrEntry {
    SgrEffect effect = SgrEffect::NotCommon;
    // The attribute set or cleared, or the colour selected (-1: the default).
    signed char value = 0;
};

constexpr int kSgrTableSize = 108;

constexpr std::array<SgrEntry, kSgrTableSize> kSgrTable = [] {
    std::array<SgrEntry, kSgrTableSize> table{};
    table[0] = {SgrEffect::Reset, 0};
    constexpr struct {
        int set;
        int attribute;
    } kAttributes[] = {{1, TERM_ATTR_BOLD},
                       {4, TERM_ATTR_UNDERLINE},
                       {5, TERM_ATTR_BLINK},
                       {7, TERM_ATTR_REVERSE},
                       {8, TERM_ATTR_INVISIBLE}};
    for (const auto& attribute : kAttributes) {
        const auto bit = static_cast<signed char>(attribute.attribute);
        table[static_cast<std::size_t>(attribute.set)] = {SgrEffect::SetAttribute, bit};
        // 22, 24, 25, 27 and 28 clear them.
        table[static_cast<std::size_t>(attribute.set + 20 + (attribute.set == 1 ? 1 : 0))] = {
            SgrEffect::ClearAttribute, bit};
    }
    for (int colour = 0; colour < 8; ++colour) {
        const auto value = static_cast<signed char>(colour);
        table[static_cast<std::size_t>(30 + colour)] = {SgrEffect::Foreground, value};
        table[static_cast<std::size_t>(40 + colour)] = {SgrEffect::Background, value};
        table[static_cast<std::size_t>(90 + colour)] = {SgrEffect::Nothing, 0};
        table[static_cast<std::size_t>(100 + colour)] = {SgrEffect::Nothing, 0};
    }
    table[39] = {SgrEffect::Foreground, -1};
    table[49] = {SgrEffect::Background, -1};
    table[38] = {SgrEffect::ForegroundByNumbers, 0};
    table[48] = {SgrEffect::BackgroundByNumbers, 0};
    return table;
}();

// What a common SGR does; false when a parameter is none of the common forms.
[[gnu::always_inline]] inline bool ReadSgr(const int* values, int count, bool zeroResets,
                                           CommonSgrChange& change) {
    int clear = 0;
    int set = 0;
    int front = CommonSgrChange::kKept;
    int back = CommonSgrChange::kKept;
    for (int i = 0; i < count; ++i) {
        const int p = values[i];
        if (p >= kSgrTableSize) {
            return false;
        }
        const SgrEntry entry = kSgrTable[static_cast<std::size_t>(p)];
        switch (entry.effect) {
            case SgrEffect::NotCommon:
                return false;
            case SgrEffect::Reset:
                clear = kCommonSgrAttributes;
                set = 0;
                if (zeroResets) {
                    front = back = -1;
                }
                break;
            case SgrEffect::SetAttribute:
                set |= entry.value;
                break;
            case SgrEffect::ClearAttribute:
                clear |= entry.value;
                set &= ~entry.value;
                break;
            case SgrEffect::Foreground:
                front = entry.value;
                break;
            case SgrEffect::Background:
                back = entry.value;
                break;
            case SgrEffect::ForegroundByNumbers:
            case SgrEffect::BackgroundByNumbers: {
                const bool foreground = entry.effect == SgrEffect::ForegroundByNumbers;
                int colour = 0;
                if (i + 2 < count && values[i + 1] == 5) {
                    colour = values[i + 2];
                    i += 2;
                } else if (i + 4 < count && values[i + 1] == 2) {
                    // Every common value is a level of 0-255.
                    colour = NearestPaletteEntry(values[i + 2], values[i + 3], values[i + 4]);
                    i += 4;
                } else {
                    return false;
                }
                (foreground ? front : back) = colour;
                break;
            }
            case SgrEffect::Nothing:
                break;
        }
    }
    change.clearAttributes = clear;
    change.setAttributes = set;
    change.foreground = front;
    change.background = back;
    return true;
}

}  // namespace

bool TermEmulator::ApplyCommonSgr(const int* values, int count) {
    CommonSgrChange change;
    if (!ReadSgr(values, count, SgrZeroResetsColors(), change)) {
        return false;
    }
    ++commonSgrReads_;
    FlushPending();
    state_.rendition = (state_.rendition & ~change.clearAttributes) | change.setAttributes;
    if (change.foreground != CommonSgrChange::kKept) {
        screen_.SetForegroundColor(change.foreground);
    }
    if (change.background != CommonSgrChange::kKept) {
        screen_.SetBackgroundColor(change.background);
    }
    return true;
}

// Flattened: the common SGR's reading and application take no call of their own.
[[gnu::flatten]] bool TermEmulator::RunScannedSequence() {
    const std::size_t introducer = position_ + 1;
    if (inputSize_ - introducer <= kParameterScanReadBytes || input_[introducer] != '[' ||
        state_.wyse || !TablesTakeParameterScan()) {
        return false;
    }
    int values[kParameterScanNumbers];
    const ParameterScan scan = ScanSequenceParameters(input_ + introducer + 1, values);
    if (scan.length == 0) {
        return false;
    }
    const int action = parameterScanTables_[2][scan.finalByte];
    if ((action == TERM_CUP || action == TERM_HVP) && scan.count <= 2) {
        // What the step of each byte would do: the pending run reported, then the move.
        FlushPending();
        vtDispatcher_.CursorPosition(values[0], scan.count == 2 ? values[1] : 0);
    } else if ((action != TERM_VT100_SGR && action != TERM_VT220_SGR) ||
               scan.largest > kCommonSgrLargestValue || !ApplyCommonSgr(values, scan.count)) {
        return false;
    }
    position_ = introducer + 1 + scan.length;
    parsedSequenceBytes_ += 2 + scan.length;
    return true;
}
