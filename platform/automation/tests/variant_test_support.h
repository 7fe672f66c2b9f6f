// Test helpers for automation values: making VARIANTs from plain values and lists of texts,
// and describing a VARIANT or an HRESULT as one short line that tests compare.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <initializer_list>
#include <string>

#include "platform/automation/dispatch.h"
#include "platform/automation/variant.h"

namespace variant_test {

using namespace platform;

// A VARIANT owning a copy of the text.
inline VARIANT MakeText(std::u16string_view text) {
    // The caller owns the string and must VariantClear the result. The length comes from the view,
    // so embedded zeros are kept and the text needs no terminator.
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return value;
}

// A variant holding a new array of the texts, indexed from `lowerBound`.
inline VARIANT MakeList(std::initializer_list<const char16_t*> texts, LONG lowerBound = 0) {
    VARIANT list;
    VariantInit(&list);
    list.vt = VT_ARRAY | VT_VARIANT;
    list.parray = SafeArrayCreateVector(VT_VARIANT, lowerBound, static_cast<ULONG>(texts.size()));
    // Indices run from the lower bound: two texts from 1 are stored at 1 and 2.
    LONG index = lowerBound;
    for (const char16_t* text : texts) {
        VARIANT element = MakeText(text);
        EXPECT_EQ(SafeArrayPutElement(list.parray, &index, &element), S_OK);
        // The put made a copy, so the temporary text is freed in each round; without this each
        // element would leak once.
        VariantClear(&element);
        ++index;
    }
    return list;
}

// A scalar of the kind: `number` for the whole kinds, VT_BOOL and VT_ERROR, `real` for
// VT_R8 and VT_DATE.
inline VARIANT MakeScalar(VARTYPE type, long long number = 0, double real = 0.0) {
    // Each case writes the union member that belongs to the type, as Describe reads back that same
    // member. The number is narrowed to the member's width without a range check.
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    switch (type) {
        case VT_I2:
            value.iVal = static_cast<SHORT>(number);
            break;
        case VT_R8:
            value.dblVal = real;
            break;
        case VT_ERROR:
            value.scode = static_cast<SCODE>(number);
            break;
        case VT_I4:
            value.lVal = static_cast<LONG>(number);
            break;
        case VT_INT:
            value.intVal = static_cast<INT>(number);
            break;
        case VT_UI4:
            value.ulVal = static_cast<ULONG>(number);
            break;
        case VT_UINT:
            value.uintVal = static_cast<UINT>(number);
            break;
        case VT_BOOL:
            // The number is stored as given: true is VARIANT_TRUE, which is -1, and a 1 would stay
            // 1 and be described as "BOOL 1".
            value.boolVal = static_cast<VARIANT_BOOL>(number);
            break;
        case VT_DATE:
            value.date = real;
            break;
        // Other types, such as VT_NULL, get only their type set. A type that owns memory is not
        // meant to come this way, since no pointer is filled in.
        default:
            break;
    }
    return value;
}

inline std::string Narrow(std::u16string_view text) {
    std::string narrow;
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F) {
            narrow.push_back(static_cast<char>(c));
        } else {
            narrow += "\\u" + std::to_string(static_cast<unsigned>(c));
        }
    }
    return narrow;
}

// "I4 5", "BSTR 'text'", "DATE 1.75", "ARRAY 3" (elements), "EMPTY"...
inline std::string Describe(const VARIANT& value) {
    // The switch is on the whole type, flags included: a VT_BYREF variant matches none of the
    // cases and ends in the default as its type number.
    switch (value.vt) {
        case VT_EMPTY:
            return "EMPTY";
        case VT_NULL:
            return "NULL";
        case VT_I2:
            return "I2 " + std::to_string(value.iVal);
        case VT_I4:
            return "I4 " + std::to_string(value.lVal);
        case VT_R8: {
            char buffer[32];
            // to_chars writes the shortest digits that read back as the same double, whatever the
            // locale, so expected texts stay stable. It adds no terminator, hence the string is
            // built up to the end pointer.
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.dblVal).ptr;
            return "R8 " + std::string(buffer, end);
        }
        case VT_ERROR:
            // Printed as unsigned, so a failure code with its top bit set shows as a large
            // positive number: a stored -1 gives "ERROR 4294967295".
            return "ERROR " + std::to_string(static_cast<unsigned>(value.scode));
        case VT_DISPATCH:
            return value.pdispVal != nullptr ? "DISPATCH" : "DISPATCH null";
        case VT_UNKNOWN:
            return value.punkVal != nullptr ? "UNKNOWN" : "UNKNOWN null";
        case VT_INT:
            return "INT " + std::to_string(value.intVal);
        case VT_UI4:
            return "UI4 " + std::to_string(value.ulVal);
        case VT_UINT:
            return "UINT " + std::to_string(value.uintVal);
        case VT_BOOL:
            return "BOOL " + std::to_string(value.boolVal);
        case VT_DATE: {
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value.date).ptr;
            return "DATE " + std::string(buffer, end);
        }
        case VT_BSTR:
            // A null string reads the same as an empty one, BSTR ''; a test that must tell them
            // apart has to look at bstrVal. The counted length keeps embedded zeros visible.
            return "BSTR '" +
                   Narrow({value.bstrVal != nullptr ? value.bstrVal : u"",
                           SysStringLen(value.bstrVal)}) +
                   "'";
        case VT_ARRAY | VT_VARIANT:
            // Only the first stored bound is read, so the number is the element count for
            // one-dimensional arrays alone.
            return "ARRAY " + std::to_string(value.parray->rgsabound[0].cElements);
        default:
            return "vt " + std::to_string(value.vt);
    }
}

// An object whose references a test can count, answering IUnknown and, unless made without
// it, IDispatch, whose only member is its default value (DISPID_VALUE, read as a property).
class FakeObject : public IDispatch {
public:
    // The value has to be initialised before SetValue can use it, because VariantCopy clears its
    // destination first.
    explicit FakeObject(bool dispatch = true) : dispatch_(dispatch) { VariantInit(&value_); }
    ~FakeObject() { VariantClear(&value_); }

    // The default value: a copy of the variant, or none when it is VT_EMPTY.
    void SetValue(const VARIANT& value) { VariantCopy(&value_, &value); }
    // Counts the test's own reference too, so an object that no variant holds any more reports 1.
    ULONG Count() const { return count_; }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        // An object made without dispatch refuses IID_IDispatch, which lets a test try the path
        // for objects that offer only IUnknown.
        if (iid == IID_IUnknown || (dispatch_ && iid == IID_IDispatch)) {
            *object = static_cast<IDispatch*>(this);
            // The pointer handed out carries its own reference, which the caller has to release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++count_; }
    // Does not delete at zero: the test owns the object, which may live on the stack and has to
    // outlive the variants that refer to it.
    ULONG Release() override { return --count_; }
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) override {
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result,
                   EXCEPINFO*, UINT*) override {
        // The flags are a bit set, so a call that asks for a property read together with a method
        // call is answered too. An empty value counts as having no default member.
        if (member != DISPID_VALUE || (flags & DISPATCH_PROPERTYGET) == 0 ||
            value_.vt == VT_EMPTY) {
            return DISP_E_MEMBERNOTFOUND;
        }
        // The caller gets its own copy and clears it; the result must be an initialised variant,
        // as the copy clears what it held.
        return VariantCopy(result, &value_);
    }

private:
    bool dispatch_;
    // Changed only by AddRef and Release, without atomics, so the object belongs to a single
    // thread.
    ULONG count_ = 1;  // the test's own
    VARIANT value_;
};

// A VT_DISPATCH variant holding a new reference to the object.
inline VARIANT MakeObject(FakeObject* object) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_DISPATCH;
    value.pdispVal = object;
    // The variant gives back one reference when cleared, so one is taken here: a fresh object goes
    // from 1 to 2. A null object gives a variant with a null pointer and no count.
    if (object != nullptr) {
        object->AddRef();
    }
    return value;
}

// Names the result codes so that a failed comparison reads clearly. Other codes fall through to
// their unsigned decimal value.
inline std::string DescribeResult(HRESULT result) {
    switch (result) {
        case S_OK:
            return "S_OK";
        case DISP_E_TYPEMISMATCH:
            return "DISP_E_TYPEMISMATCH";
        case DISP_E_OVERFLOW:
            return "DISP_E_OVERFLOW";
        case DISP_E_BADVARTYPE:
            return "DISP_E_BADVARTYPE";
        case E_INVALIDARG:
            return "E_INVALIDARG";
        case DISP_E_MEMBERNOTFOUND:
            return "DISP_E_MEMBERNOTFOUND";
        case DISP_E_UNKNOWNNAME:
            return "DISP_E_UNKNOWNNAME";
        case DISP_E_NONAMEDARGS:
            return "DISP_E_NONAMEDARGS";
        case DISP_E_EXCEPTION:
            return "DISP_E_EXCEPTION";
        case DISP_E_BADPARAMCOUNT:
            return "DISP_E_BADPARAMCOUNT";
        case DISP_E_PARAMNOTOPTIONAL:
            return "DISP_E_PARAMNOTOPTIONAL";
        case DISP_E_PARAMNOTFOUND:
            return "DISP_E_PARAMNOTFOUND";
        default:
            return "HRESULT " + std::to_string(static_cast<unsigned>(result));
    }
}

}  // namespace variant_test
