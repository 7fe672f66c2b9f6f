// YList: a circular doubly linked list of values, with an iterator that survives the
// removal of its current item.
//
// The items form a ring: the head's previous item is the tail and the tail's next item is
// the head; a single item points to itself both ways. Items are heap records owned by the
// list, except an item that Unlink has taken out, which then belongs to the caller.
// Taking the head of an empty list, or unlinking from one, is a programming error and
// throws std::logic_error. Used by one thread at a time.
#pragma once

#include <stdexcept>
#include <utility>

template <class T>
class YList {
public:
    struct Item {
        Item* next;
        Item* previous;
        T value;
    };

    // Walks the list from the head. It starts before the first item; Next moves on and
    // gives the value. To remove the current item while walking, call StepBack first,
    // then Unlink (and delete) the item: the following Next lands on the item after it.
    class Iterator {
    public:
        explicit Iterator(YList& list)
            : list_(list), current_(list.IsEmpty() ? nullptr : list.head_->previous) {}

        // False at the end; otherwise moves to the next item and gives its value.
        bool Next(T& value) {
            if (AtEnd()) {
                return false;
            }
            current_ = beforeFirst_ ? list_.head_ : current_->next;
            beforeFirst_ = false;
            value = current_->value;
            return true;
        }

        bool AtEnd() const {
            return list_.IsEmpty() || (!beforeFirst_ && current_->next == list_.head_);
        }

        // Moves back one item; when that reaches the tail, the iterator is before the
        // first item again.
        void StepBack() {
            if (list_.IsEmpty() || current_ == nullptr) {
                throw std::logic_error("YList::Iterator::StepBack on an empty list");
            }
            current_ = current_->previous;
            beforeFirst_ = current_ == list_.head_->previous;
        }

        // The item whose value Next gave last (the tail before the first Next).
        Item* GetCurrent() const { return current_; }

    private:
        YList& list_;
        Item* current_;
        // Before the first item, Next goes to the head rather than to current's next, so
        // the walk restarts correctly after the head itself was removed.
        bool beforeFirst_ = true;
    };

    YList() = default;
    YList(const YList&) = delete;
    YList& operator=(const YList&) = delete;
    ~YList() { RemoveAll(); }

    bool IsEmpty() const { return head_ == nullptr; }
    int GetCount() const { return count_; }

    // Appends a copy of the value as the new tail and returns its item.
    Item* AddTail(const T& value) {
        Item* item = new Item{nullptr, nullptr, value};
        if (head_ == nullptr) {
            item->next = item;
            item->previous = item;
            head_ = item;
        } else {
            item->next = head_;
            item->previous = head_->previous;
            head_->previous->next = item;
            head_->previous = item;
        }
        ++count_;
        return item;
    }

    // Inserts a copy of the value as the new head and returns its item.
    Item* AddHead(const T& value) {
        head_ = AddTail(value);
        return head_;
    }

    T& GetHead() { return CheckedHead()->value; }
    const T& GetHead() const { return CheckedHead()->value; }

    // Takes the head item out and returns its value.
    T RemoveHead() {
        Item* item = CheckedHead();
        Unlink(item);
        T value = std::move(item->value);
        delete item;
        return value;
    }

    // Removes every item whose value equals `value`; returns how many were removed.
    int RemoveValue(const T& value) {
        const T target(value);  // the value may belong to an item about to be removed
        int removed = 0;
        Item* item = head_;
        for (int remaining = count_; remaining > 0; --remaining) {
            Item* next = item->next;
            if (item->value == target) {
                Unlink(item);
                delete item;
                ++removed;
            }
            item = next;
        }
        return removed;
    }

    void RemoveAll() {
        while (!IsEmpty()) {
            RemoveHead();
        }
    }

    // Takes the item (which must belong to this list) out of the ring; the caller owns
    // it afterwards.
    void Unlink(Item* item) {
        if (item == nullptr || IsEmpty()) {
            throw std::logic_error("YList::Unlink without an item to unlink");
        }
        --count_;
        if (item->next == item) {
            head_ = nullptr;
        } else {
            item->previous->next = item->next;
            item->next->previous = item->previous;
            if (item == head_) {
                head_ = item->next;
            }
        }
        item->next = item;
        item->previous = item;
    }

private:
    Item* CheckedHead() const {
        if (head_ == nullptr) {
            throw std::logic_error("YList: the list is empty");
        }
        return head_;
    }

    Item* head_ = nullptr;
    int count_ = 0;
};
