// YArray: a growable array with its own growth rule and bounds-checked element access.
//
// The storage block holds `capacity` slots made with new[]: class elements are
// default-constructed in every slot, copied between blocks by assignment and destroyed
// when the block is freed; plain elements (trivially copyable) are moved with memmove.
// Growth is capacity = max(needed, capacity) * multiplier + addend, computed without
// wrapping: a capacity beyond int throws std::length_error, and a rule that would give
// less than what is needed (a multiplier of 0, negative numbers) gives exactly what is
// needed. Used by one thread at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

template <class T>
class YArray {
public:
    // Thrown by value for an element index outside 0 .. count - 1 and for a run outside
    // the array in InsertAt and RemoveAt. Nothing in the library catches it.
    class OutOfRange {};

    // Starts empty; a positive initial capacity is grown at once by the growth rule.
    explicit YArray(int initialCapacity = 0, int growthMultiplier = 2, int growthAddend = 0)
        : multiplier_(growthMultiplier), addend_(growthAddend) {
        if (initialCapacity > 0) {
            GrowFor(initialCapacity);
        }
    }
    YArray(const YArray&) = delete;
    YArray& operator=(const YArray&) = delete;
    ~YArray() { RemoveAll(); }

    int GetSize() const { return count_; }
    int GetCapacity() const { return capacity_; }
    bool IsEmpty() const { return count_ == 0; }
    // The storage block; null while the capacity is 0.
    T* GetData() { return items_; }
    const T* GetData() const { return items_; }

    T& ElementAt(int index) {
        CheckIndex(index);
        return items_[index];
    }
    const T& ElementAt(int index) const {
        CheckIndex(index);
        return items_[index];
    }
    T& operator[](int index) { return ElementAt(index); }
    const T& operator[](int index) const { return ElementAt(index); }

    // Appends a copy of the value (which may be an element of this array) and returns its
    // index.
    int Add(const T& value) {
        std::unique_ptr<T[]> oldBlock;  // freed on return: the value may live in it
        if (count_ >= capacity_) {
            oldBlock = GrowFor(std::int64_t{count_} + 1);
        }
        items_[count_] = value;
        return count_++;
    }

    // Inserts n copies of the value before index (0 <= index <= count, n >= 0).
    void InsertAt(int index, const T& value, int n = 1) {
        if (index < 0 || index > count_ || n < 0) {
            throw OutOfRange();
        }
        const std::int64_t needed = std::int64_t{count_} + n;
        if (needed > capacity_) {
            // Unlike Add, the capacity grows from itself, not from the need, and is raised
            // to the need when that is still too small.
            const int capacity = Checked(std::max(needed, Grown(capacity_)));
            std::unique_ptr<T[]> block = Allocate(capacity);
            CopyElements(block.get(), items_, index);
            Fill(block.get() + index, value, n);
            CopyElements(block.get() + index + n, items_ + index, count_ - index);
            Replace(std::move(block), capacity);
        } else {
            const T copy(value);  // the value may live in the part about to move
            MoveElements(items_ + index + n, items_ + index, count_ - index);
            Fill(items_ + index, copy, n);
        }
        count_ += n;
    }

    // Removes n elements at index (index >= 0, n >= 0, index + n <= count) by moving the
    // tail down; the slots left free at the end are reset to empty values.
    void RemoveAt(int index, int n = 1) {
        if (index < 0 || n < 0 || std::int64_t{index} + n > count_) {
            throw OutOfRange();
        }
        MoveElements(items_ + index, items_ + index + n, count_ - index - n);
        count_ -= n;
        if constexpr (!std::is_trivially_copyable_v<T>) {
            Fill(items_ + count_, T(), n);  // releases what the removed elements held
        }
    }

    // Frees the block; count and capacity become 0.
    void RemoveAll() {
        delete[] items_;
        items_ = nullptr;
        capacity_ = 0;
        count_ = 0;
    }

private:
    void CheckIndex(int index) const {
        if (index < 0 || index >= count_) {
            throw OutOfRange();
        }
    }

    // capacity * multiplier + addend in 64 bits, where it cannot overflow.
    std::int64_t Grown(std::int64_t capacity) const { return capacity * multiplier_ + addend_; }

    // The capacity as an int; one that int or the address space cannot hold throws.
    static int Checked(std::int64_t capacity) {
        constexpr std::int64_t kMaxElements = static_cast<std::int64_t>(std::min<std::uint64_t>(
            std::numeric_limits<int>::max(),
            static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(T)));
        if (capacity > kMaxElements) {
            throw std::length_error("YArray capacity overflow");
        }
        return static_cast<int>(capacity);
    }

    // A block of `capacity` default-constructed slots.
    static std::unique_ptr<T[]> Allocate(int capacity) {
        return std::unique_ptr<T[]>(new T[static_cast<std::size_t>(capacity)]);
    }

    // Makes `block` (of `capacity` slots) the storage and returns the old block.
    std::unique_ptr<T[]> Replace(std::unique_ptr<T[]> block, int capacity) {
        std::unique_ptr<T[]> oldBlock(items_);
        items_ = block.release();
        capacity_ = capacity;
        return oldBlock;
    }

    // Grows by Add's rule to hold `needed` elements and returns the old block, which
    // the caller keeps until it no longer refers to it.
    std::unique_ptr<T[]> GrowFor(std::int64_t needed) {
        const int capacity =
            Checked(std::max(needed, Grown(std::max<std::int64_t>(needed, capacity_))));
        std::unique_ptr<T[]> block = Allocate(capacity);
        CopyElements(block.get(), items_, count_);
        return Replace(std::move(block), capacity);
    }

    // Copies n elements between distinct blocks.
    static void CopyElements(T* target, const T* source, int n) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (n > 0) {
                std::memcpy(target, source, sizeof(T) * static_cast<std::size_t>(n));
            }
        } else {
            std::copy(source, source + n, target);
        }
    }

    // Moves n elements within the block (the ranges may overlap).
    static void MoveElements(T* target, T* source, int n) {
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (n > 0) {
                std::memmove(target, source, sizeof(T) * static_cast<std::size_t>(n));
            }
        } else if (target < source) {
            std::copy(source, source + n, target);
        } else {
            std::copy_backward(source, source + n, target + n);
        }
    }

    static void Fill(T* target, const T& value, int n) { std::fill(target, target + n, value); }

    int capacity_ = 0;
    int count_ = 0;
    T* items_ = nullptr;
    int multiplier_;
    int addend_;
};
