// The runtime objects scripts make by name (VBScript's CreateObject, JavaScript's
// ActiveXObject): one registry by ProgID, compared without regard to case. Each object is
// an automation object whose failures are the language's run-time errors by number, with
// their texts as error information.
#pragma once

#include <string_view>

#include "platform/automation/dispatch.h"

namespace platform {

// The run-time errors the objects raise, by their numbers.
enum RuntimeError : LONG {
    kRuntimeInvalidCall = 5,
    kRuntimeFileNotFound = 53,
    kRuntimeBadFileMode = 54,
    kRuntimeFileExists = 58,
    kRuntimeInputPastEnd = 62,
    kRuntimePermissionDenied = 70,
    kRuntimePathNotFound = 76,
    kRuntimeCannotCreateObject = 429,
    kRuntimeKeyExists = 457,
    kRuntimeRegExpSyntax = 5017,
    kRuntimeElementNotFound = 32811,
};

// A new object of the ProgID with one reference for the caller: S_OK, or for a name no
// object answers to the error "ActiveX component can't create object" (429).
HRESULT CreateRuntimeObject(std::u16string_view progId, IDispatch** object);

// The scode of a run-time error (0x800A0000 + its number), with its description set as
// the calling thread's error information.
HRESULT RaiseRuntimeError(RuntimeError error);

// A new BSTR of the text.
BSTR NewRuntimeText(std::u16string_view text);

// Runs a step that returns an HRESULT; a failure is the result.
#define RUNTIME_TRY(step)             \
    do {                              \
        const HRESULT tried = (step); \
        if (FAILED(tried)) {          \
            return tried;             \
        }                             \
    } while (false)

}  // namespace platform
