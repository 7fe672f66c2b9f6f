// Small helpers of the Global Options pages' custom controls: writing a global option only
// when its value changes (so that an untouched page leaves its options unmodified), and the
// decimal text of a number as the pages show it.
#pragma once

#include <string>

#include "linkdesk/config/global_config.h"

template <OptionKind K, class Value>
void SetGlobalIfChanged(GlobalConfig& config, OptionKey<GlobalScope, K> key, const Value& value) {
    if (!(config.Get(key) == value)) {
        config.Set(key, value);
    }
}

inline std::u16string DecimalText(int value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}
