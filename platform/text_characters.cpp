// Length and white space of text, by fixed rules that do not depend on the process locale.
#include "platform/text.h"

namespace platform {

std::size_t wcslen(const char16_t* text) {
    std::size_t length = 0;
    while (text[length] != u'\0') {
        ++length;
    }
    return length;
}

bool iswspace(char16_t c) {
    switch (c) {
        case 0x0009:
        case 0x000A:
        case 0x000B:
        case 0x000C:
        case 0x000D:
        case 0x0020:
        case 0x0085:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

bool isspace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace platform
