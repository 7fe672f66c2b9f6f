// Time options ("Last Sync Time V2"): a FILETIME stored as the text
// "YYYY:MM:DD:hh:mm:ss:mmm" of its calendar fields, without any time-zone conversion (the
// value is UTC in the system's use), for instance 2009:03:07:14:05:09:250.
//
// A time has no VARIANT form: Get and Set are refused with 0xE104006A.
#pragma once

#include "platform/time.h"
#include "profile/profile2.h"

// The time of a stored text: exactly seven pieces between colons, each a whole unsigned
// decimal number (leading white space and '+' allowed, no '-'), in the ranges year
// 1601-30827, month 1-12, day 1-31, hour 0-23, minute and second 0-59, millisecond 0-999,
// naming a day that exists. False, with `out` unchanged, otherwise.
bool ParseTimeText(const YUnicodeString& text, platform::FILETIME& out);
// The stored text of a time; false for a time that has no calendar fields.
bool FormatTimeText(const platform::FILETIME& time, YUnicodeString& text);

class YProfileTimeSz : public YProfileSz {
public:
    bool ValueToVariant(platform::VARIANT* out, const void* value, std::size_t size,
                        IReportMessageParams* report) const override;
    bool VariantToValue(const platform::VARIANT* in, void* value, std::size_t size,
                        IReportMessageParams* report) override;

    // The caller's parser reads one string value, which is then a time text.
    static bool ParseTime(platform::FILETIME& out, const YString& text, IParser* parser,
                          IReportMessageParams* report);
    static bool LoadTime(YProfileKey& key, const YUnicodeString& name, platform::FILETIME& out);
    // A time without calendar fields is not written and the modified flag stays as it was.
    bool SaveTime(YProfileKey& key, const YUnicodeString& name, const platform::FILETIME& value);

protected:
    static bool ParseData(platform::FILETIME& value, const YString& text, IParser* parser,
                          IReportMessageParams* report) {
        return ParseTime(value, text, parser, report);
    }
    static bool LoadData(YProfileKey& key, const YUnicodeString& name, platform::FILETIME& value) {
        return LoadTime(key, name, value);
    }
    bool SaveData(YProfileKey& key, const YUnicodeString& name, const platform::FILETIME& value) {
        return SaveTime(key, name, value);
    }
};

class YProfileTime : public YProfile2<platform::FILETIME, YProfileTimeSz> {
public:
    using YProfile2::operator=;
    bool IsEqual(const platform::FILETIME& time) const { return value_ == time; }
};
