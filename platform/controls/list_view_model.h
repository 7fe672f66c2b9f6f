// The rows and columns of a list view, without a window: items with their sub-item texts,
// image, state, program value and indent; columns with their format, width and title;
// searching, ordered insertion and sorting. The window adds notifications and input.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/control_window.h"
#include "platform/controls/list_view.h"

namespace platform::controls {

struct ListViewColumn {
    int format = LVCFMT_LEFT;
    int width = 0;
    std::u16string text;
    int subItem = 0;
};

struct ListViewRow {
    std::vector<std::u16string> texts;  // by sub-item; missing ones are empty
    int image = 0;
    UINT state = 0;
    LPARAM param = 0;
    int indent = 0;
};

class ListViewModel {
public:
    int Count() const { return static_cast<int>(rows_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const ListViewRow& Row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    ListViewRow& Row(int index) { return rows_[static_cast<std::size_t>(index)]; }
    const std::u16string& Text(int index, int subItem) const;
    void SetText(int index, int subItem, std::u16string text);

    // Inserts at `index` (clamped to the end), or at its place in the order of the texts
    // when `sortDirection` is 1 (ascending) or -1 (descending). The index it went to.
    int Insert(int index, ListViewRow row, int sortDirection);
    void Erase(int index);
    void Clear() { rows_.clear(); }
    // The next item after `start` (-1: from the first) whose state has every bit of
    // `state`; -1 when none.
    int Next(int start, UINT state) const;
    int CountWith(UINT state) const;
    // Sorts by the program's comparison of the items' values (stable).
    void Sort(PFNLVCOMPARE compare, LPARAM sortParam);
    // The first item after `start` (-1: from the first) that the search matches, wrapping
    // around; -1 when none.
    int Find(int start, const LVFINDINFOW& info) const;

    std::vector<ListViewColumn>& Columns() { return columns_; }
    const std::vector<ListViewColumn>& Columns() const { return columns_; }

private:
    std::vector<ListViewRow> rows_;
    std::vector<ListViewColumn> columns_;
};

}  // namespace platform::controls
