// The dispatch of a script's globals.
#include "platform/scripting/vbscript/vbs_global_dispatch.h"

#include <new>
#include <vector>

#include "platform/scripting/scope_global_dispatch.h"

namespace platform::vbscript {

namespace {

// Procedure p is DISPID p + 1, variable v is kVariableBase + v.
constexpr DISPID kVariableBase = kGlobalVariableBase;

// Gives names DISPIDs in two separate ranges and turns them back into indexes when a call comes
// in: procedure 0 is DISPID 1, variable 3 is 0x40000003. The work itself is done by scope_.
class GlobalDispatch final : public ScopeGlobalDispatch<GlobalScope> {
public:
    using ScopeGlobalDispatch::ScopeGlobalDispatch;

    HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override {
        if (const HRESULT begun = BeginLookup(names, count, ids); FAILED(begun)) {
            return begun;
        }
        const std::u16string_view name = names[0] != nullptr ? names[0] : u"";
        // Procedures are asked first, so a procedure hides a variable of the same name.
        if (auto procedure = scope_.FindProcedure(name)) {
            ids[0] = static_cast<DISPID>(*procedure) + 1;
        } else if (auto variable = scope_.FindVariable(name)) {
            ids[0] = kVariableBase + static_cast<DISPID>(*variable);
        } else {
            return DISP_E_UNKNOWNNAME;
        }
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;  // parameters have no names here
    }

    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO*, UINT*) override {
        if (FAILED(CheckGeneration())) {
            return E_UNEXPECTED;
        }
        // Stands in for missing parameters, so that the code below can read the counts without
        // testing for null again.
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        if (params == nullptr) {
            params = &none;
        }
        if (member >= kVariableBase) {
            return InvokeVariable(static_cast<std::uint32_t>(member - kVariableBase), flags,
                                  *params, result);
        }
        if (member < 1 || (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) == 0) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (params->cNamedArgs != 0) {
            return DISP_E_NONAMEDARGS;
        }
        // The arguments, first to last, by value.
        std::vector<Value> args(params->cArgs);
        // DISPPARAMS holds the arguments last to first: with three of them, args[0] comes from
        // rgvarg[2]. Each is copied, so what the procedure does to its parameter does not reach
        // the caller's VARIANT.
        for (UINT i = 0; i < params->cArgs; ++i) {
            if (FAILED(args[i].CopyFrom(Deref(params->rgvarg[params->cArgs - 1 - i])))) {
                return E_OUTOFMEMORY;
            }
        }
        Value value;
        const HRESULT called = scope_.CallProcedure(static_cast<std::uint32_t>(member - 1),
                                                    args.data(), args.size(), &value);
        // The result is cleared before it is overwritten, so the caller must pass an initialized
        // VARIANT. Release hands over the value, which the caller then has to clear.
        if (SUCCEEDED(called) && result != nullptr) {
            VariantClear(result);
            *result = value.Release();
        }
        return called;
    }

private:
    HRESULT InvokeVariable(std::uint32_t index, WORD flags, const DISPPARAMS& params,
                           VARIANT* result) {
        // A put needs exactly one argument, and it must carry the name DISPID_PROPERTYPUT. Put by
        // value and put by reference take this same path.
        if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0) {
            if (params.cArgs != 1 || params.cNamedArgs != 1 ||
                params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
                return DISP_E_PARAMNOTFOUND;
            }
            return scope_.WriteVariable(index, Deref(params.rgvarg[0])) ? S_OK : E_FAIL;
        }
        // A variable cannot be called: DISPATCH_METHOD alone fails here, while DISPATCH_METHOD
        // together with DISPATCH_PROPERTYGET reads it.
        if ((flags & DISPATCH_PROPERTYGET) == 0) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (params.cArgs != 0) {
            return DISP_E_BADPARAMCOUNT;
        }
        Value value;
        if (!scope_.ReadVariable(index, &value)) {
            return DISP_E_MEMBERNOTFOUND;
        }
        if (result != nullptr) {
            VariantClear(result);
            *result = value.Release();
        }
        return S_OK;
    }
};

}  // namespace

IDispatch* CreateGlobalDispatch(GlobalScope& scope) {
    return new (std::nothrow) GlobalDispatch(scope);
}

}  // namespace platform::vbscript
