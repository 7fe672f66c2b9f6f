// Dispatch by name: IDispatch, the interface through which scripts reach an object's members
// by name and number, with its argument record DISPPARAMS, its exception record EXCEPINFO
// and IEnumVARIANT, the enumerator a collection hands out for For Each loops.
//
// A caller first maps member names to numbers (DISPIDs) with GetIDsOfNames, then calls
// Invoke with the number, the kind of access (DISPATCH_METHOD, DISPATCH_PROPERTYGET,
// DISPATCH_PROPERTYPUT or DISPATCH_PROPERTYPUTREF; a call and a property read may be asked
// for together) and the arguments. Names compare without regard to case.
//
// Arguments lie in DISPPARAMS in reverse order: rgvarg[cArgs - 1] is the first. Named
// arguments come first in rgvarg, their numbers in rgdispidNamedArgs; the value a property
// is set to is the one named argument DISPID_PROPERTYPUT. An argument left out is a
// VT_ERROR of DISP_E_PARAMNOTFOUND. The caller owns the arguments; Invoke leaves them as
// they were. The result, when asked for, is written to a VARIANT the caller initialised
// and then owns.
//
// A member that fails with an error of its own makes Invoke return DISP_E_EXCEPTION with
// the error in the EXCEPINFO (scode, source, description), when the caller gave one; the
// caller frees its strings (ClearExcepInfo). The other DISP_E_ results report a call the
// object could not take; for a bad argument the argument-error index names its position
// in rgvarg.
#pragma once

#include "platform/automation/variant.h"
#include "platform/unknown.h"

namespace platform {

using DISPID = LONG;
using MEMBERID = DISPID;
using LCID = DWORD;

// Member numbers with a meaning of their own.
constexpr DISPID DISPID_VALUE = 0;         // the default member
constexpr DISPID DISPID_UNKNOWN = -1;      // a name GetIDsOfNames did not know
constexpr DISPID DISPID_PROPERTYPUT = -3;  // the named argument a property is set to
constexpr DISPID DISPID_NEWENUM = -4;      // the member that gives an IEnumVARIANT
constexpr MEMBERID MEMBERID_NIL = DISPID_UNKNOWN;

// Kinds of access, as Invoke's flags.
constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

constexpr LCID LOCALE_USER_DEFAULT = 0x400;

// Results of dispatch calls.
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_NONAMEDARGS = static_cast<HRESULT>(0x80020007u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = static_cast<HRESULT>(0x8002000Fu);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802Bu);

struct DISPPARAMS {
    VARIANT* rgvarg;
    DISPID* rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

// What a member that failed reports. The strings belong to whoever holds the record.
struct EXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void* pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO* info);
    SCODE scode;
};

// Frees the record's strings and zeroes it.
void ClearExcepInfo(EXCEPINFO* info);

inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumVARIANT = {
    0x00020404, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

class ITypeInfo;

class IDispatch : public IUnknown {
public:
    // 1 when the object describes itself with a type info, else 0.
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    // The object's type info (index 0), with a reference for the caller.
    virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** typeInfo) = 0;
    // The numbers of a member name and of its parameters' names (`names[1]` on); every
    // unknown name gets DISPID_UNKNOWN and the call DISP_E_UNKNOWNNAME. `iid` is IID_NULL.
    virtual HRESULT GetIDsOfNames(REFIID iid, OLECHAR** names, UINT count, LCID locale,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) = 0;

protected:
    ~IDispatch() = default;
};

// Walks a collection: Next copies up to `count` further elements into `elements` (which
// the caller initialised and then owns), sets `*fetched` (may be null) and returns S_OK when
// it gave them all, S_FALSE when the collection ended first.
class IEnumVARIANT : public IUnknown {
public:
    virtual HRESULT Next(ULONG count, VARIANT* elements, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumVARIANT** copy) = 0;

protected:
    ~IEnumVARIANT() = default;
};

}  // namespace platform
