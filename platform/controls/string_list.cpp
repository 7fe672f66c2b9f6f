// The strings of list boxes and combo boxes.
#include "platform/controls/string_list.h"

#include "platform/controls/control_window.h"

namespace platform::controls {

// Stores the items and serves the string messages of whichever control supplies its message
// numbers. Answer translates a message into a call on the list and reports what was inserted or
// erased, leaving the control to adjust its own positions. Sorted adding scans from the front and
// stops at the first greater text, so equal texts keep their order of arrival: adding "b" to "a",
// "B", "c" gives index 2.
int StringList::Add(std::u16string text, bool sorted) {
    std::size_t at = items_.size();
    if (sorted) {
        at = 0;
        while (at < items_.size() && CompareNoCase(items_[at].text, text) <= 0) {
            ++at;
        }
    }
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at),
                  StringListItem{std::move(text), 0, false});
    return static_cast<int>(at);
}

int StringList::Insert(int index, std::u16string text) {
    // An index equal to the count is allowed and appends, as does any negative one. The position
    // is the caller's even in a sorted list, so Insert can break the order.
    if (index > Count()) {
        return -1;
    }
    const int at = index < 0 ? Count() : index;
    items_.insert(items_.begin() + at, StringListItem{std::move(text), 0, false});
    return at;
}

bool StringList::Erase(int index) {
    if (!Valid(index)) {
        return false;
    }
    items_.erase(items_.begin() + index);
    return true;
}

// Gives callers a pointer that can always be made into a string, which a null pointer cannot.
const char16_t* StringArgument(LPARAM lParam) {
    const auto* text = reinterpret_cast<const char16_t*>(lParam);
    return text != nullptr ? text : u"";
}

std::optional<StringListAnswer> StringList::Answer(const StringListMessages& ids, bool sorted,
                                                   UINT message, WPARAM wParam, LPARAM lParam) {
    constexpr LRESULT kError = -1;
    // The cast turns a wParam of -1 back into a negative index, which Insert and Find give a
    // meaning and Valid rejects.
    const int index = static_cast<int>(wParam);
    const auto inserted = [](int at) {
        return at < 0 ? StringListAnswer{kError, StringListChange::None, -1}
                      : StringListAnswer{at, StringListChange::Inserted, at};
    };
    const auto answer = [](LRESULT result) {
        return StringListAnswer{result, StringListChange::None, -1};
    };
    // The numbers come from ids at run time, so they cannot be case labels of a switch.
    if (message == ids.addString) {
        return inserted(Add(StringArgument(lParam), sorted));
    }
    if (message == ids.insertString) {
        return inserted(Insert(index, StringArgument(lParam)));
    }
    if (message == ids.deleteString) {
        // Erase runs before Count is read, so deleting one of three items answers 2.
        return Erase(index) ? StringListAnswer{Count(), StringListChange::Erased, index}
                            : answer(kError);
    }
    if (message == ids.getCount) {
        return answer(Count());
    }
    if (message == ids.getText) {
        return answer(Valid(index) && lParam != 0 ? CopyWholeText(Item(index).text, lParam)
                                                  : kError);
    }
    if (message == ids.getTextLength) {
        return answer(Valid(index) ? static_cast<LRESULT>(Item(index).text.size()) : kError);
    }
    if (message == ids.getItemData) {
        // Stored data of -1 gives the same answer as an invalid index.
        return answer(Valid(index) ? Item(index).data : kError);
    }
    if (message == ids.setItemData) {
        if (!Valid(index)) {
            return answer(kError);
        }
        Item(index).data = lParam;
        return answer(0);
    }
    if (message == ids.findString || message == ids.findStringExact) {
        return answer(Find(index, StringArgument(lParam), message == ids.findStringExact));
    }
    // No value means the message is not a string message, which differs from an error answer of
    // -1.
    return std::nullopt;
}

int StringList::Find(int start, std::u16string_view text, bool exact) const {
    const int count = Count();
    // The search begins after start and reaches start itself last: with 4 items and start 2 the
    // order is 3, 0, 1, 2. A start out of range begins at item 0. In an empty list the loop does
    // not run, so there is no division by zero.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        const std::u16string_view item = Item(index).text;
        const bool match = exact ? CompareNoCase(item, text) == 0
                                 : item.size() >= text.size() &&
                                       CompareNoCase(item.substr(0, text.size()), text) == 0;
        if (match) {
            return index;
        }
    }
    return -1;
}

}  // namespace platform::controls
