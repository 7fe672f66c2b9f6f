// A custom row of option pages: an owner-drawn button showing a colour option (a COLORREF
// kept in a number), which opens the colour dialog with the user's custom colours ("Custom
// Colors") when pressed and shows the chosen colour; the option changes when the page
// stores its values.
#pragma once

#include "linkdesk/config/option_key.h"
#include "linkdesk/options/page_descriptor.h"

namespace color_button_detail {
std::unique_ptr<PageCustomControl> Make(const PageRecords& records, const CustomRow& row);
}

// The custom row of the global colour option `key` on the button `controlId`.
constexpr CustomRow GlobalColorButtonRow(platform::UINT controlId,
                                         OptionKey<GlobalScope, OptionKind::Number> key) {
    return CustomRow{controlId, key.index, &color_button_detail::Make};
}
