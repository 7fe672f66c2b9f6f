// UTF-16 text as UTF-8, for readable comparisons and messages in tests.
#pragma once

#include <string>

#include "platform/text.h"

inline std::string Narrow(const char16_t* text) {
    return platform::FromUtf16(text, platform::CP_UTF8);
}
