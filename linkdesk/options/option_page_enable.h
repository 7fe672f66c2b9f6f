// Enable rules of an option page: which controls are enabled by what the user chose on the
// page. A rule enables its controls while
//   checked / unchecked   a check box is (or is not) checked;
//   radio                 the checked button of a radio group is one of the given positions
//                         (0 for the group's first button);
//   list                  a drop-down list's selection holds one of the given values (the
//                         entry's item data: the stored value of a list bound by value);
//   unlocked              the page is not locked (the settings that define a connection of
//                         a session whose options open read-only).
// A read-only page disables every control its rows and rules name, whatever the rules say.
// The page applies its rules when it is created and after every click, selection and edit,
// so a page never shown is in the state the user would see.
#pragma once

#include <cstdint>
#include <span>

#include "platform/types.h"

namespace platform {
class Wnd;
}

enum class EnableSource : std::uint8_t {
    Checked,
    Unchecked,
    Radio,
    List,
    Unlocked,
};

struct EnableRule {
    platform::UINT firstControl = 0;
    int controlCount = 1;  // consecutive control ids from firstControl
    EnableSource source = EnableSource::Checked;
    platform::UINT sourceId = 0;  // the check box, the group's first button or the list
    int radioCount = 0;
    std::span<const int> values;  // radio positions or list values that enable

    constexpr EnableRule Controls(int count) const {
        EnableRule rule = *this;
        rule.controlCount = count;
        return rule;
    }
};

constexpr EnableRule EnabledWhenChecked(platform::UINT control, platform::UINT checkBox) {
    return EnableRule{control, 1, EnableSource::Checked, checkBox, 0, {}};
}
constexpr EnableRule EnabledWhenUnchecked(platform::UINT control, platform::UINT checkBox) {
    return EnableRule{control, 1, EnableSource::Unchecked, checkBox, 0, {}};
}
constexpr EnableRule EnabledWhenRadio(platform::UINT control, platform::UINT firstRadio,
                                      int radioCount, std::span<const int> positions) {
    return EnableRule{control, 1, EnableSource::Radio, firstRadio, radioCount, positions};
}
constexpr EnableRule EnabledWhenListHolds(platform::UINT control, platform::UINT list,
                                          std::span<const int> values) {
    return EnableRule{control, 1, EnableSource::List, list, 0, values};
}
constexpr EnableRule EnabledWhenUnlocked(platform::UINT control) {
    return EnableRule{control, 1, EnableSource::Unlocked, 0, 0, {}};
}

// Whether the rule's source, as the page's controls hold it now, enables its controls.
bool RuleHolds(const platform::Wnd& page, const EnableRule& rule, bool locked);

// Enables or disables the rule's controls.
void EnableRuleControls(const platform::Wnd& page, const EnableRule& rule, bool enable);
