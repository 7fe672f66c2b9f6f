// A session text that may hold line breaks (the ZModem receive command ends in a carriage
// return) kept in a store whose string values cannot: CR, LF and the backslash are stored
// as the two characters \r, \n and \\, and read back as what they stand for.
#pragma once

#include "linkdesk/values/text_states.h"

class YProfileControlText : public YProfileString {
public:
    using YProfileString::operator=;

    bool Save(YProfileKey* key, bool force) override;

    // The stored form of a text, and the text of a stored form (a backslash before any
    // other character stays as it is).
    static YUnicodeString Escape(const YUnicodeString& text);
    static YUnicodeString Unescape(const YUnicodeString& stored);

protected:
    bool LoadBinaryData(YProfileKey* key) override;
};
