// Invoke of a type info made from a table: choosing the member, taking the arguments,
// converting them to the parameters' kinds with their defaults, calling the member and
// turning its failure into the caller's exception record (the steps are in type_info.h).
#include <vector>

#include "platform/automation/error_info.h"
#include "platform/automation/type_info_table.h"

namespace platform::type_info_internal {

namespace {

// The converted arguments of one call, freed when the call ends.
class ConvertedArguments {
public:
    explicit ConvertedArguments(std::size_t count) : values_(count) {
        // Each slot starts as a valid empty variant, so the destructor may clear all of them even
        // when a failed conversion ends the call after only some were filled.
        for (VARIANT& value : values_) {
            VariantInit(&value);
        }
    }
    ~ConvertedArguments() {
        for (VARIANT& value : values_) {
            VariantClear(&value);
        }
    }
    ConvertedArguments(const ConvertedArguments&) = delete;
    ConvertedArguments& operator=(const ConvertedArguments&) = delete;

    VARIANT* Data() { return values_.data(); }
    VARIANT& operator[](std::size_t index) { return values_[index]; }

private:
    std::vector<VARIANT> values_;
};

// Follows one level of reference only. The result refers to the caller's own storage, so it is for
// reading or copying and must not be cleared here.
const VARIANT& Dereferenced(const VARIANT& value) {
    if (value.vt == (VT_BYREF | VT_VARIANT) && value.pvarVal != nullptr) {
        return *value.pvarVal;
    }
    return value;
}

// The marker counts as left out even when it arrives behind a VT_BYREF | VT_VARIANT reference.
bool IsLeftOut(const VARIANT& value) {
    const VARIANT& actual = Dereferenced(value);
    return actual.vt == VT_ERROR && actual.scode == DISP_E_PARAMNOTFOUND;
}

// The value an optional parameter left out takes.
HRESULT DefaultOf(const DispParamDesc& param, VARIANT* value) {
    using Default = DispParamDesc::Default;
    // Holds the default in its written form, VT_I4 or VT_BSTR, before conversion. A default of 5
    // for a VT_R8 parameter starts as VT_I4 5 and leaves as 5.0.
    VARIANT given;
    VariantInit(&given);
    switch (param.defaultKind) {
        case Default::kNone:
            if (param.type == VT_DISPATCH) {
                value->vt = VT_DISPATCH;
                value->pdispVal = nullptr;
            } else {
                value->vt = VT_ERROR;
                value->scode = DISP_E_PARAMNOTFOUND;
            }
            return S_OK;
        case Default::kNumber:
            given.vt = VT_I4;
            given.lVal = param.defaultNumber;
            break;
        case Default::kText:
            given.vt = VT_BSTR;
            given.bstrVal = SysAllocStringLen(param.defaultText.data(),
                                              static_cast<UINT>(param.defaultText.size()));
            if (given.bstrVal == nullptr) {
                return E_OUTOFMEMORY;
            }
            break;
    }
    // VT_VARIANT is no kind a value can be converted to, so a variant parameter receives the
    // default in its own kind.
    const VARTYPE type = param.type == VT_VARIANT ? given.vt : param.type;
    const HRESULT converted = VariantChangeType(value, &given, 0, type);
    // The temporary is cleared whether or not the conversion worked, which frees the text
    // allocated above.
    VariantClear(&given);
    return converted;
}

HRESULT ConvertArgument(const DispParamDesc& param, const VARIANT& argument, VARIANT* value) {
    // Copied rather than borrowed, since ConvertedArguments clears each slot and would otherwise
    // free the caller's value.
    if (param.type == VT_VARIANT) {
        return VariantCopy(value, &Dereferenced(argument));
    }
    return VariantChangeType(value, &argument, 0, param.type);
}

// Fills the exception record from the member's failure and the thread's error information.
void FillException(HRESULT failure, EXCEPINFO* excepInfo) {
    *excepInfo = EXCEPINFO{};
    excepInfo->scode = failure;
    IErrorInfo* info = nullptr;
    // Compared with S_OK because S_FALSE, the answer when the thread has no error information,
    // also counts as success and leaves nothing to read. The record then carries only the scode.
    if (GetErrorInfo(0, &info) == S_OK) {
        info->GetSource(&excepInfo->bstrSource);
        info->GetDescription(&excepInfo->bstrDescription);
        info->GetHelpFile(&excepInfo->bstrHelpFile);
        info->GetHelpContext(&excepInfo->dwHelpContext);
        info->Release();
    }
}

}  // namespace

// A set flag outranks the others. With DISPATCH_METHOD | DISPATCH_PROPERTYGET (1 | 2 = 3), a
// method of that number is preferred and the property read is the fallback.
const DispMemberDesc* TableTypeInfo::Select(MEMBERID id, WORD flags) const {
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
        const DispMemberDesc* byReference =
            (flags & DISPATCH_PROPERTYPUTREF) != 0 ? Find(id, INVOKE_PROPERTYPUTREF) : nullptr;
        return byReference != nullptr ? byReference : Find(id, INVOKE_PROPERTYPUT);
    }
    const DispMemberDesc* method = (flags & DISPATCH_METHOD) != 0 ? Find(id, INVOKE_FUNC) : nullptr;
    if (method != nullptr) {
        return method;
    }
    return (flags & DISPATCH_PROPERTYGET) != 0 ? Find(id, INVOKE_PROPERTYGET) : nullptr;
}

HRESULT TableTypeInfo::Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params,
                              VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
    if (instance == nullptr) {
        return E_INVALIDARG;
    }
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (params == nullptr) {
        params = &none;
    }
    // These checks make the later indexing valid: one named argument implies at least one entry in
    // rgvarg.
    if ((params->cArgs != 0 && params->rgvarg == nullptr) || params->cNamedArgs > params->cArgs ||
        (params->cNamedArgs != 0 && params->rgdispidNamedArgs == nullptr)) {
        return E_INVALIDARG;
    }
    const DispMemberDesc* member = Select(id, flags);
    if (member == nullptr) {
        return DISP_E_MEMBERNOTFOUND;
    }
    const bool isPut = member->kind == INVOKE_PROPERTYPUT || member->kind == INVOKE_PROPERTYPUTREF;
    if (isPut) {
        if (params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
            return DISP_E_PARAMNOTFOUND;
        }
    } else if (params->cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
    }

    const std::size_t declared = member->params.size();
    const std::size_t given = params->cArgs;
    // The nested Invoke passes no arguments, so given is 0 there and it cannot enter this branch
    // again.
    if (member->kind == INVOKE_PROPERTYGET && declared == 0 && given > 0 &&
        member->result == VT_DISPATCH) {
        // Read the object, then let its default member take the arguments.
        VARIANT object;
        VariantInit(&object);
        DISPPARAMS nothing{nullptr, nullptr, 0, 0};
        const HRESULT read =
            Invoke(instance, id, DISPATCH_PROPERTYGET, &nothing, &object, excepInfo, argErr);
        if (FAILED(read)) {
            return read;
        }
        // There is no object to take the arguments, and nothing to release either.
        if (object.pdispVal == nullptr) {
            return DISP_E_MEMBERNOTFOUND;
        }
        // The caller's params go on unchanged, so an argument-error index set by the object still
        // refers to the caller's rgvarg.
        const HRESULT indexed = object.pdispVal->Invoke(
            DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT,
            flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET), params, result, excepInfo, argErr);
        // The object is released only after its default member has returned, because this variant
        // holds the reference obtained from the read.
        VariantClear(&object);
        return indexed;
    }
    // Optional parameters all come last in a checked table, so comparing counts is enough to know
    // that each required one has an argument.
    std::size_t required = 0;
    for (const DispParamDesc& param : member->params) {
        required += param.optional ? 0 : 1;
    }
    if (given > declared || given < required) {
        return DISP_E_BADPARAMCOUNT;
    }

    ConvertedArguments arguments(declared);
    for (std::size_t i = 0; i < declared; ++i) {
        const DispParamDesc& param = member->params[i];
        // Arguments lie last first; a property's new value is the only, named, one.
        const std::size_t position = given - 1 - i;
        HRESULT converted = S_OK;
        // With three arguments, i = 0 reads rgvarg[2] and i = 2 reads rgvarg[0]. Once i reaches
        // given, the unsigned position wraps round, so the i >= given test must come before any
        // use of it.
        if (i >= given || IsLeftOut(params->rgvarg[position])) {
            converted = param.optional ? DefaultOf(param, &arguments[i]) : DISP_E_PARAMNOTOPTIONAL;
        } else {
            converted = ConvertArgument(param, params->rgvarg[position], &arguments[i]);
        }
        if (FAILED(converted)) {
            // A parameter beyond the given arguments has no position in rgvarg, so the index is
            // left alone.
            if (argErr != nullptr && i < given) {
                *argErr = static_cast<UINT>(position);
            }
            return converted;
        }
    }

    // The member writes here and not into the caller's result, which therefore stays untouched
    // when the member fails.
    VARIANT value;
    VariantInit(&value);
    // A member reports through the thread's error information only what it raises itself.
    SetErrorInfo(0, nullptr);
    const HRESULT called = member->call(instance, arguments.Data(), &value);
    if (FAILED(called)) {
        VariantClear(&value);
        if (excepInfo == nullptr) {
            return called;
        }
        FillException(called, excepInfo);
        return DISP_E_EXCEPTION;
    }
    // Ownership of the value moves to the caller without a copy, so it is not cleared here
    // afterwards. The result is cleared first and must be an initialized variant on entry; it is
    // left as it was when the member gives no value.
    if (result != nullptr && member->result != VT_EMPTY) {
        VariantClear(result);
        *result = value;
    } else {
        VariantClear(&value);
    }
    // Other success codes of the member, such as S_FALSE, also come back as S_OK.
    return S_OK;
}

}  // namespace platform::type_info_internal
