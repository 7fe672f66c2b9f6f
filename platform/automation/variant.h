// Automation values: BSTR, the counted UTF-16 string; VARIANT, the tagged value through
// which options and scripts pass numbers, flags, dates, strings and lists; SAFEARRAY, the
// array a VARIANT carries a list in; type coercion between the kinds; OLE dates.
//
// A BSTR points at zero-terminated char16_t characters; the 32-bit byte length of the
// characters (without the terminator) is stored in the four bytes just before them, so a
// BSTR may hold zero characters inside its length. A null BSTR counts as the empty string.
// BSTRs are made and freed only by the Sys... calls below.
//
// A VARIANT holds one value whose kind is its vt; it owns the string of a VT_BSTR and the
// array of a VT_ARRAY kind, holds one reference on the object of a VT_DISPATCH or
// VT_UNKNOWN (which may be null: the empty object reference), and never owns what a
// VT_BYREF kind points at. VariantClear frees what the value owns and makes it VT_EMPTY.
// Only the kinds listed in VARENUM are known (with VT_ARRAY and VT_BYREF only over
// VT_VARIANT); every call refuses other kinds with DISP_E_BADVARTYPE.
//
// A DATE counts days since 30 December 1899 00:00; its fraction is the time of day. Before
// that day the fraction still counts forward from the start of the day: -1.25 is
// 29 December 1899 06:00. Valid dates run from 1 January 100 to 31 December 9999.
#pragma once

#include "platform/errors.h"
#include "platform/types.h"
#include "platform/unknown.h"

namespace platform {

using USHORT = unsigned short;
using SHORT = short;
using DOUBLE = double;
using SCODE = LONG;
using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
using DATE = double;

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,  // an IDispatch reference, or null
    VT_ERROR = 10,    // an SCODE; DISP_E_PARAMNOTFOUND marks an argument left out
    VT_BOOL = 11,
    VT_VARIANT = 12,  // only as the element kind of an array or behind VT_BYREF
    VT_UNKNOWN = 13,  // an IUnknown reference, or null
    VT_UI4 = 19,
    VT_INT = 22,        // a machine int (32 bits); otherwise as VT_I4
    VT_UINT = 23,       // a machine unsigned int (32 bits); otherwise as VT_UI4
    VT_ARRAY = 0x2000,  // flag: parray holds a SAFEARRAY of the base kind
    VT_BYREF = 0x4000,  // flag: the value points at one of the base kind
    VT_TYPEMASK = 0x0FFF,
};

constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT DISP_E_ARRAYISLOCKED = static_cast<HRESULT>(0x8002000Du);

class IDispatch;
struct SAFEARRAY;
struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        SHORT iVal;
        LONG lVal;
        ULONG ulVal;
        INT intVal;
        UINT uintVal;
        LONGLONG llVal;
        ULONGLONG ullVal;
        VARIANT_BOOL boolVal;
        DOUBLE dblVal;
        DATE date;
        SCODE scode;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;  // VT_ARRAY | VT_VARIANT
        VARIANT* pvarVal;   // VT_BYREF | VT_VARIANT
        void* byref;
    };
};
// The kind and three reserved words, then a union of 8 bytes that holds a pointer.
static_assert(sizeof(VARIANT) == 16);

// --- BSTR --------------------------------------------------------------------------------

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

// --- VARIANT life cycle ------------------------------------------------------------------

// Makes the variant VT_EMPTY without freeing anything.
void VariantInit(VARIANT* variant);
// Frees what the variant owns (the string of a VT_BSTR, the array and its elements of a
// VT_ARRAY kind) and makes it VT_EMPTY. S_OK; E_POINTER for null; with the variant
// unchanged, DISP_E_BADVARTYPE for an unknown kind and DISP_E_ARRAYISLOCKED for an array
// whose data is being accessed.
HRESULT VariantClear(VARIANT* variant);
// Makes `destination` a deep copy of `source`: strings and arrays (with their elements)
// are copied; a VT_BYREF kind copies the pointer only. The destination must hold a valid
// variant; what it held is freed once the copy is made. Copying a variant onto itself does
// nothing. S_OK; E_INVALIDARG for a null argument; DISP_E_BADVARTYPE for an unknown kind;
// E_OUTOFMEMORY. On failure the destination is unchanged.
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);

// --- Coercion ----------------------------------------------------------------------------

// Flags of VariantChangeType; other bits are accepted and have no effect.
constexpr USHORT VARIANT_ALPHABOOL = 0x2;   // a VT_BOOL becomes "True" or "False"
constexpr USHORT VARIANT_LOCALBOOL = 0x10;  // the same here: the texts are not localised

// Converts the value of `source` to the kind `type` into `destination`. A VT_BYREF |
// VT_VARIANT source is replaced by the variant it points at (one level). The destination
// must hold a valid variant and may be the source; on failure it is unchanged.
//
// Conversions among VT_EMPTY, VT_I2, VT_I4, VT_UI4, VT_INT, VT_UINT, VT_R8, VT_BOOL, VT_DATE
// and VT_BSTR, independent of any locale:
// - VT_EMPTY converts to 0, VARIANT_FALSE, the date 0.0 and the empty string; anything but
//   an array, VT_NULL or VT_ERROR converts to VT_EMPTY.
// - Numbers convert to each other when the value fits (else DISP_E_OVERFLOW); a VT_R8 (or a
//   date) becomes a whole number rounded to the nearest whole, halves to even. Numbers
//   convert to VT_BOOL as VARIANT_TRUE when not 0; to a date as that many days, within the
//   valid dates (else DISP_E_OVERFLOW); to text in decimal. A VT_R8 is written with up to
//   15 significant digits, in exponent form ("1.5E-07", "1E+20") when its decimal exponent
//   is below -4 or 15 and above; one that is not a finite number does not convert to a
//   whole number, a date or text (DISP_E_OVERFLOW).
// - VT_BOOL converts to the numbers -1 (0xFFFFFFFF when unsigned) or 0, and to text as
//   "-1" or "0", or "True" or "False" with VARIANT_ALPHABOOL or VARIANT_LOCALBOOL.
// - A date converts to a number as above, to VT_BOOL as VARIANT_TRUE when not 0, and to
//   text as "MM/dd/yyyy HH:mm:ss" (the time alone on 30 December 1899, the date alone at
//   midnight); E_INVALIDARG for a date out of range.
// - Text converts to a number when it is one in the form [white][sign]digits[.digits]
//   [(e|E)[sign]digits][white], or "&H" and up to 8 hexadecimal or "&O" and up to 11 octal
//   digits, a 32-bit pattern read as a signed number ("&HFFFFFFFF" is -1); to VT_BOOL
//   from "True" or "False" (in any case) or a number; to a date from "M/d/yyyy" or
//   "yyyy-M-d", each optionally followed by a space or 'T' and "H:mm" or "H:mm:ss", or
//   from the time alone. Other text is DISP_E_TYPEMISMATCH.
// - An object converts to VT_DISPATCH or VT_UNKNOWN through QueryInterface (a null one
//   stays null; one without the interface is DISP_E_TYPEMISMATCH), and to the other kinds
//   above through its default value, the result of Invoke with DISPID_VALUE and
//   DISPATCH_PROPERTYGET (DISP_E_TYPEMISMATCH for a null object, one without a default
//   value, or a default value that is itself an object).
// - A value converts to its own kind as a copy (arrays too); VT_NULL, VT_ERROR, arrays and
//   the kinds above convert to nothing else: DISP_E_TYPEMISMATCH.
// S_OK; E_INVALIDARG for a null argument or reference; DISP_E_BADVARTYPE for an unknown
// kind; DISP_E_TYPEMISMATCH; DISP_E_OVERFLOW; E_OUTOFMEMORY.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, USHORT flags, VARTYPE type);

// --- SAFEARRAY ---------------------------------------------------------------------------

// One dimension's element count and lower bound.
struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

// An array's descriptor. Only arrays of VARIANTs are made here, of 1 to kMaxArrayDimensions
// dimensions: cbElements sizeof(VARIANT), fFeatures FADF_HAVEVARTYPE | FADF_VARIANT. The
// descriptor holds cDims bounds (rgsabound is as long as that), in the platform's order:
// the last dimension first, so rgsabound[0] is the last dimension and
// rgsabound[cDims - 1] the first. The elements lie with the first index varying fastest,
// so that changing the count of the last dimension keeps every element in place (see
// SafeArrayRedim). cLocks counts the accesses to pvData in progress; a locked array cannot
// be destroyed or resized.
struct SAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    ULONG cLocks;
    void* pvData;
    SAFEARRAYBOUND rgsabound[1];
};

constexpr USHORT FADF_HAVEVARTYPE = 0x0080;
constexpr USHORT FADF_VARIANT = 0x0800;
constexpr UINT kMaxArrayDimensions = 60;

// A new array of VT_EMPTY variants with one bound per dimension, given first dimension
// first: `bounds[0]` is the first dimension. Null unless `type` is VT_VARIANT and
// `dimensions` is 1 to kMaxArrayDimensions, when the last index of a dimension would not
// fit a LONG, when the data would exceed 2 GiB, or when memory runs out.
SAFEARRAY* SafeArrayCreate(VARTYPE type, UINT dimensions, SAFEARRAYBOUND* bounds);
// SafeArrayCreate of one dimension.
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, LONG lowerBound, ULONG elements);
// Clears every element and frees the array. S_OK (also for null); DISP_E_ARRAYISLOCKED,
// with nothing freed, while its data is accessed.
HRESULT SafeArrayDestroy(SAFEARRAY* array);
// A new array of the same bounds holding copies (VariantCopy) of the elements. S_OK;
// E_INVALIDARG for a null argument; E_OUTOFMEMORY; with `*copy` null on failure.
HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);
// Gives the last dimension a new bound, keeping the elements whose indices lie in both
// bounds (a whole slice of the other dimensions for each index of the last one): new
// elements are VT_EMPTY, dropped ones are cleared. S_OK; E_INVALIDARG for a null argument
// or a bound whose last index would not fit a LONG; DISP_E_ARRAYISLOCKED while the data is
// accessed; E_OUTOFMEMORY, with the array unchanged.
HRESULT SafeArrayRedim(SAFEARRAY* array, SAFEARRAYBOUND* bound);
// The number of dimensions (0 for null).
UINT SafeArrayGetDim(SAFEARRAY* array);
// The lower and upper bound of dimension `dimension` (counted from 1, the first dimension
// first); for an empty dimension the upper bound is one less than the lower. S_OK;
// E_INVALIDARG for a null argument; DISP_E_BADINDEX for a dimension the array lacks.
HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dimension, LONG* bound);
HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dimension, LONG* bound);
// Writes a copy of the element at `indices` (one index per dimension, in the descriptor's
// order: `indices[0]` is the last dimension's) into `*element`, which must not own
// anything (it is overwritten, not cleared). S_OK; E_INVALIDARG for a null argument;
// DISP_E_BADINDEX outside the bounds; E_OUTOFMEMORY.
HRESULT SafeArrayGetElement(SAFEARRAY* array, LONG* indices, void* element);
// Replaces the element at `indices` by a copy of `*element` (a VARIANT). Same results,
// and the element is unchanged on failure.
HRESULT SafeArrayPutElement(SAFEARRAY* array, LONG* indices, void* element);
// The address of the element at `indices` (as SafeArrayGetElement reads them) inside the
// array's data, which the caller may read and change in place. S_OK; E_INVALIDARG;
// DISP_E_BADINDEX.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, LONG* indices, void** element);
// Locks the array and gives the address of its first element. S_OK; E_INVALIDARG for a
// null argument.
HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
// Ends one SafeArrayAccessData. S_OK; E_INVALIDARG for null; E_UNEXPECTED when the array
// is not locked.
HRESULT SafeArrayUnaccessData(SAFEARRAY* array);

// --- Dates -------------------------------------------------------------------------------

// The date of the calendar time, ignoring the milliseconds and the day of week. A day past
// the end of its month (up to 31) runs into the next month, as 30 February is 1 or
// 2 March. FALSE for a year outside 100-9999, a month outside 1-12, a day outside 1-31,
// or an hour, minute or second out of range.
BOOL SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date);
// The calendar time of the date, rounded to the nearest second, with its day of week and
// no milliseconds. FALSE for a date outside the valid range (or not a number).
BOOL VariantTimeToSystemTime(DATE date, SYSTEMTIME* time);

}  // namespace platform
