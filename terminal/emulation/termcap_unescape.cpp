// Termcap: decoding capability values (escapes, octal, control characters, delays).
#include "terminal/emulation/digit_bytes.h"
#include "terminal/emulation/termcap.h"

namespace {

// Works on capability text in separate passes. RemoveDelays strips padding marks from text that is
// still escaped, DecodeEscapes turns backslash and caret notation into bytes, and
// CutAtSecondEscape shortens the decoded value. Unescape chains the last two and does not report
// whether a cut happened. Delays have to go before decoding, because RemoveDelays relies on the
// backslashes to tell an escaped character from the start of a delay.
constexpr char kEscape = 0x1B;

// The length of a delay "digits[.digit][*]" or "$<...>" of digits, '.', '*' and '/' at
// the start of the text; 0 when there is none.
std::size_t DelayLength(std::string_view text, bool leading) {
    std::size_t i = 0;
    // The leading form has no brackets: "50*" gives 3 and "2.5*" gives 4. In "5.x" only the 5
    // counts, since a digit must follow the point.
    if (leading) {
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        if (i > 0 && i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
            i += 2;
        }
        if (i > 0 && i < text.size() && text[i] == '*') {
            ++i;
        }
        return i;
    }
    if (!text.starts_with("$<")) {
        return 0;
    }
    for (i = 2; i < text.size(); ++i) {
        if (text[i] == '>') {
            // Something must stand between the brackets: "$<5>" gives 4, but "$<>" gives 0 and
            // stays in the value as text.
            return i > 2 ? i + 1 : 0;
        }
        if (!IsDigit(text[i]) && text[i] != '.' && text[i] != '*' && text[i] != '/') {
            return 0;
        }
    }
    return 0;
}

}  // namespace

std::string Termcap::RemoveDelays(std::string_view value) {
    value.remove_prefix(DelayLength(value, true));
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        // An escaped character is never the start of a delay.
        if (value[i] == '\\' && i + 1 < value.size()) {
            // Both characters are copied, backslash included, because DecodeEscapes still has to
            // see the pair.
            out.append(value.substr(i, 2));
            i += 2;
            continue;
        }
        const std::size_t delay = DelayLength(value.substr(i), false);
        if (delay > 0) {
            i += delay;
            continue;
        }
        out += value[i++];
    }
    return out;
}

std::string Termcap::Unescape(std::string_view text) {
    std::string value = DecodeEscapes(text);
    CutAtSecondEscape(value);
    return value;
}

std::string Termcap::DecodeEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '^' && i + 1 < text.size()) {
            out += static_cast<char>(text[++i] & 0x1F);
            continue;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= text.size()) {
            break;  // a '\' at the very end is dropped
        }
        c = text[i];
        if (IsDigit(c)) {
            // Up to three digits, each adding its low three bits.
            int value = 0;
            // "\033" runs through 0, 3 and 27, which is the escape character. A fourth digit is
            // left as ordinary text.
            for (int digits = 0; digits < 3 && i < text.size() && IsDigit(text[i]); ++digits) {
                value = value * 8 + (text[i++] & 7);
            }
            // The digit loop stops one past the last digit, and the outer loop will advance again.
            --i;
            out += static_cast<char>(value & 0xFF);
            continue;
        }
        switch (c) {
            case 'E':
                out += kEscape;
                break;
            case 'a':
                out += '\a';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'v':
                out += '\v';
                break;
            case '\\':
            case '^':
            case '"':
            case '\'':
            case '?':
                out += c;
                break;
            default:
                // The backslash is dropped; the character stands for itself, as if alone.
                --i;
                break;
        }
    }
    return out;
}

bool Termcap::CutAtSecondEscape(std::string& value) {
    if (value.size() < 2) {
        return false;
    }
    // The search starts at 1 so that a leading escape survives: ESC [ H ESC [ J is cut at index 3
    // and leaves ESC [ H.
    const std::size_t escape = value.find(kEscape, 1);
    if (escape == std::string::npos) {
        return false;
    }
    value.resize(escape);
    return true;
}
