// Multi-line text over a string list.
#include "linkdesk/values/profile_multi_line.h"

// Holds a multi-line text as a list of lines: SetText splits it, GetText joins it again, and Init
// loads the list with an empty default.
bool YProfileMultiLineString::Init(YProfileKey* key, const char16_t* name) {
    value_.RemoveAll();
    return YProfileStringList::Init(key, name, YStringArray());
}

YUnicodeString YProfileMultiLineString::GetText(bool withCarriageReturns) const {
    YUnicodeString text;
    for (int i = 0; i < value_.GetSize(); ++i) {
        if (i > 0) {
            text += YUnicodeString(withCarriageReturns ? u"\r\n" : u"\n");
        }
        text += value_[i];
    }
    return text;
}

void YProfileMultiLineString::SetText(const YUnicodeString& text) {
    value_.RemoveAll();
    const char16_t* characters = text;
    const int length = text.GetLength();
    int start = 0;
    // Running one step past the end adds the last line, so an empty text gives one empty line.
    for (int i = 0; i <= length; ++i) {
        if (i < length && characters[i] != u'\r' && characters[i] != u'\n') {
            continue;
        }
        value_.Add(YUnicodeString(characters + start, i - start));
        // CR LF is one break: "a\r\nb" gives "a" and "b".
        if (i + 1 < length && characters[i] == u'\r' && characters[i + 1] == u'\n') {
            ++i;
        }
        start = i + 1;
    }
}
