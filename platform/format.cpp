// The message formatter: the platform's message syntax (escapes and %1-%99 inserts) over
// narrow or UTF-16 text, and FormatMessageW/FormatMessageA over strings, module message
// tables and the system's error texts.
#include "platform/format.h"

#include <optional>

#include "platform/errors.h"
#include "platform/format_conversion.h"

namespace platform {

namespace {

using format_detail::Conversion;

template <class Char>
bool IsDigit(Char c) {
    return c >= static_cast<Char>('0') && c <= static_cast<Char>('9');
}

template <class Char>
std::size_t DigitValue(Char c) {
    return static_cast<std::size_t>(c - static_cast<Char>('0'));
}

// The conversion written between the exclamation marks, which must be plain ASCII.
template <class Char>
std::optional<Conversion> ParseConversionText(std::basic_string_view<Char> spec) {
    std::string ascii;
    for (const Char c : spec) {
        if (static_cast<std::make_unsigned_t<Char>>(c) > 0x7F) {
            return std::nullopt;
        }
        ascii += static_cast<char>(c);
    }
    return format_detail::ParseConversion(ascii);
}

// One insert as written: '%', one or two digits, then an optional conversion between '!'s.
struct Insert {
    enum class Kind { Valid, Malformed, EndOfText };
    Kind kind = Kind::Valid;
    std::size_t number = 0;
    std::size_t end = 0;  // just past the insert as far as it was read
    Conversion conversion;
};

// Reads the insert whose '%' is at `start` and whose first digit follows it. The conversion
// is parsed only when `parseConversion`.
template <class Char>
Insert ReadInsert(std::basic_string_view<Char> text, std::size_t start, bool parseConversion) {
    Insert insert;
    insert.end = start + 2;
    insert.number = DigitValue(text[start + 1]);
    const auto at = [&](std::size_t position) {
        return position < text.size() ? text[position] : static_cast<Char>(0);
    };
    if (insert.number == 0) {
        // %0 ends the text; an insert 0 with a conversion is malformed.
        insert.kind = at(insert.end) == static_cast<Char>('!') ? Insert::Kind::Malformed
                                                               : Insert::Kind::EndOfText;
        return insert;
    }
    if (IsDigit(at(insert.end))) {
        insert.number = insert.number * 10 + DigitValue(text[insert.end]);
        ++insert.end;
    }
    if (IsDigit(at(insert.end))) {
        // A third digit: "%100" is %10 followed by '0', but a number above 99 written with
        // a conversion ("%100!d!") is malformed.
        std::size_t after = insert.end;
        while (IsDigit(at(after))) {
            ++after;
        }
        if (at(after) == static_cast<Char>('!')) {
            insert.kind = Insert::Kind::Malformed;
        }
        return insert;
    }
    if (at(insert.end) != static_cast<Char>('!')) {
        return insert;  // no conversion: printed as a string
    }
    const std::size_t close = text.find(static_cast<Char>('!'), insert.end + 1);
    if (close == std::basic_string_view<Char>::npos) {
        insert.kind = Insert::Kind::Malformed;
        return insert;
    }
    if (parseConversion) {
        const std::optional<Conversion> conversion =
            ParseConversionText(text.substr(insert.end + 1, close - insert.end - 1));
        if (!conversion) {
            insert.kind = Insert::Kind::Malformed;
        } else {
            insert.conversion = *conversion;
        }
    }
    insert.end = close + 1;
    return insert;
}

// Expands `text` into `out`. False for a malformed insert.
template <class Char>
bool ExpandMessage(std::basic_string_view<Char> text, DWORD flags, std::span<const FormatArg> args,
                   std::basic_string<Char>& out) {
    const bool ignoreInserts = (flags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0;
    const bool oneLine = (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const Char c = text[i];
        if (oneLine && (c == static_cast<Char>('\r') || c == static_cast<Char>('\n'))) {
            // The text's own line break (CR LF, CR or LF) becomes one space.
            out += static_cast<Char>(' ');
            i += c == static_cast<Char>('\r') && i + 1 < text.size() &&
                         text[i + 1] == static_cast<Char>('\n')
                     ? 2
                     : 1;
            continue;
        }
        if (c != static_cast<Char>('%')) {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 == text.size()) {
            out += c;  // a percent sign that ends the text stays
            break;
        }
        const Char escape = text[i + 1];
        if (!IsDigit(escape)) {
            if (escape == static_cast<Char>('n')) {
                out += static_cast<Char>('\r');
                out += static_cast<Char>('\n');
            } else if (escape == static_cast<Char>('r')) {
                out += static_cast<Char>('\r');
            } else if (escape == static_cast<Char>('t')) {
                out += static_cast<Char>('\t');
            } else {
                out += escape;  // %% %. %! "% " and any other character stand for themselves
            }
            i += 2;
            continue;
        }

        const Insert insert = ReadInsert(text, i, !ignoreInserts);
        if (insert.kind == Insert::Kind::EndOfText) {
            return true;
        }
        if (ignoreInserts || (insert.kind == Insert::Kind::Valid && insert.number > args.size())) {
            // Copied as it stands; with the inserts ignored, nothing is checked either.
            out.append(text.substr(i, insert.end - i));
        } else if (insert.kind == Insert::Kind::Malformed) {
            return false;
        } else {
            format_detail::AppendInsert(out, insert.conversion, args[insert.number - 1]);
        }
        i = insert.end;
    }
    return true;
}

// Formats into a local string first, so that `format` may view `out`.
template <class Char>
DWORD FormatInto(DWORD flags, std::basic_string_view<Char> format, std::basic_string<Char>& out,
                 std::span<const FormatArg> args) {
    std::basic_string<Char> result;
    if (!ExpandMessage(format, flags, args, result)) {
        out.clear();
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    out = std::move(result);
    return static_cast<DWORD>(out.size());
}

}  // namespace

DWORD FormatMessageW(DWORD flags, std::u16string_view format, std::u16string& out,
                     std::span<const FormatArg> args) {
    return FormatInto(flags, format, out, args);
}

DWORD FormatMessageW(DWORD flags, HMODULE module, DWORD messageId, DWORD /*languageId*/,
                     std::u16string& out, std::span<const FormatArg> args) {
    const bool fromModule = (flags & FORMAT_MESSAGE_FROM_HMODULE) != 0;
    const bool fromSystem = (flags & FORMAT_MESSAGE_FROM_SYSTEM) != 0;
    if (!fromModule && !fromSystem) {
        out.clear();
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const char16_t* text = nullptr;
    if (fromModule) {
        // Looking up the program's module must not leave its own error behind on success.
        const PreserveLastError keep;
        const HMODULE source = module ? module : GetModuleHandleW(nullptr);
        if (source) {
            text = FindModuleMessage(source, messageId);
        }
    }
    if (!text && fromSystem) {
        text = FindSystemMessage(messageId);
    }
    if (!text) {
        out.clear();
        SetLastError(ERROR_MR_MID_NOT_FOUND);
        return 0;
    }
    return FormatInto(flags, std::u16string_view(text), out, args);
}

DWORD FormatMessageA(DWORD flags, std::string_view format, std::string& out,
                     std::span<const FormatArg> args) {
    return FormatInto(flags, format, out, args);
}

}  // namespace platform
