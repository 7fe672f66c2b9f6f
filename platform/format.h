// The message formatter: the platform's message syntax over typed inserts.
//
// Message texts and format strings use inserts %1 to %99, each with an optional printf
// conversion between exclamation marks ("%1!d!", "%2!08x!", "%3!ls!", "%4!I64u!"), and
// the escapes %0 (end the text here, without its final line break), %% (percent),
// %n (CR LF), %r (CR), %t (TAB), %. (full stop), %! (exclamation mark), "% " (space).
//
// Inserts are typed values (FormatArg), never a C argument list, so nothing can read past
// them or misread one as another:
// - an insert number beyond the given inserts stays in the text unexpanded ("%3");
// - a conversion is applied to the insert as it is: integer conversions (d i u x X o c and
//   their h, l, ll, I64 sizes) format integers; string conversions (s, S, hs, ls) print a
//   text; a text insert under an integer conversion prints as text, and an integer under a
//   string conversion prints in decimal; width, precision and '-' apply either way (the
//   sign, '#' and '0' flags only mean something to numbers; a text's precision is its
//   maximum length); widths and number precisions above 1024 are clamped;
// - sizes cut integers the way the platform's 32-bit int does: h 16 bits; none, l and I32
//   32 bits; ll and I64 64 bits; d and i read the result as signed. %c prints an integer
//   as a character of the output's width (hc: a narrow ANSI character, lc: a UTF-16 unit);
// - a malformed insert (a conversion without its closing '!', an insert number 0 or
//   above 99 written with a conversion, anything but flags, width, precision, size and one
//   type letter between the '!'s, '*' included) fails the call with ERROR_INVALID_PARAMETER.
// An insert number has two digits at most ("%100" is %10 followed by '0'); any other
// character after '%' stands for itself, and a '%' that ends the text stays.
// With FORMAT_MESSAGE_IGNORE_INSERTS every %n insert is copied as it stands, unchecked;
// the escapes still apply.
//
// The width flag FORMAT_MESSAGE_MAX_WIDTH_MASK (255) makes the text's own line breaks
// (CR LF, CR or LF) into single spaces; breaks written as %n stay. Other width values are
// treated the same way.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/module.h"
#include "platform/types.h"

namespace platform {

constexpr DWORD FORMAT_MESSAGE_ALLOCATE_BUFFER = 0x00000100;
constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x00000200;
constexpr DWORD FORMAT_MESSAGE_FROM_STRING = 0x00000400;
constexpr DWORD FORMAT_MESSAGE_FROM_HMODULE = 0x00000800;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x00001000;
constexpr DWORD FORMAT_MESSAGE_ARGUMENT_ARRAY = 0x00002000;
constexpr DWORD FORMAT_MESSAGE_MAX_WIDTH_MASK = 0x000000FF;

// One insert: a signed or unsigned integer, a UTF-16 text or a narrow text (taken in the
// ANSI code page when it is put into UTF-16 output). Texts are viewed, not copied: the
// viewed characters must outlive the call.
class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Wide, Narrow };

    FormatArg(int value) : kind_(Kind::Signed), signed_(value) {}
    FormatArg(long value) : kind_(Kind::Signed), signed_(value) {}
    FormatArg(long long value) : kind_(Kind::Signed), signed_(value) {}
    FormatArg(unsigned value) : kind_(Kind::Unsigned), unsigned_(value) {}
    FormatArg(unsigned long value) : kind_(Kind::Unsigned), unsigned_(value) {}
    FormatArg(unsigned long long value) : kind_(Kind::Unsigned), unsigned_(value) {}
    FormatArg(char16_t c) : kind_(Kind::Unsigned), unsigned_(c) {}
    FormatArg(std::u16string_view text) : kind_(Kind::Wide), wide_(text) {}
    FormatArg(const char16_t* text) : kind_(Kind::Wide), wide_(text ? text : u"") {}
    FormatArg(const std::u16string& text) : kind_(Kind::Wide), wide_(text) {}
    FormatArg(std::string_view text) : kind_(Kind::Narrow), narrow_(text) {}
    FormatArg(const char* text) : kind_(Kind::Narrow), narrow_(text ? text : "") {}
    FormatArg(const std::string& text) : kind_(Kind::Narrow), narrow_(text) {}

    Kind kind() const { return kind_; }
    long long signedValue() const { return signed_; }
    unsigned long long unsignedValue() const { return unsigned_; }
    std::u16string_view wide() const { return wide_; }
    std::string_view narrow() const { return narrow_; }

private:
    Kind kind_;
    long long signed_ = 0;
    unsigned long long unsigned_ = 0;
    std::u16string_view wide_;
    std::string_view narrow_;
};

// The platform's FormatMessage, one overload per message source. The result goes to
// `out` (FORMAT_MESSAGE_ALLOCATE_BUFFER is accepted and changes nothing; the arguments
// are always an array). Returns the length of the text, or 0 with the last error set:
// ERROR_MR_MID_NOT_FOUND when the source has no text for the id, ERROR_INVALID_PARAMETER
// for a malformed insert; `out` is then empty.
//
// FORMAT_MESSAGE_FROM_STRING: `format` is the text; the id and language are ignored.
DWORD FormatMessageW(DWORD flags, std::u16string_view format, std::u16string& out,
                     std::span<const FormatArg> args = {});
// FORMAT_MESSAGE_FROM_HMODULE and/or FORMAT_MESSAGE_FROM_SYSTEM: the text of `messageId`
// in the module's message table (a null module is the program's), then, with FROM_SYSTEM,
// in the system's table of error texts. The language is ignored (0).
DWORD FormatMessageW(DWORD flags, HMODULE module, DWORD messageId, DWORD languageId,
                     std::u16string& out, std::span<const FormatArg> args = {});
// Narrow form over a narrow format: narrow inserts are copied as bytes, wide inserts are
// converted to the ANSI code page.
DWORD FormatMessageA(DWORD flags, std::string_view format, std::string& out,
                     std::span<const FormatArg> args = {});

// The system's text of an error code (the FROM_SYSTEM table), or null when it has none.
// Texts end with CR LF, like every message-table text.
const char16_t* FindSystemMessage(DWORD error);

}  // namespace platform
