// Automation values: BSTR, the counted UTF-16 string, and VARIANT, the tagged value through
// which options and scripts pass numbers and strings.
//
// A BSTR points at zero-terminated char16_t characters; the 32-bit byte length of the
// characters (without the terminator) is stored in the four bytes just before them, so a
// BSTR may hold zero characters inside its length. A null BSTR counts as the empty string.
// BSTRs are made and freed only by the Sys... calls below.
//
// A VARIANT holds one value whose kind is its vt; VariantClear frees what the value owns
// and makes it VT_EMPTY. Only the kinds listed in VARENUM are known so far.
#pragma once

#include "platform/errors.h"
#include "platform/types.h"
#include "platform/unknown.h"

namespace platform {

using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
using DATE = double;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I4 = 3,
    VT_BSTR = 8,
    VT_UI4 = 19,
};

constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONG lVal;
        ULONG ulVal;
        LONGLONG llVal;
        ULONGLONG ullVal;
        VARIANT_BOOL boolVal;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        void* byref;
    };
};
// The kind and three reserved words, then a union of 8 bytes that holds a pointer.
static_assert(sizeof(VARIANT) == 16);

// A new BSTR holding the zero-terminated text; null for a null text or when memory runs
// out.
BSTR SysAllocString(const OLECHAR* text);
// A new BSTR of `length` characters copied from `text`, or zero characters when `text` is
// null. Null when memory runs out or the byte length would not fit 32 bits.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// The characters of the BSTR (0 for null).
UINT SysStringLen(BSTR text);
// The byte length of the BSTR (0 for null).
UINT SysStringByteLen(BSTR text);
// Frees the BSTR; null is allowed.
void SysFreeString(BSTR text);

// Makes the variant VT_EMPTY without freeing anything.
void VariantInit(VARIANT* variant);
// Frees what the variant owns (the string of a VT_BSTR) and makes it VT_EMPTY. S_OK;
// E_POINTER for null; DISP_E_BADVARTYPE, with the variant unchanged, for an unknown kind.
HRESULT VariantClear(VARIANT* variant);

}  // namespace platform
