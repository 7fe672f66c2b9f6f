// The makers of values.
#include "platform/scripting/vbscript/vbs_value.h"

#include "platform/scripting/vbscript/vbs_limits.h"

namespace platform::vbscript {

// Builds values by starting from Empty and setting the type tag along with its matching union
// member, since Clear decides from the tag what to free. Only texts and objects acquire something,
// a BSTR or a reference.
Value Value::Short(SHORT number) {
    Value value;
    value.value_.vt = VT_I2;
    value.value_.iVal = number;
    return value;
}

Value Value::Long(LONG number) {
    Value value;
    value.value_.vt = VT_I4;
    value.value_.lVal = number;
    return value;
}

Value Value::Double(double number) {
    Value value;
    value.value_.vt = VT_R8;
    value.value_.dblVal = number;
    return value;
}

Value Value::Boolean(bool flag) {
    Value value;
    value.value_.vt = VT_BOOL;
    // VARIANT_TRUE is -1, not 1.
    value.value_.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
    return value;
}

Value Value::Date(DATE date) {
    Value value;
    value.value_.vt = VT_DATE;
    value.value_.date = date;
    return value;
}

Value Value::Null() {
    Value value;
    value.value_.vt = VT_NULL;
    return value;
}

Value Value::Text(std::u16string_view text) {
    Value value;
    if (text.size() > kMaxStringLength) {
        value.value_.vt = VT_NULL;
        return value;
    }
    // An empty text still gets a BSTR, of length 0, so null here means that memory ran out.
    BSTR characters = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (characters == nullptr) {
        value.value_.vt = VT_NULL;
        return value;
    }
    value.value_.vt = VT_BSTR;
    value.value_.bstrVal = characters;
    return value;
}

Value Value::Object(IDispatch* object) {
    Value value;
    value.value_.vt = VT_DISPATCH;
    value.value_.pdispVal = object;
    if (object != nullptr) {
        // This reference belongs to the value and is released when it is cleared; the caller keeps
        // its own.
        object->AddRef();
    }
    return value;
}

}  // namespace platform::vbscript
