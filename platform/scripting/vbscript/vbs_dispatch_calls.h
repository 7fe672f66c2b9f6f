// Calls of host objects through IDispatch: members found by name, arguments handed over
// in the platform's order, and a failing call turned into the error the script sees (the
// object's exception with its number, source and description, or the language's error for
// a call the object could not take: no such member, wrong number of arguments, ...).
#pragma once

#include <string>
#include <string_view>

#include "platform/scripting/call_failure.h"
#include "platform/scripting/vbscript/vbs_value.h"

namespace platform::vbscript {

// The member's number; false with the failure (Object doesn't support this property or
// method: 'name') when the object does not know it.
bool FindMember(IDispatch* object, std::u16string_view name, DISPID* id, CallFailure* failure);

// Invokes a member with the arguments (first to last; a VT_ERROR of DISP_E_PARAMNOTFOUND
// is one left out) and, for a property set, its new value. The arguments are left as they
// were; the result, when asked for, replaces `*result`. `name` names the member in errors.
bool InvokeObject(IDispatch* object, DISPID id, WORD flags, Value* args, std::size_t count,
                  Value* putValue, Value* result, std::u16string_view name, CallFailure* failure);

}  // namespace platform::vbscript
