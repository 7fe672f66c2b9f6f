// Type information from tables: what a compiled type library tells about a dispatch
// interface (its identifier, its members' numbers, kinds, names, parameter kinds and
// defaults, and the kind of value each gives), written as a table in C++ and bound to the
// members' implementations, so that an object's IDispatch can hand name lookup and Invoke
// to the table (DispGetIDsOfNames, DispInvoke), as the platform does with ITypeInfo.
//
// Tables are usually written with the binders of type_info_binding.h, which read each
// parameter's kind from the C++ member function it calls.
//
// Invoke of a type info (DispInvoke) takes a call in the order a caller of IDispatch would
// be answered:
// 1. The member: the number must be in the table (DISP_E_MEMBERNOTFOUND otherwise). A call
//    asking to set a property takes the member of that number that sets it by reference
//    (DISPATCH_PROPERTYPUTREF) and otherwise the one that sets it by value; a call or a read
//    takes the method when DISPATCH_METHOD is asked for and otherwise the property read
//    when DISPATCH_PROPERTYGET is. No such member: DISP_E_MEMBERNOTFOUND.
// 2. Named arguments: setting a property takes exactly the one named DISPID_PROPERTYPUT
//    (DISP_E_PARAMNOTFOUND otherwise); no other call takes named arguments
//    (DISP_E_NONAMEDARGS).
// 3. Argument count: more arguments than parameters, or fewer than the parameters that are
//    not optional, is DISP_E_BADPARAMCOUNT. One exception, as the platform makes it: a
//    property read that takes no parameters and gives an object, asked with arguments, reads
//    the object and hands the arguments to the object's default member (DISPID_VALUE), so
//    that `Collection(1)` reaches `Collection.Item(1)`.
// 4. Arguments, first to last: an argument left out (VT_ERROR DISP_E_PARAMNOTFOUND) or not
//    given takes the parameter's default when the parameter is optional, and fails the call
//    with DISP_E_PARAMNOTOPTIONAL otherwise; a given one is converted to the parameter's
//    kind with VariantChangeType (a VT_VARIANT parameter takes the value as it is, a
//    reference followed). A failed conversion fails the call with its result
//    (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW). Both set the argument-error index to the
//    argument's position in rgvarg.
// 5. The member runs. When it fails and the caller gave an EXCEPINFO, the call returns
//    DISP_E_EXCEPTION with the member's HRESULT as scode and the source, description, help
//    file and help context of the thread's error information (error_info.h), which is
//    taken; without an EXCEPINFO
//    the member's HRESULT is returned as it is.
// 6. The value it gave goes to the caller's result, or is freed when the caller asked for
//    none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/dispatch.h"

namespace platform {

enum INVOKEKIND : int {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8,
};

// How Invoke reaches a member's implementation: `instance` is the object as given to
// DispInvoke (the interface pointer the table describes), `arguments` holds one value per
// parameter in declaration order, each of its parameter's kind with defaults filled in
// (the callee may not keep or free them), and `result` is a VT_EMPTY variant for the value
// the member gives. Returns the member's HRESULT; a value left in `result` on failure is
// freed.
using DispMemberCall = HRESULT (*)(void* instance, VARIANT* arguments, VARIANT* result);

// The kinds a parameter or a member's value may have.
// VT_I4, VT_BOOL, VT_R8, VT_BSTR, VT_DISPATCH and VT_VARIANT.
bool IsDispParamKind(VARTYPE type);

struct DispParamDesc {
    enum class Default { kNone, kNumber, kText };

    std::u16string name;
    VARTYPE type = VT_VARIANT;
    bool optional = false;
    // The value of an optional parameter left out: a number (the numeric kinds, VT_BOOL and
    // VT_VARIANT), a text (VT_BSTR and VT_VARIANT), or none (VT_DISPATCH: null; VT_VARIANT:
    // left out, VT_ERROR DISP_E_PARAMNOTFOUND).
    Default defaultKind = Default::kNone;
    LONG defaultNumber = 0;
    std::u16string defaultText;
};

struct DispMemberDesc {
    MEMBERID id = 0;
    INVOKEKIND kind = INVOKE_FUNC;
    std::u16string name;
    std::vector<DispParamDesc> params;
    VARTYPE result = VT_EMPTY;  // VT_EMPTY: the member gives no value
    DispMemberCall call = nullptr;
};

struct DispInterfaceDesc {
    IID iid{};
    std::u16string name;
    std::vector<DispMemberDesc> members;
};

inline constexpr IID IID_ITypeInfo = {0x00020401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_ITypeLib = {0x00020402, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// One interface's description. Thread-safe: a type info never changes once made.
class ITypeInfo : public IUnknown {
public:
    // The interface's identifier.
    virtual HRESULT GetGuid(GUID* guid) = 0;
    // As IDispatch::GetIDsOfNames: `names[0]` a member, the others its parameters.
    virtual HRESULT GetIDsOfNames(OLECHAR** names, UINT count, MEMBERID* ids) = 0;
    // Calls a member of `instance` as the header describes.
    virtual HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) = 0;
    // The name of a member, or of the interface for MEMBERID_NIL, as a new BSTR (the other
    // outputs may be null; they get empty values). TYPE_E_ELEMENTNOTFOUND for another number.
    virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* docString, DWORD* helpContext,
                                     BSTR* helpFile) = 0;

protected:
    ~ITypeInfo() = default;
};

// A set of interface descriptions, found by index or identifier.
class ITypeLib : public IUnknown {
public:
    virtual UINT GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    // The interface's type info with a reference for the caller; TYPE_E_ELEMENTNOTFOUND.
    virtual HRESULT GetTypeInfoOfGuid(REFIID iid, ITypeInfo** info) = 0;

protected:
    ~ITypeLib() = default;
};

// A type info for the table, with a reference for the caller. E_INVALIDARG, and null,
// when the table is not sound: a member without a name or implementation, two members of
// one number and kind, one name for two numbers, a parameter or value of a kind
// IsDispParamKind refuses, a default that does not suit its parameter's kind, an optional
// parameter before one that is not, a property read without a value, or a property set
// that does not take exactly one parameter and give nothing.
HRESULT CreateTypeInfoFromTable(const DispInterfaceDesc& table, ITypeInfo** info);

// A type library of the tables (each checked as above), with a reference for the caller.
HRESULT CreateTypeLibFromTables(const std::vector<DispInterfaceDesc>& tables, ITypeLib** library);

// What an IDispatch implementation hands its calls to.
HRESULT DispGetIDsOfNames(ITypeInfo* info, OLECHAR** names, UINT count, DISPID* ids);
HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID member, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr);

}  // namespace platform
