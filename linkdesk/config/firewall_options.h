// The table of a firewall definition (firewall_option_rows.h) and a typed key for each
// row, opt::<Name>.
#pragma once

#include <span>

#include "linkdesk/config/option_key.h"

// The port of a definition that names none: the usual SOCKS port.
inline constexpr platform::DWORD kDefaultFirewallPort = 1080;

#define OPTION_TABLE firewall_option_table
#define OPTION_ROWS "linkdesk/config/firewall_option_rows.h"
#define OPTION_SCOPE FirewallScope
#define OPTION_KEYS opt
#include "linkdesk/config/option_table.h"

inline constexpr std::span<const OptionRow> kFirewallOptionRows = firewall_option_table::kRows;
