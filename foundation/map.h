// YMap: a hash map with chained buckets, and the hashes of its key types.
//
// The bucket count is fixed at construction; the bucket array is made on the first
// insertion. A key's bucket is its 32-bit unsigned hash modulo the bucket count, and a new
// entry goes to the front of its bucket's chain. Keys compare with == (exactly, so
// strings compare case-sensitively). Iteration visits the buckets in ascending order and
// each chain from its head; removing entries while iterating invalidates the iterator.
// Used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <type_traits>

#include "foundation/array.h"
#include "foundation/strings.h"
#include "platform/types.h"

// The hash of a pointer-sized value: its bits folded to 32 (low half ^ high half).
constexpr platform::DWORD HashUnsigned(platform::ULONG_PTR value) {
    return static_cast<platform::DWORD>(static_cast<std::uint64_t>(value) ^
                                        (static_cast<std::uint64_t>(value) >> 32));
}

// Key hashes. An integer of up to 32 bits is its own hash; wider integers and pointers
// are folded by HashUnsigned. Other key types provide a HashKey overload of their own
// beside the type (found by argument-dependent lookup).
template <class K>
requires std::is_integral_v<K> || std::is_enum_v<K>
constexpr platform::DWORD HashKey(K key) {
    if constexpr (sizeof(K) <= sizeof(platform::DWORD)) {
        return static_cast<platform::DWORD>(key);
    } else {
        return HashUnsigned(static_cast<platform::ULONG_PTR>(key));
    }
}

template <class P>
platform::DWORD HashKey(P* key) {
    return HashUnsigned(reinterpret_cast<platform::ULONG_PTR>(key));
}

// A narrow string hashes to the sum of its bytes taken as signed 8-bit values, a UTF-16
// string to the sum of its units; both sums wrap at 32 bits.
inline platform::DWORD HashKey(const YString& key) {
    const char* text = key;
    platform::DWORD sum = 0;
    for (int i = 0; i < key.GetLength(); ++i) {
        sum += static_cast<platform::DWORD>(
            static_cast<std::int32_t>(static_cast<signed char>(text[i])));
    }
    return sum;
}

inline platform::DWORD HashKey(const YUnicodeString& key) {
    const char16_t* text = key;
    platform::DWORD sum = 0;
    for (int i = 0; i < key.GetLength(); ++i) {
        sum += text[i];
    }
    return sum;
}

template <class K, class V>
class YMap {
public:
    struct Entry {
        K key;
        V value;
        Entry* next;
    };

    // A forward iterator over the entries (E is Entry or const Entry).
    template <class E>
    class BasicIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = E*;
        using reference = E&;

        BasicIterator() = default;

        E& operator*() const { return *entry_; }
        E* operator->() const { return entry_; }

        BasicIterator& operator++() {
            entry_ = entry_->next;
            SkipEmptyBuckets();
            return *this;
        }
        BasicIterator operator++(int) {
            BasicIterator previous = *this;
            ++*this;
            return previous;
        }

        bool operator==(const BasicIterator& other) const { return entry_ == other.entry_; }

    private:
        friend class YMap;

        // At the first entry of `bucket` or of a later bucket, or at the end.
        BasicIterator(const YMap* map, int bucket)
            : map_(map), bucket_(bucket), entry_(map->HeadOf(bucket)) {
            SkipEmptyBuckets();
        }

        void SkipEmptyBuckets() {
            while (entry_ == nullptr && ++bucket_ < map_->buckets_.GetSize()) {
                entry_ = map_->buckets_[bucket_];
            }
        }

        const YMap* map_ = nullptr;
        int bucket_ = 0;
        E* entry_ = nullptr;
    };
    using Iterator = BasicIterator<Entry>;
    using ConstIterator = BasicIterator<const Entry>;

    // A bucket count below 1 is a programming error (std::invalid_argument).
    explicit YMap(int bucketCount) : bucketCount_(bucketCount) {
        if (bucketCount < 1) {
            throw std::invalid_argument("YMap needs at least one bucket");
        }
    }
    YMap(const YMap&) = delete;
    YMap& operator=(const YMap&) = delete;
    ~YMap() { RemoveAll(); }

    int GetCount() const { return count_; }

    // The entry of the key, or null.
    Entry* Lookup(const K& key) { return Find(key); }
    const Entry* Lookup(const K& key) const { return Find(key); }

    // Copies the key's value into `value` and returns true when the key is present.
    bool Lookup(const K& key, V& value) const {
        const Entry* entry = Find(key);
        if (entry == nullptr) {
            return false;
        }
        value = entry->value;
        return true;
    }

    // The key's value slot; a missing key is added with a value-initialised value.
    V& operator[](const K& key) {
        if (Entry* entry = Find(key)) {
            return entry->value;
        }
        if (buckets_.IsEmpty()) {
            buckets_.InsertAt(0, nullptr, bucketCount_);
        }
        Entry*& head = buckets_[BucketOf(key)];
        head = new Entry{key, V(), head};
        ++count_;
        return head->value;
    }

    void SetAt(const K& key, const V& value) { (*this)[key] = value; }

    // Removes the key's entry; true when there was one.
    bool RemoveKey(const K& key) {
        if (buckets_.IsEmpty()) {
            return false;
        }
        for (Entry** link = &buckets_[BucketOf(key)]; *link != nullptr; link = &(*link)->next) {
            Entry* entry = *link;
            if (entry->key == key) {
                *link = entry->next;
                delete entry;
                --count_;
                return true;
            }
        }
        return false;
    }

    // Deletes every entry and frees the bucket array.
    void RemoveAll() {
        for (int bucket = 0; bucket < buckets_.GetSize(); ++bucket) {
            Entry* entry = buckets_[bucket];
            while (entry != nullptr) {
                Entry* next = entry->next;
                delete entry;
                entry = next;
            }
        }
        buckets_.RemoveAll();
        count_ = 0;
    }

    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(); }
    ConstIterator begin() const { return ConstIterator(this, 0); }
    ConstIterator end() const { return ConstIterator(); }

private:
    int BucketOf(const K& key) const {
        return static_cast<int>(HashKey(key) % static_cast<platform::DWORD>(bucketCount_));
    }

    Entry* HeadOf(int bucket) const {
        return bucket < buckets_.GetSize() ? buckets_[bucket] : nullptr;
    }

    Entry* Find(const K& key) const {
        if (buckets_.IsEmpty()) {
            return nullptr;
        }
        for (Entry* entry = buckets_[BucketOf(key)]; entry != nullptr; entry = entry->next) {
            if (entry->key == key) {
                return entry;
            }
        }
        return nullptr;
    }

    YArray<Entry*> buckets_{0, 2, 0};
    int count_ = 0;
    int bucketCount_;
};
