// The table of a firewall definition (firewall_option_rows.h) and a typed key for each
// row, opt::<Name>.
#pragma once

#include <span>

#include "linkdesk/config/option_key.h"

// The port of a definition that names none: the usual SOCKS port.
inline constexpr platform::DWORD kDefaultFirewallPort = 1080;

namespace firewall_option_table {

using namespace option_rows;

inline constexpr OptionRow kRows[] = {
#define ROW(key, row) row,
#include "linkdesk/config/firewall_option_rows.h"
#undef ROW
};

enum Index : int {
#define ROW(key, row) key,
#include "linkdesk/config/firewall_option_rows.h"
#undef ROW
};

}  // namespace firewall_option_table

inline constexpr std::span<const OptionRow> kFirewallOptionRows = firewall_option_table::kRows;

namespace opt {

#define ROW(key, row)                                                                         \
    inline constexpr OptionKey<FirewallScope,                                                 \
                               firewall_option_table::kRows[firewall_option_table::key].kind> \
        key{firewall_option_table::key};
#include "linkdesk/config/firewall_option_rows.h"
#undef ROW

}  // namespace opt
