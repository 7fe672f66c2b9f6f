// The registry of runtime objects by ProgID.
#include "platform/scripting/runtime_objects.h"

#include <string>

#include "platform/automation/error_info.h"
#include "platform/scripting/runtime_dictionary.h"
#include "platform/scripting/runtime_file_system.h"
#include "platform/scripting/runtime_regexp.h"
#include "platform/scripting/runtime_shell.h"
#include "platform/text.h"

namespace platform {
namespace {

// The source of the objects' errors.
constexpr std::u16string_view kRuntimeSource = u"Script runtime error";

// Pairs an error number with the description RaiseRuntimeError attaches to it. The view points at
// a string literal, so entries own nothing.
struct ErrorText {
    RuntimeError error;
    std::u16string_view text;
};

// Holds one entry per RuntimeError value. A value added to the enum without an entry here would
// still be raised with its number, but with an empty description.
constexpr ErrorText kErrorTexts[] = {
    {kRuntimeInvalidCall, u"Invalid procedure call or argument"},
    {kRuntimeFileNotFound, u"File not found"},
    {kRuntimeBadFileMode, u"Bad file mode"},
    {kRuntimeFileExists, u"File already exists"},
    {kRuntimeInputPastEnd, u"Input past end of file"},
    {kRuntimePermissionDenied, u"Permission denied"},
    {kRuntimePathNotFound, u"Path not found"},
    {kRuntimeCannotCreateObject, u"ActiveX component can't create object"},
    {kRuntimeKeyExists, u"This key is already associated with an element of this collection"},
    {kRuntimeRegExpSyntax, u"Syntax error in regular expression"},
    {kRuntimeElementNotFound, u"Element not found"},
};

struct RuntimeClass {
    std::u16string_view progId;
    IDispatch* (*create)();
};

// A further runtime object becomes creatable by adding its ProgID and factory here. A factory
// hands over one reference, or null, which CreateRuntimeObject reports as E_OUTOFMEMORY.
constexpr RuntimeClass kClasses[] = {
    {u"Scripting.Dictionary", &CreateRuntimeDictionary},
    {u"Scripting.FileSystemObject", &CreateRuntimeFileSystem},
    {u"WScript.Shell", &CreateRuntimeShell},
    {u"VBScript.RegExp", &CreateRuntimeRegExp},
};

}  // namespace

HRESULT CreateRuntimeObject(std::u16string_view progId, IDispatch** object) {
    *object = nullptr;
    for (const RuntimeClass& runtimeClass : kClasses) {
        if (CompareNoCase(runtimeClass.progId, progId) == 0) {
            *object = runtimeClass.create();
            return *object != nullptr ? S_OK : E_OUTOFMEMORY;
        }
    }
    return RaiseRuntimeError(kRuntimeCannotCreateObject);
}

// The length is passed explicitly, so embedded NULs survive and the view needs no terminator. The
// caller owns the BSTR.
BSTR NewRuntimeText(std::u16string_view text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

// The result is a failure code in every case, so callers can return it directly. If the error
// information cannot be created, the description is lost but the number still reaches the script.
HRESULT RaiseRuntimeError(RuntimeError error) {
    std::u16string_view description;
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.error == error) {
            description = entry.text;
        }
    }
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        // A view need not end in NUL, so a temporary string supplies the terminator; it lives
        // until the call returns.
        create->SetSource(std::u16string(kRuntimeSource).c_str());
        create->SetDescription(std::u16string(description).c_str());
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            // SetErrorInfo takes its own reference, so the local one is released right after.
            SetErrorInfo(0, info);
            info->Release();
        }
        create->Release();
    }
    // For example, 429 is 0x1AD and gives 0x800A01AD; 32811 is 0x802B and gives 0x800A802B.
    return static_cast<HRESULT>(0x800A0000u | static_cast<ULONG>(error & 0xFFFF));
}

}  // namespace platform
