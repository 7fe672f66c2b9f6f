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

// XModem's 128-byte packets were stored as 128; they are the default (0).
inline constexpr OptionValueMap kXModemDefaultSize[] = {{128, 0, nullptr, nullptr}};
// An idle timeout of 0 was never set: 300 seconds.
inline constexpr OptionValueMap kIdleTimeoutUnset[] = {{0, 300, nullptr, nullptr}};

}  // namespace session_option_table

#define OPTION_TABLE session_option_table
#define OPTION_ROWS "linkdesk/config/session_option_rows.h"
#define OPTION_SCOPE SessionScope
#define OPTION_KEYS opt
#include "linkdesk/config/option_table.h"

inline constexpr std::span<const OptionRow> kSessionOptionRows = session_option_table::kRows;

// The default upload folder ($HOME) or download folder ($XDG_DOWNLOAD_DIR, else
// $HOME/Downloads); without a home folder "%u3doc%" on a U3 drive, else the program's
// folder, each followed by "/upload" or "/download".
YUnicodeString GetTransferDirectory(bool download);
