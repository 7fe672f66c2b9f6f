// The registry of runtime objects by ProgID.
#include "platform/scripting/runtime_objects.h"

#include <string>

#include "platform/automation/error_info.h"
#include "platform/scripting/runtime_dictionary.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr LONG kCannotCreateObject = 429;
// The source of the objects' errors.
constexpr std::u16string_view kRuntimeSource = u"Script runtime error";

struct RuntimeClass {
    std::u16string_view progId;
    IDispatch* (*create)();
};

constexpr RuntimeClass kClasses[] = {
    {u"Scripting.Dictionary", &CreateRuntimeDictionary},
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
    return RaiseRuntimeError(kCannotCreateObject, u"ActiveX component can't create object");
}

HRESULT RaiseRuntimeError(LONG number, std::u16string_view description) {
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        create->SetSource(std::u16string(kRuntimeSource).c_str());
        create->SetDescription(std::u16string(description).c_str());
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            SetErrorInfo(0, info);
            info->Release();
        }
        create->Release();
    }
    return static_cast<HRESULT>(0x800A0000u | static_cast<ULONG>(number & 0xFFFF));
}

}  // namespace platform
