// The two text forms a zone's rules come in: the POSIX TZ rule, and the TZif file that
// ends with one. Both are outside input: every count and length is checked before use.
#include <cstdint>
#include <optional>

#include "platform/text.h"
#include "platform/time_zone.h"

namespace platform {

namespace {

// Reads the POSIX rule grammar left to right.
class PosixRuleReader {
public:
    // Keeps a view, not a copy: the text passed in must outlive the reader.
    explicit PosixRuleReader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return position_ == text_.size(); }
    bool Peek(char c) const { return position_ < text_.size() && text_[position_] == c; }
    bool Take(char c) {
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }

    // "CET" (three letters or more) or "<+0330>" (the text between the brackets).
    std::optional<std::string> Name() {
        std::string name;
        if (Take('<')) {
            while (position_ < text_.size() && text_[position_] != '>') {
                name += text_[position_++];
            }
            if (!Take('>') || name.size() < 3) {
                return std::nullopt;
            }
            return name;
        }
        // Stops at the first digit or sign, which leaves the offset for Duration: "CET-1" yields
        // "CET" with the reader at "-1".
        while (position_ < text_.size() && IsLetter(text_[position_])) {
            name += text_[position_++];
        }
        if (name.size() < 3) {
            return std::nullopt;
        }
        return name;
    }

    // [+-]hh[:mm[:ss]] in seconds; hours up to `maxHours`.
    std::optional<long> Duration(int maxHours) {
        // The sign is kept apart from the hours because zero hours cannot carry it: "-0:30" gives
        // -1800.
        long sign = 1;
        if (Take('-')) {
            sign = -1;
        } else {
            Take('+');
        }
        const auto hours = Number(3);
        if (!hours || *hours > maxHours) {
            return std::nullopt;
        }
        long seconds = *hours * 3600;
        for (long unit : {60L, 1L}) {
            if (!Take(':')) {
                break;
            }
            const auto part = Number(2);
            if (!part || *part > 59) {
                return std::nullopt;
            }
            seconds += *part * unit;
        }
        return sign * seconds;
    }

    // "Mm.w.d[/time]" into a SYSTEMTIME rule; the other forms are not representable.
    bool Transition(SYSTEMTIME* rule, bool* representable) {
        *representable = Take('M');
        long month = 0, week = 0, day = 0;
        if (*representable) {
            const auto m = Number(2);
            if (!m || !Take('.')) {
                return false;
            }
            const auto w = Number(1);
            if (!w || !Take('.')) {
                return false;
            }
            const auto d = Number(1);
            if (!d || *m < 1 || *m > 12 || *w < 1 || *w > 5 || *d > 6) {
                return false;
            }
            // The SYSTEMTIME built below carries the week in its day field, where 5 means the last
            // such weekday of the month.
            month = *m, week = *w, day = *d;
        } else {
            // Both day-number forms, "J60" and "59", are still read and range-checked so that the
            // reader stands at the next part; the number itself is dropped.
            Take('J');
            const auto n = Number(3);
            if (!n || *n > 365) {
                return false;
            }
        }
        long time = 2 * 3600;
        if (Take('/')) {
            const auto t = Duration(167);
            if (!t) {
                return false;
            }
            time = *t;
        }
        // A time outside the day moves the rule's weekday by whole days.
        long shift = time >= 0 ? time / 86400 : -((-time + 86399) / 86400);
        // The shift is rounded down, not toward zero, so the rest lands in 0 to 86399. A time of
        // "/-1" is -3600: shift -1, time 82800, or 23:00.
        time -= shift * 86400;
        // The added 7 undoes the negative remainder C++ gives for a negative sum: day 0 with shift
        // -1 goes through -1 to 6.
        day = ((day + shift) % 7 + 7) % 7;
        *rule = SYSTEMTIME{0,
                           static_cast<WORD>(month),
                           static_cast<WORD>(day),
                           static_cast<WORD>(week),
                           static_cast<WORD>(time / 3600),
                           static_cast<WORD>(time / 60 % 60),
                           static_cast<WORD>(time % 60),
                           0};
        return true;
    }

private:
    static bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

    // One to maxDigits decimal digits. A longer run fails instead of being split, so "0330" is no
    // hour count, and the limit keeps the value far from overflow.
    std::optional<long> Number(int maxDigits) {
        long value = 0;
        int digits = 0;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
            if (++digits > maxDigits) {
                return std::nullopt;
            }
            value = value * 10 + (text_[position_++] - '0');
        }
        if (digits == 0) {
            return std::nullopt;
        }
        return value;
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

// The caller guarantees four bytes from `at`. Going through unsigned char keeps a byte of 0x80 or
// more from being sign-extended over the bytes already read.
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

constexpr std::size_t kTzifHeaderSize = 44;

// The size of the data block after the TZif header at `header` (which the caller checked is
// there), from the header's six counts.
std::size_t TzifBlockSize(std::string_view bytes, std::size_t header, std::size_t timeSize) {
    std::uint64_t counts[6];  // isut, isstd, leap, time, type, char
    for (int i = 0; i < 6; ++i) {
        counts[i] = BigEndian32(bytes, header + 20 + 4 * static_cast<std::size_t>(i));
    }
    // Example with 4-byte times: 3 transitions, 2 types and 8 name bytes give 3*5 + 2*6 + 8 = 35.
    // The sum is formed in 64 bits, where even six counts of 0xFFFFFFFF cannot wrap it.
    return static_cast<std::size_t>(counts[3] * (timeSize + 1) + counts[4] * 6 + counts[5] +
                                    counts[2] * (timeSize + 4) + counts[1] + counts[0]);
}

bool IsTzifHeader(std::string_view bytes, std::size_t at) {
    // The first test must come first: it keeps the subtraction from wrapping and substr from
    // throwing when `at` lies past the end.
    return at <= bytes.size() && bytes.size() - at >= kTzifHeaderSize &&
           bytes.substr(at, 4) == "TZif";
}

}  // namespace

// Example: "CET-1CEST,M3.5.0,M10.5.0/3" gives Bias -60, DaylightBias -60, a start on the last
// Sunday of March at 02:00 and an end on the last Sunday of October at 03:00. The result is built
// in a local, so *entry keeps its old value on failure.
bool TimeZoneFromPosixRule(std::string_view rule, TimeZoneEntry* entry) {
    PosixRuleReader reader(rule);
    const auto standardName = reader.Name();
    const auto standardOffset = standardName ? reader.Duration(24) : std::nullopt;
    if (!standardOffset) {
        return false;
    }
    TimeZoneEntry zone;
    zone.standardName = ToUtf16(*standardName, CP_UTF8);
    // POSIX offsets count positive west of Greenwich, as Bias does, so the sign carries over; odd
    // seconds are cut off.
    zone.tzi.Bias = static_cast<LONG>(*standardOffset / 60);
    if (!reader.AtEnd()) {
        const auto daylightName = reader.Name();
        if (!daylightName) {
            return false;
        }
        // Without an offset of its own, daylight time is one hour ahead, which is 3600 less in
        // this west-positive count.
        long daylightOffset = *standardOffset - 3600;
        if (!reader.AtEnd() && !reader.Peek(',')) {
            const auto offset = reader.Duration(24);
            if (!offset) {
                return false;
            }
            daylightOffset = *offset;
        }
        bool startRepresentable = true, endRepresentable = true;
        SYSTEMTIME start{0, 3, 0, 2, 2, 0, 0, 0};  // without rules: the US rules of POSIX
        SYSTEMTIME end{0, 11, 0, 1, 2, 0, 0, 0};
        if (reader.Take(',') &&
            (!reader.Transition(&start, &startRepresentable) || !reader.Take(',') ||
             !reader.Transition(&end, &endRepresentable))) {
            return false;
        }
        // A day-number rule on either side still succeeds, but as a zone with standard time only.
        if (startRepresentable && endRepresentable) {
            zone.daylightName = ToUtf16(*daylightName, CP_UTF8);
            zone.tzi.DaylightBias = static_cast<LONG>((daylightOffset - *standardOffset) / 60);
            zone.tzi.DaylightDate = start;
            zone.tzi.StandardDate = end;
        }
    }
    if (!reader.AtEnd()) {
        return false;
    }
    *entry = zone;
    return true;
}

// *rule is written only once both headers and both line feeds are found; an empty rule is still
// stored, but the result is false.
bool PosixRuleFromTzif(std::string_view bytes, std::string* rule) {
    // Version 1 data first, then a second header and the 64-bit data, then the rule
    // between two line feeds.
    if (!IsTzifHeader(bytes, 0) || bytes[4] < '2') {
        return false;
    }
    // Times take 4 bytes in the first block and 8 in the second; each header is checked before its
    // counts are read.
    const std::size_t second = kTzifHeaderSize + TzifBlockSize(bytes, 0, 4);
    if (!IsTzifHeader(bytes, second)) {
        return false;
    }
    const std::size_t footer = second + kTzifHeaderSize + TzifBlockSize(bytes, second, 8);
    if (footer >= bytes.size() || bytes[footer] != '\n') {
        return false;
    }
    const std::size_t close = bytes.find('\n', footer + 1);
    if (close == std::string_view::npos) {
        return false;
    }
    *rule = std::string(bytes.substr(footer + 1, close - footer - 1));
    return !rule->empty();
}

}  // namespace platform
