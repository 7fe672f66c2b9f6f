// The table of a session's terminal settings (terminal_option_rows.h) and a typed key for
// each row, opt::<Name>.
#pragma once

#include <span>

#include "linkdesk/config/global_options.h"
#include "linkdesk/config/option_key.h"

class ProfileKeymap;

template <>
struct OptionKindTraits<OptionKind::Keymap> : OptionObjectTraits<ProfileKeymap> {};

namespace terminal_option_table {

// The older spelling of the SCO ANSI emulation and key map, read as the current one.
inline constexpr OptionValueMap kScoAnsiSpelling[] = {{0, 0, u"SCO-ANSI", u"SCOANSI"}};

// Length 44, normal show command, minimised and maximised positions (-4, -4), no normal
// rectangle.
inline constexpr platform::WINDOWPLACEMENT kPlacement{44, 0, 1, {-4, -4}, {-4, -4}, {0, 0, 0, 0}};

}  // namespace terminal_option_table

#define OPTION_TABLE terminal_option_table
#define OPTION_ROWS "linkdesk/config/terminal_option_rows.h"
#define OPTION_SCOPE TerminalScope
#define OPTION_KEYS opt
#include "linkdesk/config/option_table.h"

inline constexpr std::span<const OptionRow> kTerminalOptionRows = terminal_option_table::kRows;
