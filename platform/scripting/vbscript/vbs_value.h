// Value: a VARIANT that owns what it holds and frees it when it goes, as the interpreter's
// values are; and the makers of the common kinds.
#pragma once

#include <string_view>

#include "platform/automation/dispatch.h"

namespace platform::vbscript {

class Value {
public:
    Value() { VariantInit(&value_); }
    // Takes over what `value` owns.
    explicit Value(const VARIANT& value) : value_(value) {}
    ~Value() { Clear(); }
    Value(Value&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            Clear();
            value_ = other.value_;
            VariantInit(&other.value_);
        }
        return *this;
    }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    VARIANT& Get() { return value_; }
    const VARIANT& Get() const { return value_; }
    VARTYPE Type() const { return value_.vt; }
    // Frees what it holds and becomes Empty. (Numbers and the like own nothing: most values
    // need no call.)
    void Clear() {
        if (value_.vt == VT_BSTR || value_.vt == VT_DISPATCH || value_.vt == VT_UNKNOWN ||
            (value_.vt & (VT_ARRAY | VT_BYREF)) != 0) {
            VariantClear(&value_);
        } else {
            value_.vt = VT_EMPTY;
        }
    }
    // Hands over the VARIANT; this value becomes Empty.
    VARIANT Release() {
        VARIANT value = value_;
        VariantInit(&value_);
        return value;
    }
    // A deep copy of `value` (the object of an object value gets a reference).
    HRESULT CopyFrom(const VARIANT& value) { return VariantCopy(&value_, &value); }

    static Value Short(SHORT number);
    static Value Long(LONG number);
    static Value Double(double number);
    static Value Boolean(bool flag);
    static Value Date(DATE date);
    static Value Null();
    // Null for a text longer than the string limit (or out of memory): check Type().
    static Value Text(std::u16string_view text);
    // An object value holding a new reference (null: Nothing).
    static Value Object(IDispatch* object);

private:
    VARIANT value_;
};

// The characters of a BSTR (null is empty), and of a VT_BSTR value.
inline std::u16string_view TextOf(BSTR text) {
    return {text != nullptr ? text : u"", SysStringLen(text)};
}
inline std::u16string_view TextOf(const VARIANT& value) {
    return TextOf(value.bstrVal);
}

// A new BSTR of the text (null when memory runs out).
inline BSTR NewBstr(std::u16string_view text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// The variant a reference points at (one level), or the variant itself.
inline const VARIANT& Deref(const VARIANT& value) {
    return value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal != nullptr ? *value.pvarVal : value;
}

}  // namespace platform::vbscript
