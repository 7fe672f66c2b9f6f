// The language's conversions over the automation coercions.
#include "platform/scripting/vbscript/vbs_conversions.h"

#include "platform/scripting/vbscript/vbs_date_text.h"
#include "platform/scripting/vbscript/vbs_errors.h"

namespace platform::vbscript {

// Turns a VARIANT into a requested kind by the language's rules, mostly by reducing it to a plain
// value and handing that to VariantChangeType. ConvertTo is the centre: readers such as ToLong and
// ToText answer directly when the kind already fits and otherwise go through it, while PlainValue
// beneath it swaps an object for its default value. Automation failures pass through the mapping
// here, which returns codes it does not list unchanged, S_OK included, so a call's result can be
// wrapped without testing it first. The typed readers write their output only on success.
HRESULT LanguageError(HRESULT failure) {
    switch (failure) {
        case DISP_E_TYPEMISMATCH:
        case DISP_E_BADVARTYPE:
            return ScodeOfNumber(kTypeMismatch);
        case DISP_E_OVERFLOW:
            return ScodeOfNumber(kOverflow);
        case E_OUTOFMEMORY:
            return ScodeOfNumber(kOutOfMemory);
        case DISP_E_BADINDEX:
            return ScodeOfNumber(kSubscriptOutOfRange);
        case DISP_E_ARRAYISLOCKED:
            return ScodeOfNumber(kArrayFixedOrLocked);
        case E_INVALIDARG:
            return ScodeOfNumber(kInvalidProcedureCall);
        default:
            return failure;
    }
}

HRESULT PlainValue(const VARIANT& value, Value& plain) {
    const VARIANT& actual = Deref(value);
    if (!IsObject(actual)) {
        return LanguageError(plain.CopyFrom(actual));
    }
    if (actual.punkVal == nullptr) {
        return ScodeOfNumber(kObjectVariableNotSet);
    }
    // punkVal reads the pointer for VT_DISPATCH and VT_UNKNOWN alike, so one query serves both
    // kinds. It yields a reference of its own, which the Release after the call gives back.
    void* found = nullptr;
    if (FAILED(actual.punkVal->QueryInterface(IID_IDispatch, &found))) {
        return ScodeOfNumber(kNoSuchMember);
    }
    auto* object = static_cast<IDispatch*>(found);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    Value result;
    // Both flags are passed because the default member may be a property or a method.
    const HRESULT read = object->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT,
                                        DISPATCH_PROPERTYGET | DISPATCH_METHOD, &none,
                                        &result.Get(), nullptr, nullptr);
    object->Release();
    if (FAILED(read)) {
        return ScodeOfNumber(kNoSuchMember);
    }
    // The default value is followed one level only: a default value that is itself an object ends
    // in a type mismatch, so a chain of objects cannot loop here.
    if (IsObject(result.Get())) {
        return ScodeOfNumber(kTypeMismatch);
    }
    plain = std::move(result);
    return S_OK;
}

namespace {

// The value made plain and checked for Null.
HRESULT PlainNotNull(const VARIANT& value, Value& plain) {
    const HRESULT made = PlainValue(value, plain);
    if (FAILED(made)) {
        return made;
    }
    // Tested after PlainValue, so a Null that came out of an object's default value is refused as
    // well.
    return plain.Type() == VT_NULL ? ScodeOfNumber(kInvalidUseOfNull) : S_OK;
}

}  // namespace

HRESULT ConvertTo(const VARIANT& value, VARTYPE type, Value& converted) {
    const VARIANT& actual = Deref(value);
    // A value already of the kind is copied before any object or Null handling.
    if (actual.vt == type) {
        return LanguageError(converted.CopyFrom(actual));
    }
    Value plain;
    const HRESULT made = PlainNotNull(actual, plain);
    if (FAILED(made)) {
        return made;
    }
    // Reached when an object's default value already has the kind asked for, such as a text
    // default for VT_BSTR.
    if (plain.Type() == type) {
        converted = std::move(plain);
        return S_OK;
    }
    // Dates skip VariantChangeType so that their text has the fixed forms of DateText: 1.5 becomes
    // "12/31/1899 12:00:00 PM".
    if (plain.Type() == VT_DATE && type == VT_BSTR) {
        std::u16string text;
        if (!DateText(plain.Get().date, DateForm::kGeneral, &text)) {
            return ScodeOfNumber(kOverflow);
        }
        converted = Value::Text(text);
        return S_OK;
    }
    // Without the flag a boolean would turn into the text of its number, "-1" or "0", instead of
    // "True" or "False".
    const USHORT flags = type == VT_BSTR ? VARIANT_ALPHABOOL : 0;
    // The change goes into a separate value, so `converted` keeps its old content when it fails.
    Value result;
    const HRESULT changed = VariantChangeType(&result.Get(), &plain.Get(), flags, type);
    if (FAILED(changed)) {
        return LanguageError(changed);
    }
    converted = std::move(result);
    return S_OK;
}

HRESULT ToBoolean(const VARIANT& value, bool* flag) {
    const VARIANT& actual = Deref(value);
    if (actual.vt == VT_BOOL) {
        *flag = actual.boolVal != VARIANT_FALSE;
        return S_OK;
    }
    Value converted;
    const HRESULT made = ConvertTo(actual, VT_BOOL, converted);
    if (SUCCEEDED(made)) {
        *flag = converted.Get().boolVal != VARIANT_FALSE;
    }
    return made;
}

// Only a Null held directly or by reference counts as False. An object whose default value is Null
// goes on to ToBoolean and fails with Invalid use of Null.
HRESULT ToCondition(const VARIANT& value, bool* flag) {
    if (Deref(value).vt == VT_NULL) {
        *flag = false;
        return S_OK;
    }
    return ToBoolean(value, flag);
}

// The range is that of VT_I2, -32768 to 32767, so 40000 gives the language's overflow error.
HRESULT ToShort(const VARIANT& value, SHORT* number) {
    Value converted;
    const HRESULT made = ConvertTo(value, VT_I2, converted);
    if (SUCCEEDED(made)) {
        *number = converted.Get().iVal;
    }
    return made;
}

HRESULT ToLong(const VARIANT& value, LONG* number) {
    const VARIANT& actual = Deref(value);
    if (actual.vt == VT_I4) {
        *number = actual.lVal;
        return S_OK;
    }
    // Widening a short cannot fail, so it needs no trip through ConvertTo.
    if (actual.vt == VT_I2) {
        *number = actual.iVal;
        return S_OK;
    }
    Value converted;
    const HRESULT made = ConvertTo(actual, VT_I4, converted);
    if (SUCCEEDED(made)) {
        *number = converted.Get().lVal;
    }
    return made;
}

HRESULT ToDouble(const VARIANT& value, double* number) {
    const VARIANT& actual = Deref(value);
    if (actual.vt == VT_R8) {
        *number = actual.dblVal;
        return S_OK;
    }
    Value converted;
    const HRESULT made = ConvertTo(actual, VT_R8, converted);
    if (SUCCEEDED(made)) {
        *number = converted.Get().dblVal;
    }
    return made;
}

HRESULT ToDate(const VARIANT& value, DATE* date) {
    Value converted;
    const HRESULT made = ConvertTo(value, VT_DATE, converted);
    if (SUCCEEDED(made)) {
        *date = converted.Get().date;
    }
    return made;
}

HRESULT ToText(const VARIANT& value, std::u16string* text) {
    const VARIANT& actual = Deref(value);
    if (actual.vt == VT_BSTR) {
        text->assign(TextOf(actual));
        return S_OK;
    }
    Value converted;
    const HRESULT made = ConvertTo(actual, VT_BSTR, converted);
    if (SUCCEEDED(made)) {
        text->assign(TextOf(converted.Get()));
    }
    return made;
}

// Answers by kind alone except for text. Objects are not asked for their default value, and dates
// and Null are not numeric.
bool IsNumeric(const VARIANT& value) {
    const VARIANT& actual = Deref(value);
    switch (actual.vt) {
        case VT_EMPTY:
        case VT_I2:
        case VT_I4:
        case VT_R8:
        case VT_BOOL:
            return true;
        case VT_BSTR: {
            Value number;
            // Text is tried by really converting it: "1e3" passes, "12abc" does not. The converted
            // number is thrown away.
            return SUCCEEDED(VariantChangeType(&number.Get(), &actual, 0, VT_R8));
        }
        default:
            return false;
    }
}

}  // namespace platform::vbscript
