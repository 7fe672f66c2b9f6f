// The strings of a list box or of a combo box's list, with the program's value of each;
// kept in insertion order, or in order of their texts (compared without regard to case)
// for a sorted list, and searched by prefix or whole text, wrapping around. Both controls
// answer their string messages (add, insert, delete, count, text, item data, find) here.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::controls {

// The numbers of the string messages of one control (LB_... or CB_...).
struct StringListMessages {
    UINT addString;
    UINT insertString;
    UINT deleteString;
    UINT getCount;
    UINT getText;
    UINT getTextLength;
    UINT getItemData;
    UINT setItemData;
    UINT findString;
    UINT findStringExact;
};

// What a string message did to the list, so that the control can move its positions
// (selection, caret, top item) past the item and repaint.
enum class StringListChange { None, Inserted, Erased };

struct StringListAnswer {
    LRESULT result;  // the message's answer; -1 (LB_ERR, CB_ERR) for an error
    StringListChange change;
    int index;  // the item inserted or erased
};

struct StringListItem {
    std::u16string text;
    LPARAM data = 0;
    bool selected = false;  // for lists with several selected items
    int height = 0;         // an owner-drawn item's own height (LBS_OWNERDRAWVARIABLE)
};

// The text a message's lParam points to; empty for a null pointer.
const char16_t* StringArgument(LPARAM lParam);

class StringList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    StringListItem& Item(int index) { return items_[static_cast<std::size_t>(index)]; }
    const StringListItem& Item(int index) const { return items_[static_cast<std::size_t>(index)]; }
    // Appends (or places by text when `sorted`); the index.
    int Add(std::u16string text, bool sorted);
    // Inserts at `index` (-1: at the end); -1 when the index is past the end.
    int Insert(int index, std::u16string text);
    bool Erase(int index);
    void Clear() { items_.clear(); }
    // The first item after `start` (-1: from the first) whose text begins with `text`
    // (`exact`: equals it), wrapping around; -1 when none.
    int Find(int start, std::u16string_view text, bool exact) const;

    // Answers one of the string messages `ids` names (additions sorted when `sorted`);
    // nothing for any other message.
    std::optional<StringListAnswer> Answer(const StringListMessages& ids, bool sorted, UINT message,
                                           WPARAM wParam, LPARAM lParam);

private:
    std::vector<StringListItem> items_;
};

}  // namespace platform::controls
