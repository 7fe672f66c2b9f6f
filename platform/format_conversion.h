// The printf-style conversion of one insert ("08x" in "%1!08x!"): parsing it and applying
// it to a typed insert. Used by the message formatter; not part of the platform's surface.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/format.h"

namespace platform::format_detail {

// Widths and number precisions above this are clamped: they size the padding, and a
// format text must not be able to ask for an unbounded amount of it.
constexpr int kMaxFieldWidth = 1024;

struct Conversion {
    // h: 16 bits; none, l, I32: 32 bits; ll, I64: 64 bits. For c, h names a narrow and l a
    // wide character; otherwise the character has the output's width.
    enum class Size { Default, Short, Long, Int32, Int64 };

    bool leftAlign = false;  // '-'
    bool plusSign = false;   // '+'
    bool spaceSign = false;  // ' '
    bool zeroPad = false;    // '0'
    bool alternate = false;  // '#'
    int width = 0;
    int precision = -1;  // -1: none given
    Size size = Size::Default;
    char type = 's';  // one of d i u x X o c s S
};

// Parses the text written between the exclamation marks: flags, width, precision, size and
// type, nothing else. Null when it is not such a conversion ('*' widths included).
std::optional<Conversion> ParseConversion(std::string_view spec);

// Appends the insert formatted by the conversion, under the typed-insert rules of format.h.
void AppendInsert(std::u16string& out, const Conversion& conversion, const FormatArg& arg);
void AppendInsert(std::string& out, const Conversion& conversion, const FormatArg& arg);

}  // namespace platform::format_detail
