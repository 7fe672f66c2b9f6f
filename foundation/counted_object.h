// Counted objects: YUnknown, the base of every interface implementation, and
// YUnknownPointer, a counted reference to such an object.
//
// A counted object is shared between threads or handed across the library boundary; it
// lives while its reference count is above zero and the last Release deletes it, from
// whichever thread makes that call. Only the count is thread-safe.
#pragma once

#include <atomic>
#include <type_traits>

#include "platform/errors.h"
#include "platform/unknown.h"

// Implements the interface I (derived from IUnknown) with a reference count. A new object
// holds one reference, owned by its creator. QueryInterface offers nothing: objects are
// reached through the interface pointer they were made for.
template <class I = platform::IUnknown>
class YUnknown : public I {
    static_assert(std::is_base_of_v<platform::IUnknown, I>, "I must derive from IUnknown");

public:
    YUnknown() = default;
    // Counts are never copied: a copy starts with its own single reference and assignment
    // leaves the count alone.
    YUnknown(const YUnknown& other) : I(other) {}
    YUnknown& operator=(const YUnknown& other) {
        I::operator=(other);
        return *this;
    }

    // Always E_NOINTERFACE; the output pointer is not written.
    platform::HRESULT QueryInterface(platform::REFIID, void**) override {
        return platform::E_NOINTERFACE;
    }

    platform::ULONG AddRef() override {
        return static_cast<platform::ULONG>(refCount_.fetch_add(1, std::memory_order_relaxed) + 1);
    }

    // Deletes the object (through DeleteThis) when the count reaches zero or below.
    platform::ULONG Release() override {
        const platform::LONG count = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (count <= 0) {
            DeleteThis();
            return 0;
        }
        return static_cast<platform::ULONG>(count);
    }

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// g++ 12, optimising, follows the inlined deletion of a class whose YUnknown base is not
// its first one, loses the adjustment of the virtual deleting destructor and reports that
// the base's address (not the object's) is freed. The destructor is virtual: the whole
// object is freed at its own address. Only that report is silenced, only here.
#pragma GCC diagnostic ignored "-Wfree-nonheap-object"
#endif
    virtual ~YUnknown() = default;

protected:
    // How the last Release ends the object.
    virtual void DeleteThis() {
        delete this;
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

    // Takes a reference unless the count has already reached zero, that is unless the
    // object is ending on another thread; for code that may still reach an object while
    // its last reference goes.
    bool TryAddRef() {
        platform::LONG count = refCount_.load(std::memory_order_relaxed);
        while (count > 0) {
            if (refCount_.compare_exchange_weak(count, count + 1, std::memory_order_relaxed)) {
                return true;
            }
        }
        return false;
    }

private:
    std::atomic<platform::LONG> refCount_{1};
};

// A counted reference to an object of type T (an interface or a YUnknown-derived class).
// Holding an object means holding one of its references.
template <class T>
class YUnknownPointer {
public:
    // Holds the object and takes a reference, or adopts the caller's reference when
    // `attach` is true (for an object just made with new).
    explicit YUnknownPointer(T* object = nullptr, bool attach = false) : object_(object) {
        if (object_ != nullptr && !attach) {
            object_->AddRef();
        }
    }
    YUnknownPointer(const YUnknownPointer& other) : YUnknownPointer(other.object_) {}

    YUnknownPointer& operator=(const YUnknownPointer& other) { return *this = other.object_; }

    // Takes a reference on the new object before releasing the old one, so assigning the
    // held object (or one kept alive only by it) is safe.
    YUnknownPointer& operator=(T* object) {
        if (object != nullptr) {
            object->AddRef();
        }
        ReleaseHeld();
        object_ = object;
        return *this;
    }

    virtual ~YUnknownPointer() { ReleaseHeld(); }

    // Releases the held object and adopts the caller's reference to the new one.
    void Attach(T* object) {
        ReleaseHeld();
        object_ = object;
    }

    bool IsValid() const { return object_ != nullptr; }
    T* Get() const { return object_; }
    T* operator->() const { return object_; }

    // The address of the held pointer, for an out-parameter that delivers a new reference.
    // The object held so far is released first, so that it cannot leak.
    T** ReleaseAndGetAddress() {
        ReleaseHeld();
        return &object_;
    }

private:
    // Clears the pointer before releasing, so that code run by the release never sees
    // an object on its way out.
    void ReleaseHeld() {
        if (T* held = object_; held != nullptr) {
            object_ = nullptr;
            held->Release();
        }
    }

    T* object_;
};
