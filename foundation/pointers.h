// Owning pointers: YPodPointer for plain data and YPointer for objects with destructors.
//
// Each holds one heap object (or array, when IsArray is 1) made with new (or new[]) and
// frees it with the matching form when reset or destroyed. Ownership is not shared and
// not passed on: the holders cannot be copied.
#pragma once

#include <type_traits>

// Holds plain data (a record or buffer without a destructor).
template <class T, int IsArray = 0>
class YPodPointer {
public:
    explicit YPodPointer(T* object = nullptr) : object_(object) {
        static_assert(std::is_trivially_destructible_v<T>,
                      "YPodPointer holds plain data; objects with destructors need YPointer");
    }
    YPodPointer(const YPodPointer&) = delete;
    YPodPointer& operator=(const YPodPointer&) = delete;
    virtual ~YPodPointer() { Reset(); }

    // Frees the held object and holds nothing.
    void Reset() {
        T* object = object_;
        object_ = nullptr;
        if constexpr (IsArray != 0) {
            delete[] object;
        } else {
            delete object;
        }
    }

    T* Get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }

protected:
    // For YPointer, whose objects may have destructors (delete runs them).
    struct WithDestructor {};
    YPodPointer(T* object, WithDestructor) : object_(object) {}

private:
    T* object_;
};

// Holds an object whose destructor runs when it is freed.
template <class T, int IsArray = 0>
class YPointer : public YPodPointer<T, IsArray> {
    using Base = YPodPointer<T, IsArray>;

public:
    explicit YPointer(T* object = nullptr) : Base(object, typename Base::WithDestructor{}) {}
};
