// Test helpers for automation values: making VARIANTs from plain values and lists of texts,
// and describing a VARIANT or an HRESULT as one short line that tests compare.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <initializer_list>
#include <string>

#include "platform/automation/variant.h"

namespace variant_test {

using namespace platform;

// A VARIANT owning a copy of the text.
inline VARIANT MakeText(std::u16string_view text) {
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
    LONG index = lowerBound;
    for (const char16_t* text : texts) {
        VARIANT element = MakeText(text);
        EXPECT_EQ(SafeArrayPutElement(list.parray, &index, &element), S_OK);
        VariantClear(&element);
        ++index;
    }
    return list;
}

inline VARIANT MakeScalar(VARTYPE type, long long number = 0, double date = 0.0) {
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    switch (type) {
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
            value.boolVal = static_cast<VARIANT_BOOL>(number);
            break;
        case VT_DATE:
            value.date = date;
            break;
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
    switch (value.vt) {
        case VT_EMPTY:
            return "EMPTY";
        case VT_NULL:
            return "NULL";
        case VT_I4:
            return "I4 " + std::to_string(value.lVal);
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
            return "BSTR '" +
                   Narrow({value.bstrVal != nullptr ? value.bstrVal : u"",
                           SysStringLen(value.bstrVal)}) +
                   "'";
        case VT_ARRAY | VT_VARIANT:
            return "ARRAY " + std::to_string(value.parray->rgsabound[0].cElements);
        default:
            return "vt " + std::to_string(value.vt);
    }
}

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
        default:
            return "HRESULT " + std::to_string(static_cast<unsigned>(result));
    }
}

}  // namespace variant_test
