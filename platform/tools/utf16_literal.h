// Text helpers of the resource tools: UTF-8 source text decoded into code points, and
// code points written as the body of a u"..." literal in printable ASCII, so that the
// generated files do not depend on the compiler's source character set.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace tools {

// Decodes one UTF-8 line into code points. False for invalid UTF-8: broken sequences,
// overlong forms, surrogates and values above U+10FFFF.
inline bool DecodeUtf8(std::string_view text, std::u32string& result) {
    result.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        char32_t value = lead;
        char32_t minimum = 0;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                length = 2, value = lead & 0x1F, minimum = 0x80;
            } else if ((lead & 0xF0) == 0xE0) {
                length = 3, value = lead & 0x0F, minimum = 0x800;
            } else if ((lead & 0xF8) == 0xF0) {
                length = 4, value = lead & 0x07, minimum = 0x10000;
            } else {
                return false;
            }
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            value = (value << 6) | (next & 0x3F);
        }
        if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        result.push_back(value);
        i += length;
    }
    return true;
}

// Appends the code points as the body of a u"..." literal, in printable ASCII only.
inline void AppendLiteral(std::u32string_view text, std::string& literal) {
    char buffer[16];
    for (const char32_t c : text) {
        if (c == '\t') {
            literal += "\\t";
        } else if (c == '"' || c == '\\') {
            literal += '\\';
            literal += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // Always three octal digits, so a digit that follows is never part of the escape.
            std::snprintf(buffer, sizeof buffer, "\\%03o", static_cast<unsigned>(c));
            literal += buffer;
        } else if (c < 0x7F) {
            literal += static_cast<char>(c);
        } else if (c <= 0xFFFF) {
            std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
            literal += buffer;
        } else {
            std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(c));
            literal += buffer;
        }
    }
}

}  // namespace tools
