// Built-ins on the bytes of texts and on escaped texts. A text's bytes are its UTF-16 code
// units, low byte first: LenB counts them, MidB takes them from a byte position (an odd
// count leaves its last unit with a high byte of 0), AscB gives the first, and ChrB makes
// the character of one byte. Escape writes every character but letters, digits and
// @*_+-./ as %XX (below 256) or %uXXXX; Unescape reads both forms back and leaves any other
// '%' as it is.
#include <string>

#include "platform/hex_digits.h"
#include "platform/scripting/vbscript/vbs_builtin_support.h"

namespace platform::vbscript {
namespace {

HRESULT LenB(BuiltinCall& call) {
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    call.result = Value::Long(static_cast<LONG>(text.size() * 2));
    return S_OK;
}

// MidB(text, start[, length]): `length` bytes from byte `start` (from 1).
HRESULT MidB(BuiltinCall& call) {
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    std::u16string text;
    LONG start = 0;
    VBS_TRY(TextArg(call, 0, &text));
    VBS_TRY(LongArg(call, 1, &start));
    const LONG size = static_cast<LONG>(text.size() * 2);
    LONG length = size;
    VBS_TRY(OptionalLong(call, 2, size, &length));
    if (start < 1 || length < 0) {
        return InvalidCall();
    }
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    const std::size_t from =
        std::min<std::size_t>(static_cast<std::size_t>(start - 1), bytes.size());
    std::string taken = bytes.substr(from, static_cast<std::size_t>(length));
    if (taken.size() % 2 != 0) {
        taken += '\0';
    }
    std::u16string result;
    for (std::size_t i = 0; i < taken.size(); i += 2) {
        result += static_cast<char16_t>(static_cast<unsigned char>(taken[i]) |
                                        (static_cast<unsigned char>(taken[i + 1]) << 8));
    }
    return ReturnText(call, result);
}

HRESULT AscB(BuiltinCall& call) {
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    if (text.empty()) {
        return InvalidCall();
    }
    call.result = Value::Short(static_cast<SHORT>(text[0] & 0xFF));
    return S_OK;
}

HRESULT ChrB(BuiltinCall& call) {
    LONG number = 0;
    VBS_TRY(LongArg(call, 0, &number));
    if (number < 0 || number > 255) {
        return InvalidCall();
    }
    return ReturnText(call, std::u16string(1, static_cast<char16_t>(number)));
}

bool KeptByEscape(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           std::u16string_view(u"@*_+-./").find(c) != std::u16string_view::npos;
}

HRESULT Escape(BuiltinCall& call) {
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    const auto hex = [](unsigned value) {
        return static_cast<char16_t>(platform::UpperHexDigit(value));
    };
    std::u16string escaped;
    for (const char16_t c : text) {
        if (KeptByEscape(c)) {
            escaped += c;
        } else if (c < 0x100) {
            escaped += {u'%', hex(c >> 4), hex(c)};
        } else {
            escaped += {u'%', u'u', hex(c >> 12), hex(c >> 8), hex(c >> 4), hex(c)};
        }
    }
    return ReturnText(call, escaped);
}

// The value of `count` hexadecimal digits at `at`, or -1 when they are not all digits.
int HexValue(std::u16string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const int digit = platform::HexDigitValue(text[i]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

HRESULT Unescape(BuiltinCall& call) {
    if (IsNullArg(call, 0)) {
        call.result = Value::Null();
        return S_OK;
    }
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    std::u16string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%') {
            const bool wide = i + 1 < text.size() && text[i + 1] == u'u';
            const int value = wide ? HexValue(text, i + 2, 4) : HexValue(text, i + 1, 2);
            if (value >= 0) {
                plain += static_cast<char16_t>(value);
                i += wide ? 5 : 2;
                continue;
            }
        }
        plain += text[i];
    }
    return ReturnText(call, plain);
}

constexpr Builtin kByteBuiltins[] = {
    {u"LenB", 1, 1, LenB}, {u"MidB", 2, 3, MidB},     {u"AscB", 1, 1, AscB},
    {u"ChrB", 1, 1, ChrB}, {u"Escape", 1, 1, Escape}, {u"Unescape", 1, 1, Unescape},
};

}  // namespace

std::span<const Builtin> ByteBuiltins() {
    return kByteBuiltins;
}

}  // namespace platform::vbscript
