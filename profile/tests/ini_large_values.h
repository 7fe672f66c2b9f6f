// A values file of many values, for the tests and the benchmark of loading large files.
#pragma once

#include <string>

#include "foundation/strings.h"

namespace ini_test {

// The name of value `index` of LargeValuesText.
inline std::string LargeValueName(int index) {
    return "value " + std::to_string(index);
}

// The bytes of a values file of `count` 32-bit values named by LargeValueName, each 1.
inline std::string LargeValuesText(int count) {
    std::string text = "\xEF\xBB\xBF";
    text.reserve(static_cast<std::size_t>(count) * 32);
    for (int index = 0; index < count; ++index) {
        text.append("D:\"").append(LargeValueName(index)).append("\"=00000001\r\n");
    }
    return text;
}

}  // namespace ini_test
