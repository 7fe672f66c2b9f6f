// The table of a session's remote host settings (remote_host_option_rows.h) and a typed
// key for each row, opt::<Name>.
#pragma once

#include <span>

#include "linkdesk/config/option_key.h"

#define OPTION_TABLE remote_host_option_table
#define OPTION_ROWS "linkdesk/config/remote_host_option_rows.h"
#define OPTION_SCOPE RemoteHostScope
#define OPTION_KEYS opt
#include "linkdesk/config/option_table.h"

inline constexpr std::span<const OptionRow> kRemoteHostOptionRows = remote_host_option_table::kRows;
