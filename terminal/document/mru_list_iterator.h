// MruListIterator: a walk through an MruList's most-recently-used order that wraps at both
// ends (the user cycling through tabs).
#pragma once

#include "terminal/document/mru_list.h"

template <class T>
class MruListIterator {
public:
    explicit MruListIterator(const MruList<T>& list) : list_(list) {}

    // The next (older) and the previous (newer) element of the MRU order, wrapping; the
    // list must hold at least one MRU entry.
    const T& Next() {
        index_ = (index_ + 1) % list_.GetMruCount();
        return list_.GetMruAt(index_);
    }
    const T& Previous() {
        const int count = list_.GetMruCount();
        index_ = index_ <= 0 || index_ > count ? count - 1 : index_ - 1;
        return list_.GetMruAt(index_);
    }

private:
    const MruList<T>& list_;
    int index_ = 0;
};
