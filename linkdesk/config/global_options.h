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

}  // namespace global_option_table

#define OPTION_TABLE global_option_table
#define OPTION_ROWS "linkdesk/config/global_option_rows.h"
#define OPTION_SCOPE GlobalScope
#define OPTION_KEYS opt::global
#include "linkdesk/config/option_table.h"

inline constexpr std::span<const OptionRow> kGlobalOptionRows = global_option_table::kRows;
