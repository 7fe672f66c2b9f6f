// Applies a printf-style conversion to one typed insert of the message formatter.
//
// Numbers are formatted here digit by digit, so the result is ASCII whatever the process
// locale. Integers are cut to the conversion's size (16, 32 or 64 bits) and read as signed
// for d and i, unsigned otherwise, the way the platform's 32-bit int reads them. Texts keep
// their characters: a text under an integer conversion prints as text, an integer under a
// string conversion prints in decimal.
#include "platform/format_conversion.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "platform/text.h"

namespace platform::format_detail {

namespace {

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads a run of digits, saturating far above anything that is used.
int ReadNumber(std::string_view spec, std::size_t& position) {
    constexpr int kSaturated = 1'000'000;
    int value = 0;
    while (position < spec.size() && IsAsciiDigit(spec[position])) {
        value = std::min(kSaturated, value * 10 + (spec[position] - '0'));
        ++position;
    }
    return value;
}

bool ConsumePrefix(std::string_view spec, std::size_t& position, std::string_view prefix) {
    if (spec.substr(position, prefix.size()) != prefix) {
        return false;
    }
    position += prefix.size();
    return true;
}

Conversion::Size ReadSize(std::string_view spec, std::size_t& position) {
    using Size = Conversion::Size;
    if (ConsumePrefix(spec, position, "I64") || ConsumePrefix(spec, position, "ll")) {
        return Size::Int64;
    }
    if (ConsumePrefix(spec, position, "I32")) {
        return Size::Int32;
    }
    if (ConsumePrefix(spec, position, "h")) {
        return Size::Short;
    }
    if (ConsumePrefix(spec, position, "l")) {
        return Size::Long;
    }
    return Size::Default;
}

int BitsOf(Conversion::Size size) {
    switch (size) {
        case Conversion::Size::Short:
            return 16;
        case Conversion::Size::Int64:
            return 64;
        default:
            return 32;
    }
}

bool IsStringType(char type) {
    return type == 's' || type == 'S';
}

// The number with sign, prefix, precision and width applied; ASCII only.
std::string FormatInteger(const Conversion& conversion, const FormatArg& arg) {
    char type = conversion.type;
    int bits = BitsOf(conversion.size);
    if (IsStringType(type)) {
        // An integer under a string conversion: its whole value in decimal.
        type = arg.kind() == FormatArg::Kind::Signed ? 'd' : 'u';
        bits = 64;
    }
    const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    const std::uint64_t raw =
        (arg.kind() == FormatArg::Kind::Signed ? static_cast<std::uint64_t>(arg.signedValue())
                                               : arg.unsignedValue()) &
        mask;
    const bool isSigned = type == 'd' || type == 'i';
    const bool negative = isSigned && ((raw >> (bits - 1)) & 1) != 0;
    std::uint64_t magnitude = negative ? (~raw + 1) & mask : raw;

    const unsigned base = type == 'x' || type == 'X' ? 16 : type == 'o' ? 8 : 10;
    const char* digitSet = type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string digits;
    for (; magnitude != 0; magnitude /= base) {
        digits.insert(digits.begin(), digitSet[magnitude % base]);
    }
    if (digits.empty() && conversion.precision != 0) {
        digits = "0";  // an explicit precision of 0 prints nothing for 0
    }
    const auto precision =
        static_cast<std::size_t>(std::clamp(conversion.precision, 0, kMaxFieldWidth));
    if (digits.size() < precision) {
        digits.insert(0, precision - digits.size(), '0');
    }

    std::string prefix;
    if (negative) {
        prefix = "-";
    } else if (isSigned && conversion.plusSign) {
        prefix = "+";
    } else if (isSigned && conversion.spaceSign) {
        prefix = " ";
    }
    if (conversion.alternate) {
        if (base == 8 && (digits.empty() || digits.front() != '0')) {
            digits.insert(0, 1, '0');
        } else if (base == 16 && raw != 0) {
            prefix += type == 'X' ? "0X" : "0x";
        }
    }

    const auto width = static_cast<std::size_t>(std::min(conversion.width, kMaxFieldWidth));
    const std::size_t length = prefix.size() + digits.size();
    if (length >= width) {
        return prefix + digits;
    }
    const std::size_t fill = width - length;
    if (conversion.leftAlign) {
        return prefix + digits + std::string(fill, ' ');
    }
    if (conversion.zeroPad && conversion.precision < 0) {
        return prefix + std::string(fill, '0') + digits;
    }
    return std::string(fill, ' ') + prefix + digits;
}

// A text insert in the output's width; narrow text is taken in the ANSI code page.
template <class Char>
std::basic_string<Char> TextOf(const FormatArg& arg) {
    if constexpr (std::is_same_v<Char, char16_t>) {
        return arg.kind() == FormatArg::Kind::Wide ? std::u16string(arg.wide())
                                                   : ToUtf16(arg.narrow(), CP_ACP);
    } else {
        return arg.kind() == FormatArg::Kind::Narrow ? std::string(arg.narrow())
                                                     : FromUtf16(arg.wide(), CP_ACP);
    }
}

// The character of %c in the output's width: h names a narrow (ANSI) character, l a UTF-16
// unit, no size the output's own kind.
template <class Char>
std::basic_string<Char> CharacterOf(std::uint64_t value, Conversion::Size size) {
    const auto narrow = static_cast<char>(value & 0xFF);
    const auto wide = static_cast<char16_t>(value & 0xFFFF);
    if constexpr (std::is_same_v<Char, char16_t>) {
        return size == Conversion::Size::Short ? ToUtf16(std::string(1, narrow), CP_ACP)
                                               : std::u16string(1, wide);
    } else {
        return size == Conversion::Size::Long ? FromUtf16(std::u16string(1, wide), CP_ACP)
                                              : std::string(1, narrow);
    }
}

template <class Char>
void AppendPadded(std::basic_string<Char>& out, std::basic_string_view<Char> body,
                  const Conversion& conversion) {
    const auto width = static_cast<std::size_t>(std::min(conversion.width, kMaxFieldWidth));
    const std::size_t fill = body.size() < width ? width - body.size() : 0;
    if (!conversion.leftAlign) {
        out.append(fill, static_cast<Char>(' '));
    }
    out.append(body);
    if (conversion.leftAlign) {
        out.append(fill, static_cast<Char>(' '));
    }
}

template <class Char>
void AppendInsertAs(std::basic_string<Char>& out, const Conversion& conversion,
                    const FormatArg& arg) {
    using String = std::basic_string<Char>;
    const bool isText =
        arg.kind() == FormatArg::Kind::Wide || arg.kind() == FormatArg::Kind::Narrow;
    if (isText) {
        const String text = TextOf<Char>(arg);
        std::basic_string_view<Char> body = text;
        if (conversion.precision >= 0) {
            body = body.substr(0, static_cast<std::size_t>(conversion.precision));
        }
        AppendPadded(out, body, conversion);
        return;
    }
    if (conversion.type == 'c') {
        const std::uint64_t value = arg.kind() == FormatArg::Kind::Signed
                                        ? static_cast<std::uint64_t>(arg.signedValue())
                                        : arg.unsignedValue();
        const String character = CharacterOf<Char>(value, conversion.size);
        AppendPadded(out, static_cast<std::basic_string_view<Char>>(character), conversion);
        return;
    }
    const std::string number = FormatInteger(conversion, arg);
    out.append(number.begin(), number.end());
}

}  // namespace

std::optional<Conversion> ParseConversion(std::string_view spec) {
    Conversion conversion;
    std::size_t position = 0;
    for (; position < spec.size(); ++position) {
        const char flag = spec[position];
        if (flag == '-') {
            conversion.leftAlign = true;
        } else if (flag == '+') {
            conversion.plusSign = true;
        } else if (flag == ' ') {
            conversion.spaceSign = true;
        } else if (flag == '0') {
            conversion.zeroPad = true;
        } else if (flag == '#') {
            conversion.alternate = true;
        } else {
            break;
        }
    }
    conversion.width = ReadNumber(spec, position);
    if (position < spec.size() && spec[position] == '.') {
        ++position;
        conversion.precision = ReadNumber(spec, position);
    }
    conversion.size = ReadSize(spec, position);
    if (position + 1 != spec.size()) {
        return std::nullopt;  // no type, or more after it
    }
    conversion.type = spec[position];
    if (std::string_view("diuxXocsS").find(conversion.type) == std::string_view::npos) {
        return std::nullopt;
    }
    return conversion;
}

void AppendInsert(std::u16string& out, const Conversion& conversion, const FormatArg& arg) {
    AppendInsertAs(out, conversion, arg);
}

void AppendInsert(std::string& out, const Conversion& conversion, const FormatArg& arg) {
    AppendInsertAs(out, conversion, arg);
}

}  // namespace platform::format_detail
