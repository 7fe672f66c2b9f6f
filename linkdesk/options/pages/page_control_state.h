// Small readers and setters of a page's controls that the session pages' own code shares:
// whether a check box or radio button is checked, checking it, and a number as text.
#pragma once

#include <string>

#include "platform/controls/button.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"

namespace page_controls {

inline bool IsChecked(const platform::Wnd& page, platform::UINT id) {
    return platform::SendMessageW(page.GetDlgItem(id), platform::BM_GETCHECK, 0, 0) ==
           platform::BST_CHECKED;
}

inline void SetChecked(const platform::Wnd& page, platform::UINT id, bool on) {
    platform::SendMessageW(page.GetDlgItem(id), platform::BM_SETCHECK,
                           on ? platform::BST_CHECKED : platform::BST_UNCHECKED, 0);
}

inline std::u16string Decimal(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace page_controls
