// The values an option page holds between its options and its controls: one per row, a
// number or a text as the option's kind has it, read from an option, written back to it,
// and exchanged with the row's control.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/strings.h"
#include "linkdesk/config/option_row.h"
#include "linkdesk/options/option_page_rows.h"
#include "platform/framework/data_exchange.h"

class YProfileData;

struct PageValue {
    std::int64_t number = 0;  // flags, numbers and tri-states
    YUnicodeString text;      // texts (a multi-line text's lines joined by CR LF)
    // Lists of texts: the entries the list shows, in order, as last filled.
    std::vector<PageListEntry> entries;
};

// The entries of a list row: its fixed texts, or what its source gives now.
std::vector<PageListEntry> ListEntriesOf(const PageRow& row);

// The option's current value as a row of that kind holds it.
PageValue ReadPageValue(const YProfileData& option, OptionKind kind);
// Sets the option's value when it differs from the current one.
void WritePageValue(YProfileData& option, OptionKind kind, const PageValue& value);

// Moves the value to the row's control (loading) or back with the row's checks (saving).
// `tableRow` is the option's row of its table, whose range a number edit keeps unless the
// page row has its own.
void ExchangePageRow(platform::DataExchange* exchange, const PageRow& row,
                     const OptionRow& tableRow, PageValue& value);
