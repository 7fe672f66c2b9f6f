// Conversions as the language makes them: an object stands for its default value, Null is
// refused where a plain value is needed (Invalid use of Null), booleans read as True and
// False, whole numbers round halves to even. Each call returns S_OK or the scode of the
// language's error (ScodeOfNumber).
#pragma once

#include <string>

#include "platform/scripting/vbscript/vbs_value.h"

namespace platform::vbscript {

// The scode of the language's error nearest to an automation failure (type mismatch,
// overflow, out of memory, ...).
HRESULT LanguageError(HRESULT failure);

// The value with a reference followed and an object replaced by its default value
// (Nothing: Object variable not set; no default value: Object doesn't support this
// property or method).
HRESULT PlainValue(const VARIANT& value, Value& plain);

// True when the value is an object (or Nothing).
inline bool IsObject(const VARIANT& value) {
    return value.vt == VT_DISPATCH || value.vt == VT_UNKNOWN;
}

HRESULT ToBoolean(const VARIANT& value, bool* flag);
// An If, While or Until condition: as ToBoolean, but Null is False.
HRESULT ToCondition(const VARIANT& value, bool* flag);
HRESULT ToShort(const VARIANT& value, SHORT* number);
HRESULT ToLong(const VARIANT& value, LONG* number);
HRESULT ToDouble(const VARIANT& value, double* number);
HRESULT ToDate(const VARIANT& value, DATE* date);
// The text of a value as CStr gives it: Empty is "", booleans are "True" and "False".
HRESULT ToText(const VARIANT& value, std::u16string* text);
// Converts to the kind (VT_I2, VT_I4, VT_R8, VT_BOOL, VT_DATE or VT_BSTR) as a value.
HRESULT ConvertTo(const VARIANT& value, VARTYPE type, Value& converted);

// Whether the value reads as a number: a number, a boolean, Empty, or text that converts.
bool IsNumeric(const VARIANT& value);

}  // namespace platform::vbscript
