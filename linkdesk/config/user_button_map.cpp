// The user button bar: the button lines and the bar's stored value.
#include "linkdesk/config/user_button_map.h"

#include <vector>

#include "linkdesk/config/store_names.h"
#include "linkdesk/keymap/keymap_code_table.h"

namespace {

// Converts buttons to and from comma-separated lines and keeps a bar's ten buttons in step with
// its stored string list. Init reads the list into items_, and SetItem writes all of items_ back
// into value_, which the base class then saves. Reading leaves value_ as it was, so loading alone
// is no modification. Escaping and unescaping must stay exact opposites, and the splitter must
// honour the same backslashes.
constexpr char16_t kButtonCr = u'\r';
constexpr char16_t kButtonLf = u'\n';

// A backslash before every backslash and every ",".
YUnicodeString EscapeButtonField(const YUnicodeString& text) {
    YUnicodeString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text.GetAt(i);
        if (c == u'\\' || c == u',') {
            escaped += u'\\';
        }
        escaped += c;
    }
    return escaped;
}

// Drops the escaping backslashes; with `lineBreaks`, the four characters \r\n (which
// escaping never makes) stand for CR LF.
YUnicodeString UnescapeButtonField(const YUnicodeString& field, bool lineBreaks) {
    YUnicodeString text;
    const int length = field.GetLength();
    for (int i = 0; i < length; ++i) {
        const char16_t c = field.GetAt(i);
        // A backslash at the very end has nothing to escape and is kept as text.
        if (c != u'\\' || i + 1 == length) {
            text += c;
            continue;
        }
        // Tested before the general case, which would turn the four characters into "rn". A
        // doubled backslash before the r does not match, because the character after the first
        // backslash is then another backslash.
        if (lineBreaks && i + 3 < length && field.GetAt(i + 1) == u'r' &&
            field.GetAt(i + 2) == u'\\' && field.GetAt(i + 3) == u'n') {
            text += kButtonCr;
            text += kButtonLf;
            i += 3;
            continue;
        }
        text += field.GetAt(++i);
    }
    return text;
}

// The fields of a line: each ends at a "," that no backslash makes ordinary; text after
// the last such "," is dropped.
std::vector<YUnicodeString> SplitButtonFields(const YUnicodeString& line) {
    std::vector<YUnicodeString> fields;
    int start = 0;
    for (int i = 0; i < line.GetLength(); ++i) {
        const char16_t c = line.GetAt(i);
        if (c == u'\\') {
            // Skips the escaped character, so in a\,b the comma is passed over and the field stays
            // whole, still with its escapes.
            ++i;
        } else if (c == u',') {
            fields.push_back(line.Mid(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

YUnicodeString WithoutLineBreaks(YUnicodeString text) {
    text.Replace(u"\r\n", u"");
    return text;
}

}  // namespace

ProfileUserButtonMap::ProfileUserButtonMap(YProfileKey* key, const YUnicodeString& name) {
    // Init assigns items_ by index, so the ten elements must exist before it runs.
    for (int i = 0; i < kButtonCount; ++i) {
        items_.Add(Item());
    }
    Init(key, name);
}

ProfileUserButtonMap::~ProfileUserButtonMap() = default;

bool ProfileUserButtonMap::Init(YProfileKey* key, const char16_t* name) {
    YProfileStringList::Init(key, name, YStringArray());
    for (int i = 0; i < kButtonCount; ++i) {
        // A fresh item for each button: a missing line or one that StringToItem refuses leaves it
        // empty.
        Item item;
        if (i < value_.GetSize()) {
            StringToItem(value_[i], item);
        }
        items_[i] = item;
    }
    return true;
}

bool ProfileUserButtonMap::SetItem(int index, const Item& item) {
    if (index < 0 || index >= kButtonCount) {
        return false;
    }
    items_[index] = item;
    YStringArray lines;
    for (int i = 0; i < kButtonCount; ++i) {
        lines.Add(ItemToString(items_[i]));
    }
    // Replacing the whole value is what makes the bar count as modified, and it drops any stored
    // lines beyond the tenth.
    value_ = lines;
    return true;
}

bool ProfileUserButtonMap::Save(YProfileKey* key, bool force) {
    if (!CheckStoreName(GetName(), nullptr)) {
        return false;
    }
    return YProfileStringList::Save(key, force);
}

YUnicodeString ProfileUserButtonMap::ItemToString(const Item& item) {
    YUnicodeString edit = EscapeButtonField(item.editText);
    // The breaks are replaced after escaping; done the other way round, their backslashes would be
    // doubled and read back as literal text.
    edit.Replace(u"\r\n", u"\\r\\n");
    // The closing comma is needed because the splitter drops text that no comma ends.
    return EscapeButtonField(KeymapLookupNameByCode(item.functionCode)) + u"," + edit + u"," +
           EscapeButtonField(item.label) + u"," + EscapeButtonField(item.reserved) + u",";
}

bool ProfileUserButtonMap::StringToItem(YUnicodeString text, Item& item) {
    text.TrimLeft();
    text.TrimRight();
    const std::vector<YUnicodeString> fields = SplitButtonFields(text);
    // Checked before the first assignment, so a refused line leaves the caller's item untouched.
    if (fields.size() != 4) {
        return false;
    }
    item.functionCode = KeymapLookupCodeByName(UnescapeButtonField(fields[0], false));
    item.editText = UnescapeButtonField(fields[1], true);
    item.runText = WithoutLineBreaks(item.editText);
    item.label = UnescapeButtonField(fields[2], false);
    item.reserved = UnescapeButtonField(fields[3], false);
    return true;
}
