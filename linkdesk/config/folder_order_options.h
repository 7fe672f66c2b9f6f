// The table of a folder's order record (folder_order_option_rows.h) and a typed key for each
// row, opt::<Name>.
#pragma once

#include <span>

#include "linkdesk/config/option_key.h"

#define OPTION_TABLE folder_order_option_table
#define OPTION_ROWS "linkdesk/config/folder_order_option_rows.h"
#define OPTION_SCOPE FolderOrderScope
#define OPTION_KEYS opt
#include "linkdesk/config/option_table.h"

inline constexpr std::span<const OptionRow> kFolderOrderOptionRows =
    folder_order_option_table::kRows;
