// The runtime objects scripts make by name (VBScript's CreateObject, JavaScript's
// ActiveXObject): one registry by ProgID, compared without regard to case. Each object is
// an automation object whose failures are the language's run-time errors by number, with
// their texts as error information.
#pragma once

#include <string_view>

#include "platform/automation/dispatch.h"

namespace platform {

// A new object of the ProgID with one reference for the caller: S_OK, or for a name no
// object answers to the error "ActiveX component can't create object" (429).
HRESULT CreateRuntimeObject(std::u16string_view progId, IDispatch** object);

// The scode of a run-time error by its number (0x800A0000 + number), with the description
// set as the calling thread's error information.
HRESULT RaiseRuntimeError(LONG number, std::u16string_view description);

}  // namespace platform
