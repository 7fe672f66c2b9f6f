// How a failed call of a host object reads in a script, in every language: the object's
// own exception (its scode, source and description), or for a call the object could not
// take the run-time error the languages share for it: no such member (438), a wrong count
// of arguments (450), an argument of the wrong kind (13) or too large (6).
#pragma once

#include <string>
#include <string_view>

#include "platform/automation/dispatch.h"

namespace platform {

struct CallFailure {
    SCODE scode = S_OK;
    std::u16string source;
    std::u16string description;
};

// The failure of an IDispatch call that returned `result`, with the exception record it
// filled (whose strings the caller still frees). `member` names the member in the texts of
// the shared errors; `runtimeSource` is the language's source for them.
CallFailure FailureOfCall(HRESULT result, EXCEPINFO& exception, std::u16string_view member,
                          std::u16string_view runtimeSource);

// The failure of a member that was not found by name.
CallFailure UnknownMember(std::u16string_view member, std::u16string_view runtimeSource);

}  // namespace platform
