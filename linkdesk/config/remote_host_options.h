// The table of a session's remote host settings (remote_host_option_rows.h) and a typed
// key for each row, opt::<Name>.
#pragma once

#include <span>

#include "linkdesk/config/option_key.h"

namespace remote_host_option_table {

using namespace option_rows;

inline constexpr OptionRow kRows[] = {
#define ROW(key, row) row,
#include "linkdesk/config/remote_host_option_rows.h"
#undef ROW
};

enum Index : int {
#define ROW(key, row) key,
#include "linkdesk/config/remote_host_option_rows.h"
#undef ROW
};

}  // namespace remote_host_option_table

inline constexpr std::span<const OptionRow> kRemoteHostOptionRows = remote_host_option_table::kRows;

namespace opt {

#define ROW(key, row)                                                                         \
    inline constexpr OptionKey<                                                               \
        RemoteHostScope, remote_host_option_table::kRows[remote_host_option_table::key].kind> \
        key{remote_host_option_table::key};
#include "linkdesk/config/remote_host_option_rows.h"
#undef ROW

}  // namespace opt
