// A text of several lines kept as a string-list option, one item per line ("Description").
#pragma once

#include "linkdesk/values/profile_multi_sz.h"

class YProfileMultiLineString : public YProfileStringList {
public:
    using YProfileStringList::Init;
    using YProfileStringList::operator=;

    // Empties the list, then loads it with an empty list as the default.
    virtual bool Init(YProfileKey* key, const char16_t* name);

    // The lines joined by CR LF (withCarriageReturns) or LF; nothing after the last line.
    YUnicodeString GetText(bool withCarriageReturns) const;
    // Splits the text into lines at CR LF, LF and a lone CR; empty lines are kept. No line
    // holds a CR or LF afterwards, so every text a user types can be stored.
    void SetText(const YUnicodeString& text);
};
