// The table of the global options: every option of the key "Global" as a row
// (global_option_rows.h), and a typed key for each, opt::global::<Name>.
//
// The table is data: GlobalConfig makes one option object per row, and the reviewed file of
// all names and defaults in the tests guards it as a whole.
#pragma once

#include <span>

#include "linkdesk/config/option_key.h"

class ProfileColorSchemeList;

template <>
struct OptionKindTraits<OptionKind::ColorSchemes> : OptionObjectTraits<ProfileColorSchemeList> {};

// The version tag of a current configuration ("Version").
inline constexpr char16_t kGlobalConfigVersion[] = u"7B2F2717-85C8-4729-8394-3B7697039CEB";

namespace global_option_table {

using namespace option_rows;

// The 16 colours of the ANSI colour table, the default of "ANSI Color RGB".
inline constexpr CustomColors kAnsiColorTable{{
    0x000000,
    0x0000A0,
    0x00A000,
    0x00A0A0,
    0xA00000,
    0xA000A0,
    0xA0A000,
    0xC0C0C0,
    0x808080,
    0x0000FF,
    0x00FF00,
    0x00FFFF,
    0xFF0000,
    0xFF00FF,
    0xFFFF00,
    0xFFFFFF,
}};

inline constexpr OptionRow kRows[] = {
#define ROW(key, row) row,
#include "linkdesk/config/global_option_rows.h"
#undef ROW
};

enum Index : int {
#define ROW(key, row) key,
#include "linkdesk/config/global_option_rows.h"
#undef ROW
};

}  // namespace global_option_table

inline constexpr std::span<const OptionRow> kGlobalOptionRows = global_option_table::kRows;

namespace opt::global {

#define ROW(key, row)                                                                     \
    inline constexpr OptionKey<GlobalScope,                                               \
                               global_option_table::kRows[global_option_table::key].kind> \
        key{global_option_table::key};
#include "linkdesk/config/global_option_rows.h"
#undef ROW

}  // namespace opt::global
