// VtDispatcher: the character sets: the national replacement sets and DEC Supplemental as
// 128-byte translation tables (DEC Special Graphics is the screen's own table), their
// designation into G0-G3 and the single shifts.
#include <array>

#include "terminal/emulation/vt_dispatcher.h"

using platform::BYTE;

namespace {

using Table = std::array<BYTE, 128>;

struct Replacement {
    BYTE from;
    BYTE to;
};

constexpr Table Identity() {
    Table table{};
    for (int i = 0; i < 128; ++i) {
        table[i] = static_cast<BYTE>(i);
    }
    return table;
}

template <std::size_t N>
constexpr Table NationalSet(const Replacement (&replacements)[N]) {
    Table table = Identity();
    for (const Replacement& r : replacements) {
        table[r.from] = r.to;
    }
    return table;
}

constexpr Replacement kUnitedKingdom[] = {{0x23, 0xA3}};
constexpr Replacement kGerman[] = {{0x40, 0xA7}, {0x5B, 0xC4}, {0x5C, 0xD6}, {0x5D, 0xDC},
                                   {0x7B, 0xE4}, {0x7C, 0xF6}, {0x7D, 0xFC}, {0x7E, 0xDF}};
constexpr Replacement kNorwegianDanish[] = {{0x40, 0xC4}, {0x5B, 0xC6}, {0x5C, 0xD8}, {0x5D, 0xC5},
                                            {0x5E, 0xDC}, {0x60, 0xE4}, {0x7B, 0xE6}, {0x7C, 0xF8},
                                            {0x7D, 0xE5}, {0x7E, 0xFC}};

// DEC Supplemental as Windows-1252 codes: mostly the code + 0x80; the positions that set
// leaves empty map to 0.
constexpr Table DecSupplemental() {
    Table table = Identity();
    for (int c = 0x01; c <= 0x20; ++c) {
        table[c] = 0x00;
    }
    for (int c = 0x21; c <= 0x7D; ++c) {
        table[c] = static_cast<BYTE>(c + 0x80);
    }
    for (int c : {0x24, 0x26, 0x2C, 0x2D, 0x2E, 0x2F, 0x34, 0x38, 0x3E, 0x50, 0x5E, 0x70}) {
        table[c] = 0x00;
    }
    table[0x28] = 0xA4;
    table[0x57] = 0x8C;
    table[0x5D] = 0x9F;
    table[0x77] = 0x9C;
    table[0x7D] = 0xFF;
    table[0x7E] = 0x00;
    table[0x7F] = 0x00;
    return table;
}

constexpr Table kUnitedKingdomTable = NationalSet(kUnitedKingdom);
constexpr Table kGermanTable = NationalSet(kGerman);
constexpr Table kNorwegianDanishTable = NationalSet(kNorwegianDanish);
constexpr Table kDecSupplementalTable = DecSupplemental();

}  // namespace

// The translation table that a designation final names; null (ASCII) for every final
// without one ('B', '1', '2' ...).
TermScreen::Charset VtDispatcher::CharsetForFinal(int final) {
    switch (final) {
        case '0':
            return TermScreen::GetDecSpecialGraphics();
        case 'A':
            return kUnitedKingdomTable.data();
        case 'K':
            return kGermanTable.data();
        case '6':
        case 'E':
            return kNorwegianDanishTable.data();
        case '<':
            return kDecSupplementalTable.data();
        default:
            return nullptr;
    }
}

// G0 after a mode reset, by the first character of "Default SCS": only the sets a terminal
// can be configured to start with; anything else is ASCII.
TermScreen::Charset VtDispatcher::DefaultCharset(std::string_view defaultScs) {
    if (defaultScs.empty() ||
        std::string_view("0AK6E").find(defaultScs[0]) == std::string_view::npos) {
        return nullptr;
    }
    return CharsetForFinal(static_cast<BYTE>(defaultScs[0]));
}

void VtDispatcher::Designate(int final) {
    if (state_.designationTarget >= 0 && state_.designationTarget < 4) {
        state_.g[state_.designationTarget] = CharsetForFinal(final);
    }
    state_.designationTarget = -1;
}
