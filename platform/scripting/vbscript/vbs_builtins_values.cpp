// Built-ins on values: arrays (Array, UBound, LBound), the tests (IsNumeric, IsEmpty,
// IsNull, IsArray, IsObject), the names and numbers of kinds (TypeName, VarType), and the
// Err object.
#include "platform/automation/type_info.h"
#include "platform/scripting/vbscript/vbs_arrays.h"
#include "platform/scripting/vbscript/vbs_builtin_support.h"
#include "platform/scripting/vbscript/vbs_class_instance.h"

namespace platform::vbscript {

namespace {

// Builds the array at its final size, then copies the arguments in order. Array(7, 8, 9) has count
// 3, so the upper bound passed is 2 and elements 0 to 2 are filled. The count is cast to LONG
// before 1 is taken away, so Array() passes -1 rather than a wrapped unsigned number, and the loop
// does not run.
HRESULT MakeList(BuiltinCall& call) {
    Value array;
    VBS_TRY(MakeArray({static_cast<LONG>(call.count) - 1}, array));
    auto* elements = static_cast<VARIANT*>(array.Get().parray->pvData);
    // The elements are written straight into the array's data as VARIANTs. Deref makes each one a
    // copy of the value, not a reference to the caller's variable.
    for (std::size_t i = 0; i < call.count; ++i) {
        if (FAILED(VariantCopy(&elements[i], &Deref(call.Arg(i))))) {
            return ScodeOfNumber(kOutOfMemory);
        }
    }
    // The result is set only once each copy has succeeded, so a failure midway hands back no
    // half-filled array.
    call.result = std::move(array);
    return S_OK;
}

// Serves both UBound and LBound, with upper choosing the end. The dimension counts from 1 and is 1
// when left out. An array variant with no SAFEARRAY behind it is answered as a type mismatch, like
// a value that is no array.
HRESULT Bound(BuiltinCall& call, bool upper) {
    const VARIANT& array = Deref(call.Arg(0));
    if (!IsArray(array) || array.parray == nullptr) {
        return ScodeOfNumber(kTypeMismatch);
    }
    LONG dimension = 1;
    if (call.Has(1)) {
        VBS_TRY(ToLong(Deref(call.Arg(1)), &dimension));
    }
    LONG bound = 0;
    // The test for less than 1 must come before the cast to UINT, which would turn -1 into
    // 4294967295. A dimension past the last, such as 3 for a two-dimensional array, makes the
    // SafeArray call fail and gives the same subscript error.
    if (dimension < 1 ||
        FAILED(upper ? SafeArrayGetUBound(array.parray, static_cast<UINT>(dimension), &bound)
                     : SafeArrayGetLBound(array.parray, static_cast<UINT>(dimension), &bound))) {
        return ScodeOfNumber(kSubscriptOutOfRange);
    }
    call.result = Value::Long(bound);
    return S_OK;
}

HRESULT UBound(BuiltinCall& call) {
    return Bound(call, true);
}

HRESULT LBound(BuiltinCall& call) {
    return Bound(call, false);
}

HRESULT Test(BuiltinCall& call, bool passed) {
    call.result = Value::Boolean(passed);
    return S_OK;
}

HRESULT IsNumericTest(BuiltinCall& call) {
    return Test(call, IsNumeric(call.Arg(0)));
}

HRESULT IsEmptyTest(BuiltinCall& call) {
    return Test(call, Deref(call.Arg(0)).vt == VT_EMPTY);
}

HRESULT IsNullTest(BuiltinCall& call) {
    return Test(call, Deref(call.Arg(0)).vt == VT_NULL);
}

HRESULT IsArrayTest(BuiltinCall& call) {
    return Test(call, IsArray(Deref(call.Arg(0))));
}

HRESULT IsObjectTest(BuiltinCall& call) {
    return Test(call, IsObject(Deref(call.Arg(0))));
}

// The name an object gives itself through its type info, or "Object".
std::u16string ObjectName(IUnknown* object) {
    // From adds no reference, so nothing is released on this path. The class's declaration may be
    // read only while the instance is current. One left from a dropped program goes on below,
    // where its GetTypeInfo fails and the name stays "Object".
    if (const ClassInstance* instance = ClassInstance::From(object);
        instance != nullptr && instance->IsCurrent()) {
        return instance->Class().name;  // an instance of a script's class: the class's name
    }
    void* found = nullptr;
    if (FAILED(object->QueryInterface(IID_IDispatch, &found))) {
        return u"Unknown";
    }
    auto* dispatch = static_cast<IDispatch*>(found);
    std::u16string name = u"Object";
    ITypeInfo* info = nullptr;
    if (SUCCEEDED(dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, &info)) && info != nullptr) {
        BSTR documented = nullptr;
        // The caller owns the string GetDocumentation returns, so it is freed whether or not it
        // was used. SysStringLen and SysFreeString both accept null.
        if (SUCCEEDED(
                info->GetDocumentation(MEMBERID_NIL, &documented, nullptr, nullptr, nullptr)) &&
            SysStringLen(documented) > 0) {
            name = TextOf(documented);
        }
        SysFreeString(documented);
        info->Release();
    }
    dispatch->Release();
    return name;
}

HRESULT TypeName(BuiltinCall& call) {
    const VARIANT& value = Deref(call.Arg(0));
    // Arrays are taken out before the switch because their vt carries the VT_ARRAY bit beside the
    // element type and would match none of the scalar cases.
    if (IsArray(value)) {
        return ReturnText(call, u"Variant()");
    }
    switch (value.vt) {
        case VT_EMPTY:
            return ReturnText(call, u"Empty");
        case VT_NULL:
            return ReturnText(call, u"Null");
        case VT_I2:
            return ReturnText(call, u"Integer");
        case VT_I4:
            return ReturnText(call, u"Long");
        case VT_R8:
            return ReturnText(call, u"Double");
        case VT_DATE:
            return ReturnText(call, u"Date");
        case VT_BSTR:
            return ReturnText(call, u"String");
        case VT_BOOL:
            return ReturnText(call, u"Boolean");
        case VT_ERROR:
            return ReturnText(call, u"Error");
        case VT_DISPATCH:
        case VT_UNKNOWN:
            return ReturnText(call,
                              value.punkVal == nullptr ? u"Nothing" : ObjectName(value.punkVal));
        default:
            return ReturnText(call, u"Unknown");
    }
}

// The answer is the VARTYPE number itself: 8 for a string (VT_BSTR), and 8192 + 12 = 8204 for an
// array of variants (VT_ARRAY with VT_VARIANT).
HRESULT VarType(BuiltinCall& call) {
    const VARIANT& value = Deref(call.Arg(0));
    call.result = Value::Short(static_cast<SHORT>(value.vt));
    return S_OK;
}

// Hands out the object kept in the script's state instead of making one, so successive uses of Err
// reach the same object.
HRESULT ErrObjectOf(BuiltinCall& call) {
    call.result = Value::Object(call.state.errObject);
    return S_OK;
}

// The two numbers bound the argument count. The handlers read Arg(0) unchecked, so a minimum of 1
// is what protects them; Bound alone takes an optional second argument and asks Has(1) first.
constexpr Builtin kValueBuiltins[] = {
    {u"Array", 0, 255, MakeList, true},    {u"UBound", 1, 2, UBound, true},
    {u"LBound", 1, 2, LBound, true},       {u"IsNumeric", 1, 1, IsNumericTest},
    {u"IsEmpty", 1, 1, IsEmptyTest, true}, {u"IsNull", 1, 1, IsNullTest, true},
    {u"IsArray", 1, 1, IsArrayTest, true}, {u"IsObject", 1, 1, IsObjectTest, true},
    {u"TypeName", 1, 1, TypeName, true},   {u"VarType", 1, 1, VarType, true},
    {u"Err", 0, 0, ErrObjectOf},
};

}  // namespace

std::span<const Builtin> ValueBuiltins() {
    return kValueBuiltins;
}

}  // namespace platform::vbscript
