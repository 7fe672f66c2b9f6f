// The document's texts are std::u16string; the configuration's are YUnicodeString.
#pragma once

#include <string>

#include "foundation/strings.h"

inline std::u16string ToU16(const YUnicodeString& text) {
    return std::u16string(static_cast<const char16_t*>(text),
                          static_cast<std::size_t>(text.GetLength()));
}
