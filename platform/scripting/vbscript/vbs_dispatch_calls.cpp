// Host object calls and the errors they turn into.
#include "platform/scripting/vbscript/vbs_dispatch_calls.h"

#include <vector>

#include "platform/scripting/vbscript/vbs_conversions.h"
#include "platform/scripting/vbscript/vbs_errors.h"

namespace platform::vbscript {

namespace {

void SetLanguageError(LONG number, std::u16string_view name, CallFailure* failure) {
    failure->scode = ScodeOfNumber(number);
    failure->source = kRuntimeErrorSource;
    failure->description = ErrorText(number);
    if (!name.empty()) {
        failure->description += u": '";
        failure->description += name;
        failure->description += u"'";
    }
}

void SetFailure(HRESULT result, EXCEPINFO& exception, std::u16string_view name,
                CallFailure* failure) {
    switch (result) {
        case DISP_E_EXCEPTION: {
            if (exception.pfnDeferredFillIn != nullptr) {
                exception.pfnDeferredFillIn(&exception);
            }
            failure->scode = exception.scode != 0 ? exception.scode
                                                  : ScodeOfNumber(exception.wCode);
            failure->source = std::u16string(TextOf(exception.bstrSource));
            failure->description = std::u16string(TextOf(exception.bstrDescription));
            if (failure->source.empty()) {
                failure->source = kRuntimeErrorSource;
            }
            if (failure->description.empty() &&
                (static_cast<ULONG>(failure->scode) & 0xFFFF0000u) == 0x800A0000u) {
                failure->description = ErrorText(NumberOfScode(failure->scode));
            }
            return;
        }
        case DISP_E_UNKNOWNNAME:
        case DISP_E_MEMBERNOTFOUND:
            SetLanguageError(kNoSuchMember, name, failure);
            return;
        case DISP_E_BADPARAMCOUNT:
        case DISP_E_PARAMNOTOPTIONAL:
        case DISP_E_PARAMNOTFOUND:
        case DISP_E_NONAMEDARGS:
            SetLanguageError(kWrongArgumentCount, name, failure);
            return;
        default: {
            const HRESULT language = LanguageError(result);
            const LONG number = NumberOfScode(language);
            if (language != result) {
                SetLanguageError(number, u"", failure);
            } else {
                failure->scode = result;
                failure->source = kRuntimeErrorSource;
                failure->description.clear();
            }
            return;
        }
    }
}

}  // namespace

bool FindMember(IDispatch* object, std::u16string_view name, DISPID* id, CallFailure* failure) {
    std::u16string copy(name);
    OLECHAR* names[1] = {copy.data()};
    if (SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id))) {
        return true;
    }
    SetLanguageError(kNoSuchMember, name, failure);
    return false;
}

bool InvokeObject(IDispatch* object, DISPID id, WORD flags, Value* args, std::size_t count,
                  Value* putValue, Value* result, std::u16string_view name, CallFailure* failure) {
    // The platform's order: the named new value first, then the arguments last to first.
    std::vector<VARIANT> passed;
    passed.reserve(count + 1);
    if (putValue != nullptr) {
        passed.push_back(putValue->Get());
    }
    for (std::size_t i = count; i > 0; --i) {
        passed.push_back(args[i - 1].Get());
    }
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{passed.data(), putValue != nullptr ? &named : nullptr,
                      static_cast<UINT>(passed.size()), putValue != nullptr ? 1u : 0u};
    EXCEPINFO exception{};
    UINT argErr = 0;
    Value value;
    const HRESULT invoked = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                           &value.Get(), &exception, &argErr);
    if (FAILED(invoked)) {
        SetFailure(invoked, exception, name, failure);
        ClearExcepInfo(&exception);
        return false;
    }
    if (result != nullptr) {
        *result = std::move(value);
    }
    return true;
}

}  // namespace platform::vbscript
