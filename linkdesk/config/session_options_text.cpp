// Session texts with line breaks in their stored form.
#include "linkdesk/config/session_options_text.h"

YUnicodeString YProfileControlText::Escape(const YUnicodeString& text) {
    YUnicodeString stored;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.GetAt(i);
        if (c == u'\r') {
            stored += u"\\r";
        } else if (c == u'\n') {
            stored += u"\\n";
        } else if (c == u'\\') {
            // Escaping the backslash itself keeps the form reversible: a text holding a backslash
            // and the letter r is stored with two backslashes and is not read back as a carriage
            // return.
            stored += u"\\\\";
        } else {
            stored += c;
        }
    }
    return stored;
}

YUnicodeString YProfileControlText::Unescape(const YUnicodeString& stored) {
    YUnicodeString text;
    for (int i = 0; i < stored.GetLength(); ++i) {
        const char16_t c = stored.GetAt(i);
        // At the last character the look-ahead is null, so a single backslash at the end is kept.
        const char16_t next = i + 1 < stored.GetLength() ? stored.GetAt(i + 1) : u'\0';
        if (c == u'\\' && (next == u'r' || next == u'n' || next == u'\\')) {
            text += next == u'r' ? u'\r' : (next == u'n' ? u'\n' : u'\\');
            // Skips the second character of the pair, which would otherwise be read again as text
            // or as the start of another pair.
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

bool YProfileControlText::LoadBinaryData(YProfileKey* key) {
    YUnicodeString stored;
    if (key == nullptr || !LoadString(*key, GetName(), stored)) {
        return false;
    }
    value_ = Unescape(stored);
    return true;
}

bool YProfileControlText::Save(YProfileKey* key, bool force) {
    // An unchanged text counts as saved without touching the key, even when the key is null.
    if (!force && !IsModifiedFlag() && value_ == previous_) {
        return true;
    }
    const bool written =
        key != nullptr ? SaveString(*key, GetName(), Escape(value_)) : FinishSave(false);
    previous_ = value_;
    return written;
}
