// The time option's text form.
#include "linkdesk/values/profile_time.h"

#include <limits>

#include "foundation/messages.h"
#include "foundation/string_split.h"
#include "platform/text.h"
#include "profile/profile_store.h"

namespace {

// One piece: white space, an optional '+', then decimal digits to the end of the piece.
bool ReadTimePiece(const YUnicodeString& piece, unsigned long& value) {
    const char16_t* c = piece;
    while (platform::iswspace(*c)) {
        ++c;
    }
    if (*c == u'+') {
        ++c;
    }
    // At least one digit is required, so an empty piece, a lone "+" and "-5" are refused.
    if (*c < u'0' || *c > u'9') {
        return false;
    }
    unsigned long number = 0;
    for (; *c >= u'0' && *c <= u'9'; ++c) {
        number = number * 10 + static_cast<unsigned long>(*c - u'0');
        // Testing after each digit stops a long run of digits before number can wrap; this relies
        // on unsigned long being wider than a DWORD.
        if (number > std::numeric_limits<platform::DWORD>::max()) {
            return false;
        }
    }
    // Anything after the digits, even a space, refuses the piece: " +07" reads as 7, but "07 "
    // fails.
    if (*c != u'\0') {
        return false;
    }
    value = number;
    return true;
}

}  // namespace

bool ParseTimeText(const YUnicodeString& text, platform::FILETIME& out) {
    YStringArray pieces;
    SplitString(text, pieces, u':');
    if (pieces.GetSize() != 7) {
        return false;
    }
    // The bounds follow the order of the pieces, from year to millisecond. They also keep each
    // value small enough for the cast to WORD to lose nothing.
    static constexpr unsigned long kLow[7] = {1601, 1, 1, 0, 0, 0, 0};
    static constexpr unsigned long kHigh[7] = {30827, 12, 31, 23, 59, 59, 999};
    platform::WORD fields[7] = {};
    for (int i = 0; i < 7; ++i) {
        unsigned long value = 0;
        if (!ReadTimePiece(pieces[i], value) || value < kLow[i] || value > kHigh[i]) {
            return false;
        }
        fields[i] = static_cast<platform::WORD>(value);
    }
    // SYSTEMTIME has the day of the week between month and day. It is given as 0, since the
    // conversion ignores it, and the later pieces move along by one place.
    const platform::SYSTEMTIME time{fields[0], fields[1], 0,         fields[2],
                                    fields[3], fields[4], fields[5], fields[6]};
    platform::FILETIME converted{};
    // The table allows day 31 in any month, so 2009:02:30 passes the loop and is refused here,
    // where the calendar is checked.
    if (!platform::SystemTimeToFileTime(&time, &converted)) {
        return false;
    }
    out = converted;
    return true;
}

bool FormatTimeText(const platform::FILETIME& time, YUnicodeString& text) {
    platform::SYSTEMTIME fields{};
    if (!platform::FileTimeToSystemTime(&time, &fields)) {
        return false;
    }
    // The fixed widths pad with zeros, so month 3 is written as 03 and millisecond 9 as 009.
    // ParseTimeText reads the same seven fields back in this order.
    text.Format(u"%1!04d!:%2!02d!:%3!02d!:%4!02d!:%5!02d!:%6!02d!:%7!03d!", fields.wYear,
                fields.wMonth, fields.wDay, fields.wHour, fields.wMinute, fields.wSecond,
                fields.wMilliseconds);
    return true;
}

// The call skips YProfileSz and goes to YProfileData, because value points to a FILETIME here and
// not to a string.
bool YProfileTimeSz::ValueToVariant(platform::VARIANT* out, const void* value, std::size_t size,
                                    IReportMessageParams* report) const {
    return YProfileData::ValueToVariant(out, value, size, report);
}

bool YProfileTimeSz::VariantToValue(const platform::VARIANT* in, void* value, std::size_t size,
                                    IReportMessageParams* report) {
    return YProfileData::VariantToValue(in, value, size, report);
}

// The time is converted only if the parser delivered a string, and out changes only when both
// steps succeed.
bool YProfileTimeSz::ParseTime(platform::FILETIME& out, const YString& text, IParser* parser,
                               IReportMessageParams* report) {
    YUnicodeString value;
    return ParseString(value, text, parser, report) && ParseTimeText(value, out);
}

// A stored text that is not a valid time gives false, just as a missing value does.
bool YProfileTimeSz::LoadTime(YProfileKey& key, const YUnicodeString& name,
                              platform::FILETIME& out) {
    YUnicodeString text;
    return key.GetString(name, text) && ParseTimeText(text, out);
}

bool YProfileTimeSz::SaveTime(YProfileKey& key, const YUnicodeString& name,
                              const platform::FILETIME& value) {
    YUnicodeString text;
    // Formatting comes first, so a time that cannot be written as text never reaches the store.
    if (!FormatTimeText(value, text)) {
        return false;
    }
    return SaveString(key, name, text);
}
