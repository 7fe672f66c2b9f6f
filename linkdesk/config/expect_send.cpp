// Building, reading and converting logon expect/send lists.
#include "linkdesk/config/expect_send.h"

#include "foundation/string_array.h"
#include "linkdesk/values/encoded_string.h"

namespace {

// The text without separators, so that it stays one field.
YUnicodeString ExpectSendField(const YUnicodeString& text) {
    YUnicodeString field(text);
    field.Remove(kExpectSendSeparator);
    return field;
}

// The hide flag of older pair `index` (0-6) in the flag byte.
bool ExpectSendOlderHidden(int flags, int index) {
    // Bit 2 is missing from the table because it carries the initial-return flag. With flags 0x84,
    // index 0 reads bit 7 and is hidden, while index 5 reads bit 1 and is not.
    static constexpr int kBits[7] = {7, 6, 5, 4, 3, 1, 0};
    return ((flags >> kBits[index]) & 1) != 0;
}

}  // namespace

YUnicodeString BuildExpectSendScriptV2(const ExpectSendList& items) {
    YUnicodeString text;
    // Marked before anything is appended, since send texts may be passwords.
    text.MakeSecure();
    for (const ExpectSendItem& item : items) {
        text += item.hide ? u'1' : u'0';
        text += kExpectSendSeparator;
        text += ExpectSendField(item.expect);
        text += kExpectSendSeparator;
        text += ExpectSendField(item.send);
        text += kExpectSendSeparator;
    }
    return text;
}

// Cuts the text at each separator and collects fields until three make an item. An empty field
// between two separators still counts, so positions never shift. For fields 1, a, b, 0, c with no
// separator after c, one item is added and the rest is dropped.
void ParseExpectSendScriptV2(const YUnicodeString& text, ExpectSendList& items) {
    YUnicodeString fields[3];
    int field = 0;
    int start = 0;
    while (true) {
        const int end = text.Find(kExpectSendSeparator, start);
        if (end < 0) {
            return;  // what follows the last separator is an incomplete triple
        }
        fields[field] = text.Mid(start, end - start);
        start = end + 1;
        if (++field == 3) {
            ExpectSendItem item;
            // The empty test must come first, as the index reads the first character. An empty
            // flag counts as hidden, so a doubtful entry is masked.
            item.hide = fields[0].IsEmpty() || fields[0][0] != u'0';
            item.expect = fields[1];
            item.send = fields[2];
            item.send.MakeSecure();
            items.push_back(item);
            field = 0;
        }
    }
}

bool MigrateSimpleScriptToV2(const YUnicodeString& olderText, YUnicodeString& v2Text,
                             bool& sendInitialReturn) {
    int flags = 0;
    YStringArray expects;
    YStringArray sends;
    DecodeSimpleScript(olderText, &flags, &expects, &sends);
    if (flags == 0 && expects.IsEmpty()) {
        return false;  // damaged, or a record that holds nothing to carry over
    }
    ExpectSendList items;
    // The bound of seven keeps the index inside the bit table of ExpectSendOlderHidden.
    for (int i = 0; i < expects.GetSize() && i < 7; ++i) {
        ExpectSendItem item;
        item.hide = ExpectSendOlderHidden(flags, i);
        item.expect = expects[i];
        // The two arrays may differ in length; an expected text without a partner gets an empty
        // answer.
        item.send = i < sends.GetSize() ? sends[i] : YUnicodeString();
        if (item.hide || !item.expect.IsEmpty() || !item.send.IsEmpty()) {
            items.push_back(item);
        }
    }
    // Outputs are written only from here on, after the one failing return.
    sendInitialReturn = ((flags >> 2) & 1) != 0;
    v2Text = BuildExpectSendScriptV2(items);
    return true;
}
