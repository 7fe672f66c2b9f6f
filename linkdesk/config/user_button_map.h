// A user button bar: ten buttons, each with a key function (send a text, run a script,
// launch a program, or any other key function), its argument and a label. The bar is one
// multi-string value named by the bar (under the key "ButtonBar"), one line per button.
//
// A button's line is four fields, each followed by ",": the function's name (empty for a
// code without a name), the argument as entered with every CR LF written as the four
// characters \r\n, the label and a reserved text. Within a field a backslash goes before
// every backslash and every ",". So a SEND button with the text "ls" CR LF "cd" and the
// label "List" is the line
//     SEND,ls\r\ncd,List,,
// A line that is not exactly four fields loads as an empty button; lines after the tenth
// are not read (they stay stored until a button is changed).
#pragma once

#include "foundation/array.h"
#include "foundation/counted_object.h"
#include "linkdesk/values/profile_multi_sz.h"

class ProfileUserButtonMap : public YUnknown<platform::IUnknown>, public YProfileStringList {
public:
    static constexpr int kButtonCount = 10;

    struct Item {
        // A key function (0 "NONE": an empty button, 1 "SEND", 2 "RUN", 3 "LAUNCH", ...);
        // -1 for a stored name that no function has.
        int functionCode = 0;
        // The argument as used when the button is pressed: the edit text without its CR LF
        // pairs.
        YUnicodeString runText;
        // The argument as the user entered it, line breaks as CR LF.
        YUnicodeString editText;
        YUnicodeString label;
        // Stored and read back; empty in buttons the button dialog makes.
        YUnicodeString reserved;
    };

    // Ten empty buttons, then Init.
    ProfileUserButtonMap(YProfileKey* key, const YUnicodeString& name);
    ProfileUserButtonMap(const ProfileUserButtonMap&) = delete;
    ProfileUserButtonMap& operator=(const ProfileUserButtonMap&) = delete;
    ~ProfileUserButtonMap() override;

    // Loads the bar's lines (none when absent) into the buttons; always true.
    bool Init(YProfileKey* key, const char16_t* name);

    int GetCount() const { return items_.GetSize(); }
    // Index outside 0-9: YArray's OutOfRange.
    Item& GetAt(int index) { return items_[index]; }
    Item& operator[](int index) { return items_[index]; }

    // Button `index` takes the item and the stored lines are rebuilt from all ten buttons
    // (written by the next Save). False, and nothing changes, for an index outside 0-9.
    bool SetItem(int index, const Item& item);

    // Writes the lines when they changed (or forced). False, and nothing is written, when
    // the bar's name cannot be a store name (CheckStoreName).
    bool Save(YProfileKey* key, bool force) override;

    static YUnicodeString ItemToString(const Item& item);
    // False, with `item` untouched, for a line that is not exactly four fields.
    static bool StringToItem(YUnicodeString text, Item& item);

private:
    YArray<Item> items_{kButtonCount, 2, 0};
};
