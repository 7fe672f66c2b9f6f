// A small compile-time builder for the emulation tables: a table is its default action
// plus a list of overrides, each naming bytes by their characters or as a range, so that
// the data reads like the list of rows it stands for.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

#include "platform/types.h"
#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/emulation_tables.h"

namespace emulation_tables {

// One override: the bytes of `characters`, or the range first..last, get `action`.
struct TableRule {
    std::string_view characters;
    int first;
    int last;
    TermAction action;
};

// The bytes of a string of characters ("()*+").
constexpr TableRule On(std::string_view characters, TermAction action) {
    return {characters, 0, -1, action};
}

// The bytes first..last inclusive.
constexpr TableRule Range(int first, int last, TermAction action) {
    return {{}, first, last, action};
}

// One byte.
constexpr TableRule Byte(int value, TermAction action) {
    return {{}, value, value, action};
}

using namespace control_bytes;

// Sets the entries that the rules name, in order (a later rule overrides an earlier one).
template <std::size_t N>
constexpr void ApplyRules(std::array<platform::BYTE, N>& table,
                          std::initializer_list<TableRule> rules) {
    for (const TableRule& rule : rules) {
        for (char c : rule.characters) {
            table[static_cast<unsigned char>(c)] = rule.action;
        }
        for (int b = rule.first; b <= rule.last; ++b) {
            table[static_cast<std::size_t>(b)] = rule.action;
        }
    }
}

// Builds a table of N entries: every entry the default, then the rules in order (a later
// rule overrides an earlier one).
template <std::size_t N>
constexpr std::array<platform::BYTE, N> BuildTable(TermAction fallback,
                                                   std::initializer_list<TableRule> rules) {
    std::array<platform::BYTE, N> table{};
    for (auto& entry : table) {
        entry = fallback;
    }
    ApplyRules(table, rules);
    return table;
}

// How a sequence table treats the controls that act inside every sequence without ending
// it (BS, CR, HT, LF, VT, FF and ESC): the VT emulations map FF to the line feed, the ANSI
// emulations give FF its own action (it scrolls the cursor line to the top), and the ANSI
// CSI = state takes ESC as invalid.
enum class SequenceControls { Vt, Ansi, AnsiWithoutEsc };

// Builds a 128-entry sequence table: the default, the controls, then the rules.
constexpr std::array<platform::BYTE, 128> BuildSequenceTable(
    TermAction fallback, SequenceControls controls, std::initializer_list<TableRule> rules) {
    std::array<platform::BYTE, 128> table = BuildTable<128>(fallback, {});
    table[NUL] = TERM_IGNORE;
    table[BS] = TERM_BS;
    table[CR] = TERM_CR;
    table[HT] = TERM_HT;
    table[LF] = TERM_LF;
    table[VT] = TERM_LF;
    table[FF] = controls == SequenceControls::Vt ? TERM_LF : TERM_FF;
    table[ESC] = controls == SequenceControls::AnsiWithoutEsc ? TERM_INVALID : TERM_ESC;
    ApplyRules(table, rules);
    return table;
}

// A table of CSI finals (after CSI or CSI ?): invalid bytes by default, and an intermediate
// byte or a private marker (< = > ?) that the rules do not name is read with the rest of
// its sequence and ignored (`intermediates`), so that no byte of a sequence the emulation
// does not know prints.
constexpr std::array<platform::BYTE, 128> BuildCsiTable(SequenceControls controls,
                                                        std::initializer_list<TableRule> rules,
                                                        TermAction intermediates) {
    std::array<platform::BYTE, 128> table = BuildSequenceTable(TERM_INVALID, controls, {});
    ApplyRules(table, {Range(' ', '/', intermediates), Range('<', '?', intermediates)});
    ApplyRules(table, rules);
    return table;
}
constexpr std::array<platform::BYTE, 128> BuildCsiTable(SequenceControls controls,
                                                        std::initializer_list<TableRule> rules) {
    return BuildCsiTable(controls, rules, TERM_CSI_INTERMEDIATE);
}
constexpr std::array<platform::BYTE, 128> BuildDecPrivateTable(
    SequenceControls controls, std::initializer_list<TableRule> rules) {
    return BuildCsiTable(controls, rules, TERM_DEC_PRIVATE_INTERMEDIATE);
}

}  // namespace emulation_tables
