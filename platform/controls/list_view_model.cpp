// The list view's rows and columns.
#include "platform/controls/list_view_model.h"

#include <algorithm>

namespace platform::controls {
// Keeps the rows in display order and finds, inserts and sorts them; a row's index is its place in
// rows_, so inserting, erasing and sorting change which row an index means. Missing sub-item texts
// read as empty and are created only when SetText writes them. Row indices are not checked here
// except in the searches and Insert, so callers test Valid first.
const std::u16string& ListViewModel::Text(int index, int subItem) const {
    static const std::u16string empty;
    const ListViewRow& row = Row(index);
    return subItem >= 0 && static_cast<std::size_t>(subItem) < row.texts.size()
               ? row.texts[static_cast<std::size_t>(subItem)]
               : empty;
}

// Fills the gap with empty texts: writing sub-item 3 of a row with one text makes four. subItem
// must not be negative.
void ListViewModel::SetText(int index, int subItem, std::u16string text) {
    ListViewRow& row = Row(index);
    if (row.texts.size() <= static_cast<std::size_t>(subItem)) {
        row.texts.resize(static_cast<std::size_t>(subItem) + 1);
    }
    row.texts[static_cast<std::size_t>(subItem)] = std::move(text);
}

int ListViewModel::Insert(int index, ListViewRow row, int sortDirection) {
    int at = std::clamp(index, 0, Count());
    if (sortDirection != 0) {
        const std::u16string text = row.texts.empty() ? std::u16string() : row.texts[0];
        at = 0;
        // Passes over equal texts, so a new row goes after those like it. The direction of -1
        // flips the comparison for descending order. Inserting "b" into "a", "c" with 1 passes
        // "a", stops at "c" and returns 1. The rows must already be in that order.
        while (at < Count() && CompareNoCase(Text(at, 0), text) * sortDirection <= 0) {
            ++at;
        }
    }
    rows_.insert(rows_.begin() + at, std::move(row));
    return at;
}

void ListViewModel::Erase(int index) {
    rows_.erase(rows_.begin() + index);
}

// A state of 0 matches any row, so this then steps through all of them.
int ListViewModel::Next(int start, UINT state) const {
    for (int index = std::max(start + 1, 0); index < Count(); ++index) {
        if ((Row(index).state & state) == state) {
            return index;
        }
    }
    return -1;
}

int ListViewModel::CountWith(UINT state) const {
    return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [state](const auto& row) {
        return (row.state & state) == state;
    }));
}

// The callback gets the rows' param values, not their indices or texts, and has to order them
// consistently, as std::stable_sort requires.
void ListViewModel::Sort(PFNLVCOMPARE compare, LPARAM sortParam) {
    std::stable_sort(rows_.begin(), rows_.end(), [&](const ListViewRow& a, const ListViewRow& b) {
        return compare(a.param, b.param, sortParam) < 0;
    });
}

int ListViewModel::Find(int start, const LVFINDINFOW& info) const {
    for (int step = 0; step < Count(); ++step) {
        // Wraps past the end and tries the start row last: with 5 rows and start 4, the order is
        // 0, 1, 2, 3, 4. With no rows the loop doesn't run, so the remainder is never taken by 0.
        const int index = (std::max(start + 1, 0) + step) % Count();
        bool match = false;
        if ((info.flags & LVFI_PARAM) != 0) {
            match = Row(index).param == info.lParam;
        } else if (info.psz != nullptr) {
            const std::u16string_view wanted(info.psz);
            const std::u16string& text = Text(index, 0);
            match = (info.flags & LVFI_PARTIAL) != 0
                        ? CompareNoCase(std::u16string_view{text}.substr(
                                            0, std::min(text.size(), wanted.size())),
                                        wanted) == 0 &&
                              text.size() >= wanted.size()
                        : CompareNoCase(text, wanted) == 0;
        }
        if (match) {
            return index;
        }
    }
    return -1;
}

}  // namespace platform::controls
