// Enable rules: reading a rule's source from the page's controls, and enabling its controls.
#include "linkdesk/options/option_page_enable.h"

#include <algorithm>

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// Finds out from the page's live controls whether an enable rule holds, and enables or disables a
// run of controls. RuleHolds changes nothing, so its caller can combine the answer with other
// conditions before calling EnableRuleControls. Radio and List rules share Holds, for which an
// empty set of values matches nothing.
bool Holds(std::span<const int> values, LRESULT value) {
    return std::find(values.begin(), values.end(), static_cast<int>(value)) != values.end();
}

}  // namespace

bool RuleHolds(const Wnd& page, const EnableRule& rule, bool locked) {
    switch (rule.source) {
        case EnableSource::Checked:
        case EnableSource::Unchecked: {
            // An indeterminate box counts as checked, as only BST_UNCHECKED is tested.
            const bool checked =
                SendMessageW(page.GetDlgItem(rule.sourceId), BM_GETCHECK, 0, 0) != BST_UNCHECKED;
            return checked == (rule.source == EnableSource::Checked);
        }
        case EnableSource::Radio:
            for (int position = 0; position < rule.radioCount; ++position) {
                // The group's buttons must have consecutive IDs: with sourceId 200 and button 202
                // checked, position 2 is looked up in the rule's values.
                const HWND button = page.GetDlgItem(rule.sourceId + static_cast<UINT>(position));
                if (SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                    return Holds(rule.values, position);
                }
            }
            return false;
        case EnableSource::List: {
            const HWND list = page.GetDlgItem(rule.sourceId);
            const LRESULT selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
            // CB_GETCURSEL gives a negative result when nothing is selected; the rule then fails
            // without asking for item data.
            return selected >= 0 &&
                   Holds(rule.values,
                         SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(selected), 0));
        }
        case EnableSource::Unlocked:
            return !locked;
    }
    return true;
}

void EnableRuleControls(const Wnd& page, const EnableRule& rule, bool enable) {
    for (int index = 0; index < rule.controlCount; ++index) {
        EnableWindow(page.GetDlgItem(rule.firstControl + static_cast<UINT>(index)),
                     enable ? TRUE : FALSE);
    }
}
