// The string capabilities of a host's terminal description (its terminfo entry) as the
// bytes a program sends: listed with infocmp, expanded with sample parameters by ncurses
// itself (tput for the few capabilities that take text parameters). Capabilities that
// describe what the terminal sends (keys, reports, the line-drawing map) or name files
// are left out: a host never sends them to the terminal.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oracles {

struct DescriptionCapability {
    std::string name;   // "cup"
    std::string bytes;  // what it sends, with the sample parameters
};

// The parameters every capability gets: 5, 10, 3, 4, 6, 7, 8, 9, 2 (a row, a column,
// counts, colours, attributes), except that a character parameter is 'X'.
std::vector<long> SampleParameters(std::string_view value);

// Every string capability of the entry that a host sends, in infocmp's order; nothing
// when infocmp or the entry is missing.
std::optional<std::vector<DescriptionCapability>> ReadTerminalDescription(std::string_view term);

// Expands one capability with ncurses (tiparm and tputs; padding is dropped), or nothing
// when the entry or capability is missing. Capabilities with text parameters are not
// expanded here.
std::optional<std::string> ExpandWithNcurses(std::string_view term, std::string_view name,
                                             const std::vector<long>& parameters);

}  // namespace oracles
