// EscapeText and UnescapeText (see text_escape.h).
#include "linkdesk/values/text_escape.h"

// Marks separators inside a field with an escape and removes the marks again; both functions go by
// the first character of the escape, so a one-character escape makes the round trip exact, and an
// empty one leaves the text as it is.
YUnicodeString EscapeText(const YUnicodeString& text, const YUnicodeString& separator,
                          const YUnicodeString& escape) {
    YUnicodeString result;
    const bool hasEscape = !escape.IsEmpty();
    const bool hasSeparator = !separator.IsEmpty();
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.GetAt(i);
        if ((hasEscape && c == escape.GetAt(0)) || (hasSeparator && c == separator.GetAt(0))) {
            result += escape;
        }
        result += c;
    }
    return result;
}

YUnicodeString UnescapeText(const YUnicodeString& text, const YUnicodeString& escape) {
    if (escape.IsEmpty()) {
        return text;
    }
    const char16_t mark = escape.GetAt(0);
    YUnicodeString result;
    bool afterDroppedEscape = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.GetAt(i);
        if (c == mark && !afterDroppedEscape) {
            afterDroppedEscape = true;
            continue;
        }
        // Clearing the flag lets the next mark be dropped again: "^^^;" drops, keeps, drops and
        // gives "^;".
        afterDroppedEscape = false;
        result += c;
    }
    return result;
}
