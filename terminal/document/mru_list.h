// MruList: the tabs of a window in two orders, the tab order and the most-recently-used
// order (most recent first), with the active tab's index.
//
// Elements compare with ==; each element is in the tab order once and in the MRU order at
// most once. The active index is stored as given: the document keeps it on an existing tab.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T>
class MruList {
public:
    int GetCount() const { return static_cast<int>(tabs_.size()); }
    const T& GetAt(int index) const { return tabs_.at(static_cast<std::size_t>(index)); }
    int GetActive() const { return active_; }

    void Add(const T& element) { tabs_.push_back(element); }
    void InsertAt(int index, const T& element) { tabs_.insert(tabs_.begin() + index, element); }
    // Removes the tab; the MRU order keeps the element until RemoveFromMru.
    void RemoveAt(int index) { tabs_.erase(tabs_.begin() + index); }
    // Replaces the tab's element, in the MRU order too.
    void SetAt(int index, const T& element) {
        T& slot = tabs_.at(static_cast<std::size_t>(index));
        auto it = std::find(mru_.begin(), mru_.end(), slot);
        if (it != mru_.end()) {
            *it = element;
        }
        slot = element;
    }
    // The active index; with touch the tab's element moves to the front of the MRU order.
    void SetActive(int index, bool touch) {
        active_ = index;
        if (!touch || index < 0 || index >= GetCount()) {
            return;
        }
        const T& element = tabs_[static_cast<std::size_t>(index)];
        if (!mru_.empty() && mru_.front() == element) {
            return;
        }
        auto it = std::find(mru_.begin(), mru_.end(), element);
        if (it != mru_.end()) {
            mru_.erase(it);
        }
        mru_.insert(mru_.begin(), element);
    }
    void RemoveFromMru(int index) {
        auto it = std::find(mru_.begin(), mru_.end(), tabs_.at(static_cast<std::size_t>(index)));
        if (it != mru_.end()) {
            mru_.erase(it);
        }
    }
    void RemoveAll() {
        tabs_.clear();
        mru_.clear();
    }

    int GetMruCount() const { return static_cast<int>(mru_.size()); }
    const T& GetMruAt(int index) const { return mru_.at(static_cast<std::size_t>(index)); }
    // The tab index of an element, -1 when it is not a tab.
    int IndexOf(const T& element) const {
        auto it = std::find(tabs_.begin(), tabs_.end(), element);
        return it == tabs_.end() ? -1 : static_cast<int>(it - tabs_.begin());
    }

private:
    std::vector<T> tabs_;
    std::vector<T> mru_;
    int active_ = 0;
};
