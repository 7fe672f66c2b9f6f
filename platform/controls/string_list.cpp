// The strings of list boxes and combo boxes.
#include "platform/controls/string_list.h"

#include "platform/controls/control_window.h"

namespace platform::controls {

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

int StringList::Find(int start, std::u16string_view text, bool exact) const {
    const int count = Count();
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
