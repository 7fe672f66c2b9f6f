// The table of a folder's order record (folder_order_option_rows.h) and a typed key for each
// row, opt::<Name>.
#pragma once

#include <span>

#include "linkdesk/config/option_key.h"

namespace folder_order_option_table {

using namespace option_rows;

inline constexpr OptionRow kRows[] = {
#define ROW(key, row) row,
#include "linkdesk/config/folder_order_option_rows.h"
#undef ROW
};

enum Index : int {
#define ROW(key, row) key,
#include "linkdesk/config/folder_order_option_rows.h"
#undef ROW
};

}  // namespace folder_order_option_table

inline constexpr std::span<const OptionRow> kFolderOrderOptionRows =
    folder_order_option_table::kRows;

namespace opt {

#define ROW(key, row)                                                                            \
    inline constexpr OptionKey<                                                                  \
        FolderOrderScope, folder_order_option_table::kRows[folder_order_option_table::key].kind> \
        key{folder_order_option_table::key};
#include "linkdesk/config/folder_order_option_rows.h"
#undef ROW

}  // namespace opt
