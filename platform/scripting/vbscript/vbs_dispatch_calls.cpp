// Host object calls and the errors they turn into.
#include "platform/scripting/vbscript/vbs_dispatch_calls.h"

#include <vector>

#include "platform/scripting/vbscript/vbs_errors.h"

namespace platform::vbscript {

// Calls members of host objects by late binding: FindMember turns a name into the object's number
// for it, and InvokeObject calls that number with the script's arguments. Both return false with
// `failure` filled when the object refuses, and leave `failure` alone on success.
bool FindMember(IDispatch* object, std::u16string_view name, DISPID* id, CallFailure* failure) {
    // GetIDsOfNames wants writable, null-terminated names, and a string_view promises neither.
    std::u16string copy(name);
    OLECHAR* names[1] = {copy.data()};
    if (SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id))) {
        return true;
    }
    *failure = UnknownMember(name, kRuntimeErrorSource);
    return false;
}

bool InvokeObject(IDispatch* object, DISPID id, WORD flags, Value* args, std::size_t count,
                  Value* putValue, Value* result, std::u16string_view name, CallFailure* failure) {
    // The platform's order: the named new value first, then the arguments last to first.
    std::vector<VARIANT> passed;
    // The entries are plain copies of the VARIANT structures and are not cleared here, so the
    // callers' values keep owning the strings and objects. Arguments a, b with new value v go out
    // as v, b, a.
    passed.reserve(count + 1);
    if (putValue != nullptr) {
        passed.push_back(putValue->Get());
    }
    for (std::size_t i = count; i > 0; --i) {
        passed.push_back(args[i - 1].Get());
    }
    // A property set must name its new value with DISPID_PROPERTYPUT; the arguments themselves
    // stay unnamed.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{passed.data(), putValue != nullptr ? &named : nullptr,
                      static_cast<UINT>(passed.size()), putValue != nullptr ? 1u : 0u};
    EXCEPINFO exception{};
    UINT argErr = 0;
    Value value;
    const HRESULT invoked = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                           &value.Get(), &exception, &argErr);
    if (FAILED(invoked)) {
        *failure = FailureOfCall(invoked, exception, name, kRuntimeErrorSource);
        // An upper half of 0x800A marks the language's own errors, so a missing description can be
        // looked up by number. A description from the object is kept.
        if (failure->description.empty() &&
            (static_cast<ULONG>(failure->scode) & 0xFFFF0000u) == 0x800A0000u) {
            failure->description = ErrorText(NumberOfScode(failure->scode));
        }
        // Comes after FailureOfCall, which still needs the exception's content.
        ClearExcepInfo(&exception);
        return false;
    }
    if (result != nullptr) {
        *result = std::move(value);
    }
    return true;
}

}  // namespace platform::vbscript
