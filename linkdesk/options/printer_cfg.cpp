// The reader of "PRINTER.CFG": sections, and numbers, margins, strings and fonts.
#include "linkdesk/options/printer_cfg.h"

#include <algorithm>
#include <string_view>

#include "linkdesk/values/text_scan.h"
#include "platform/hex_digits.h"

using namespace platform;

namespace {

// Only the first character counts, so an indented "[" does not start a section.
bool IsHeader(const YUnicodeString& line) {
    return !line.IsEmpty() && line.GetAt(0) == u'[';
}

// The caller must pass a line that IsHeader accepted, because the first character is dropped
// unseen. Searching from the end keeps inner brackets: "[a]b]" gives "a]b".
YUnicodeString SectionName(const YUnicodeString& header) {
    const std::u16string_view text = ToU16View(header).substr(1);
    const std::size_t close = text.rfind(u']');
    const std::u16string_view name =
        close == std::u16string_view::npos ? text : text.substr(0, close);
    return ToYUnicodeString(name);
}

bool IsWhiteSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// A number as the C library's conversions read it in base 10 or 16: leading blanks, a
// sign, for base 16 an optional "0x", then digits as far as they go. The magnitude stops
// growing once it is past every 32-bit range; nothing readable gives 0.
struct ScannedNumber {
    unsigned long long magnitude = 0;
    bool negative = false;
    bool digits = false;
    std::size_t end = 0;
};

ScannedNumber ScanNumber(std::u16string_view text, int base) {
    // Above the largest 32-bit value, yet small enough that one more multiplication by 16 cannot
    // overflow 64 bits. However many digits follow, the magnitude stays at this mark and remains
    // recognisable as out of range.
    constexpr unsigned long long kSaturated = 1ULL << 33;
    ScannedNumber number;
    std::size_t at = 0;
    while (at < text.size() && IsWhiteSpace(text[at])) {
        ++at;
    }
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        number.negative = text[at] == u'-';
        ++at;
    }
    // The prefix is skipped only when a hexadecimal digit follows it; otherwise "0xg" reads as the
    // number 0 and stops at the 'x'.
    if (base == 16 && at + 2 < text.size() && text[at] == u'0' &&
        (text[at + 1] == u'x' || text[at + 1] == u'X') && HexDigitValue(text[at + 2]) >= 0) {
        at += 2;
    }
    for (; at < text.size(); ++at) {
        const int digit = HexDigitValue(text[at]);
        // HexDigitValue also knows the letters, so the comparison with the base is what stops a
        // decimal number at 'a'.
        if (digit < 0 || digit >= base) {
            break;
        }
        number.digits = true;
        number.magnitude = std::min(kSaturated, number.magnitude * static_cast<unsigned>(base) +
                                                    static_cast<unsigned>(digit));
    }
    // An end of 0 means that no digit was read, even if blanks or a sign were passed.
    // PrinterCfgFont::Parse relies on this to tell a missing number from a written 0.
    number.end = number.digits ? at : 0;
    return number;
}

// Unsigned 32 bits: an overflow gives 0xFFFFFFFF, a minus sign the 32-bit negation.
DWORD HexUnsigned(std::u16string_view text) {
    const ScannedNumber number = ScanNumber(text, 16);
    return UnsignedFromMagnitude(number.negative, number.magnitude);
}

// Signed 32 bits, an overflow held at the nearest end of the range.
LONG SignedNumber(std::u16string_view text, int base, std::size_t* end = nullptr) {
    const ScannedNumber number = ScanNumber(text, base);
    if (end != nullptr) {
        *end = number.end;
    }
    return SignedFromMagnitude(number.negative, number.magnitude);
}

}  // namespace

YUnicodeString PrinterCfgSection::ReadNext(YTextFile& file) {
    YUnicodeString header;
    // The header that ended the last section has already been taken from the file, so it must be
    // used before another line is read. The object therefore goes with one file's reading
    // position.
    if (hasNextHeader_) {
        header = nextHeader_;
        hasNextHeader_ = false;
    } else if (!file.ReadLine(header) || !IsHeader(header)) {
        return YUnicodeString();
    }
    // Cleared only once a header is in hand, so a call that finds no section leaves the previous
    // section's values in place.
    values_.clear();
    YUnicodeString line;
    while (file.ReadLine(line)) {
        if (IsHeader(line)) {
            nextHeader_ = line;
            hasNextHeader_ = true;
            break;
        }
        const std::u16string_view text = ToU16View(line);
        const std::size_t equals = text.find(u'=');
        // An empty line ends the section here as well. The next call then expects a header on the
        // very next line.
        if (equals == std::u16string_view::npos) {
            break;
        }
        const std::u16string_view value = text.substr(equals + 1);
        // Only the first '=' separates, so "a=b=c" stores "b=c" under "a". A repeated key keeps
        // its last value.
        values_[std::u16string(text.substr(0, equals))] = ToYUnicodeString(value);
    }
    return SectionName(header);
}

bool FindPrinterCfgSection(const YUnicodeString& path, const YUnicodeString& name,
                           PrinterCfgSection& section) {
    YTextFile file;
    if (!file.Open(path, GENERIC_READ, OPEN_EXISTING)) {
        return false;
    }
    // An empty name stops the search, so "[]" or a line that is no header ends it even if further
    // sections follow. After a false result `section` may hold the values of the last one read.
    for (YUnicodeString read = section.ReadNext(file); !read.IsEmpty();
         read = section.ReadNext(file)) {
        if (read == name) {
            return true;
        }
    }
    return false;
}

YUnicodeString PrinterCfgSection::Lookup(const YUnicodeString& key) const {
    const auto found = values_.find(std::u16string(ToU16View(key)));
    return found != values_.end() ? found->second : YUnicodeString();
}

// The reference points into the map: it allows the value to be changed in place, and the next
// ReadNext that finds a section makes it invalid.
YUnicodeString& PrinterCfgSection::ValueOf(const YUnicodeString& key) {
    return values_[std::u16string(ToU16View(key))];
}

void PrinterCfgNumber::Read(const PrinterCfgSection& section, const YUnicodeString& key,
                            DWORD defaultValue) {
    const YUnicodeString text = section.Lookup(key);
    value = text.IsEmpty() ? defaultValue : HexUnsigned(ToU16View(text));
}

void PrinterCfgMargin::Read(const PrinterCfgSection& section, const YUnicodeString& key,
                            double defaultValue) {
    const YUnicodeString text = section.Lookup(key);
    // Dividing by 1000.0 rather than 1000 keeps the fraction: hexadecimal FA is 250, which gives
    // 0.25.
    value = text.IsEmpty() ? defaultValue : SignedNumber(ToU16View(text), 16) / 1000.0;
}

void PrinterCfgString::Read(const PrinterCfgSection& section, const YUnicodeString& key,
                            const YUnicodeString& defaultValue) {
    value = defaultValue;
    const YUnicodeString text = section.Lookup(key);
    if (!text.IsEmpty()) {
        value = text;
    }
}

void PrinterCfgFont::Read(const PrinterCfgSection& section, const YUnicodeString& key,
                          const YUnicodeString& defaultValue) {
    // The default is parsed first and the file's text second. Parse changes nothing when it fails,
    // so a damaged value leaves the default's font and size, though `text` still holds the damaged
    // value.
    text.Read(section, key, defaultValue);
    Parse(ToU16View(defaultValue));
    Parse(ToU16View(text.value));
}

// Collects the numbers in a local array and assigns the members only at the end, which is what
// leaves them untouched on failure.
bool PrinterCfgFont::Parse(std::u16string_view source) {
    constexpr int kNumbers = 14;
    LONG numbers[kNumbers] = {};
    std::size_t at = 0;
    for (int index = 0; index < kNumbers; ++index) {
        std::size_t used = 0;
        // After a trailing comma `at` may equal the length; the rest is then empty, `used` stays 0
        // and the parse fails. Blanks before a number are accepted, but one between a number and
        // its comma is not.
        numbers[index] = SignedNumber(source.substr(at), 10, &used);
        if (used == 0) {
            return false;
        }
        at += used;
        if (at >= source.size() || source[at] != u',') {
            return false;
        }
        ++at;
    }
    std::size_t faceLength = 0;
    // The face ends at the first character outside the range, and whatever follows is ignored.
    while (at + faceLength < source.size() && source[at + faceLength] >= u' ' &&
           source[at + faceLength] <= u'z') {
        ++faceLength;
    }
    if (faceLength == 0) {
        return false;
    }
    // Leaves room for the terminating null, which the zeroed `parsed` supplies.
    faceLength = std::min<std::size_t>(faceLength, LF_FACESIZE - 1);

    LOGFONTW parsed{};
    // In the default text this takes 100 as the size, -13 as the height and, from index 5, 400 as
    // the weight.
    size = numbers[0];
    parsed.lfHeight = numbers[1];
    parsed.lfWidth = numbers[2];
    parsed.lfEscapement = numbers[3];
    parsed.lfOrientation = numbers[4];
    parsed.lfWeight = numbers[5];
    // The order of these pointers must match fields 6 to 13 of the text. Each number is cut to its
    // low eight bits, so 256 would be stored as 0.
    BYTE* const bytes[] = {&parsed.lfItalic,  &parsed.lfUnderline,     &parsed.lfStrikeOut,
                           &parsed.lfCharSet, &parsed.lfOutPrecision,  &parsed.lfClipPrecision,
                           &parsed.lfQuality, &parsed.lfPitchAndFamily};
    for (int index = 0; index < 8; ++index) {
        *bytes[index] = static_cast<BYTE>(numbers[6 + index]);
    }
    std::copy_n(source.data() + at, faceLength, parsed.lfFaceName);
    font = parsed;
    return true;
}
