// The table of a session's own options (session_option_rows.h) and a typed key for each
// row, opt::<Name>.
//
// Secrets: "Login Script V2" (the logon list, whose send texts may hold passwords) and
// "Monitor Password" read every stored form but are written only in the form sealed for
// the user (linkdesk/values/profile_capi_string.h); a stored form that cannot be unsealed
// loads empty, is traced, and is never overwritten by that empty value.
#pragma once

#include <span>

#include "linkdesk/config/global_options.h"
#include "linkdesk/config/option_key.h"

namespace session_option_table {

using namespace option_rows;

// XModem's 128-byte packets were stored as 128; they are the default (0).
inline constexpr OptionValueMap kXModemDefaultSize[] = {{128, 0, nullptr, nullptr}};
// An idle timeout of 0 was never set: 300 seconds.
inline constexpr OptionValueMap kIdleTimeoutUnset[] = {{0, 300, nullptr, nullptr}};

inline constexpr OptionRow kRows[] = {
#define ROW(key, row) row,
#include "linkdesk/config/session_option_rows.h"
#undef ROW
};

enum Index : int {
#define ROW(key, row) key,
#include "linkdesk/config/session_option_rows.h"
#undef ROW
};

}  // namespace session_option_table

inline constexpr std::span<const OptionRow> kSessionOptionRows = session_option_table::kRows;

namespace opt {

#define ROW(key, row)                                                                       \
    inline constexpr OptionKey<SessionScope,                                                \
                               session_option_table::kRows[session_option_table::key].kind> \
        key{session_option_table::key};
#include "linkdesk/config/session_option_rows.h"
#undef ROW

}  // namespace opt

// The default upload folder ($HOME) or download folder ($XDG_DOWNLOAD_DIR, else
// $HOME/Downloads); without a home folder "%u3doc%" on a U3 drive, else the program's
// folder, each followed by "/upload" or "/download".
YUnicodeString GetTransferDirectory(bool download);
