// The dispatch of a script's globals.
#include "platform/scripting/jscript/js_global_dispatch.h"

#include <duktape.h>

#include <new>
#include <string>
#include <vector>

#include "platform/automation/counted_object.h"
#include "platform/scripting/jscript/js_heap.h"
#include "platform/scripting/jscript/js_host_objects.h"
#include "platform/text.h"

namespace platform::jscript {

namespace {

// Lets a host call a script's global functions and read its globals through IDispatch.
// GetIDsOfNames finds the global's own spelling and files it in names_, whose position gives the
// DISPID; Invoke turns the DISPID back into that name and looks the global up afresh, so a global
// assigned anew answers with its present value. Both refuse once the scope's generation differs
// from the one taken at construction. The scope is kept alive from constructor to destructor.
class JsGlobalDispatch final : public DynamicDispatch {
public:
    explicit JsGlobalDispatch(JsGlobalScope& scope)
        : scope_(scope), generation_(scope.Generation()) {
        scope_.KeepAlive();
    }

    HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override {
        if (names == nullptr || ids == nullptr || count == 0) {
            return E_INVALIDARG;
        }
        if (scope_.Generation() != generation_) {
            return E_UNEXPECTED;
        }
        // Gives the caller defined ids on failure, and lets DISPID_UNKNOWN in ids[0] mean "not
        // filed yet" after the search below.
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
        }
        const std::string name = FindGlobal(names[0] != nullptr ? names[0] : u"");
        if (name.empty()) {
            return DISP_E_UNKNOWNNAME;
        }
        // A name asked for again, even in another case, resolves to the same spelling and keeps
        // its first DISPID.
        for (std::size_t i = 0; i < names_.size(); ++i) {
            if (names_[i] == name) {
                ids[0] = static_cast<DISPID>(i) + 1;
            }
        }
        if (ids[0] == DISPID_UNKNOWN) {
            names_.push_back(name);
            ids[0] = static_cast<DISPID>(names_.size());
        }
        // Names past the first would be argument names, which are not supported; ids[0] is still
        // valid then.
        return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
    }

    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO*, UINT*) override {
        if (scope_.Generation() != generation_) {
            return E_UNEXPECTED;
        }
        if (member < 1 || static_cast<std::size_t>(member) > names_.size()) {
            return DISP_E_MEMBERNOTFOUND;
        }
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        if (params == nullptr) {
            params = &none;
        }
        if (params->cNamedArgs != 0) {
            return DISP_E_NONAMEDARGS;
        }
        duk_context* ctx = scope_.Context();
        const std::string& name = names_[static_cast<std::size_t>(member - 1)];
        duk_get_global_lstring(ctx, name.data(), name.size());
        const bool callable = duk_is_callable(ctx, -1);
        // With both flags set, a function is called rather than read. A plain script function
        // asked for by DISPATCH_PROPERTYGET alone has no VARIANT form and gives
        // DISP_E_TYPEMISMATCH.
        if (!callable || (flags & DISPATCH_METHOD) == 0) {
            HRESULT read = DISP_E_MEMBERNOTFOUND;
            if ((flags & DISPATCH_PROPERTYGET) != 0 && params->cArgs == 0) {
                VARIANT value;
                VariantInit(&value);
                read = GetVariant(ctx, -1, &value) ? S_OK : DISP_E_TYPEMISMATCH;
                // The plain copy hands the value's string or reference over to the result, so the
                // local one is cleared only when it was not handed over.
                if (SUCCEEDED(read) && result != nullptr) {
                    VariantClear(result);
                    *result = value;
                } else {
                    VariantClear(&value);
                }
            }
            duk_pop(ctx);
            return read;
        }
        for (UINT i = params->cArgs; i > 0; --i) {  // first argument first
            PushVariant(ctx, params->rgvarg[i - 1]);
        }
        const auto count = static_cast<duk_idx_t>(params->cArgs);
        return scope_.RunCode([&](ScriptErrorReport& error) {
            HRESULT called = S_OK;
            bool ran = false;
            {
                // The inner block ends the bound before the result is converted or the error
                // reported, since an allocation refused outside a protected call is fatal to
                // Duktape.
                const JsBoundedCall bounded(HostOf(ctx).HeapMemory());
                ran = duk_pcall(ctx, count) == DUK_EXEC_SUCCESS;
            }
            if (!ran) {
                called = scope_.ReportThrown(error);
            } else if (result != nullptr && !GetVariant(ctx, -1, result)) {
                VariantClear(result);
            }
            // duk_pcall replaces the function and its arguments with one value, the result or the
            // error, so one pop suits both outcomes.
            duk_pop(ctx);
            return called;
        });
    }

private:
    ~JsGlobalDispatch() override { scope_.LetGo(); }

    // The global's own name: the one written exactly, else one differing only in case.
    std::string FindGlobal(std::u16string_view wanted) {
        duk_context* ctx = scope_.Context();
        std::string exact = TextToDuktape(wanted);
        // The lookup pushes a value, undefined if need be, even when the name is missing; hence a
        // pop on both paths.
        if (duk_get_global_lstring(ctx, exact.data(), exact.size())) {
            duk_pop(ctx);
            return exact;
        }
        duk_pop(ctx);
        std::string found;
        duk_push_global_object(ctx);
        // Built-in globals are not enumerable, so they must be asked for explicitly.
        duk_enum(ctx, -1, DUK_ENUM_OWN_PROPERTIES_ONLY | DUK_ENUM_INCLUDE_NONENUMERABLE);
        while (found.empty() && duk_next(ctx, -1, 0)) {
            if (CompareNoCase(GetText(ctx, -1), wanted) == 0) {
                found = duk_get_string(ctx, -1);
            }
            duk_pop(ctx);
        }
        duk_pop_2(ctx);
        return found;
    }

    JsGlobalScope& scope_;
    const std::uint64_t generation_;
    std::vector<std::string> names_;  // DISPID n is names_[n - 1]
};

}  // namespace

IDispatch* CreateJsGlobalDispatch(JsGlobalScope& scope) {
    return new (std::nothrow) JsGlobalDispatch(scope);
}

}  // namespace platform::jscript
