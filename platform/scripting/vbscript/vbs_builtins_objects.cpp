// CreateObject: a runtime object by its ProgID (runtime_objects.h); and New ClassName for
// the classes the language has built in (RegExp).
#include <string>

#include "platform/automation/counted_interfaces.h"
#include "platform/scripting/runtime_objects.h"
#include "platform/scripting/vbscript/vbs_builtin_support.h"
#include "platform/scripting/vbscript/vbs_builtins.h"
#include "platform/scripting/vbscript/vbs_global_dispatch.h"
#include "platform/text.h"

namespace platform::vbscript {
namespace {

// CreateObject(progId[, server]): the server, a remote machine, is not used.
HRESULT CreateObject(BuiltinCall& call) {
    std::u16string progId;
    VBS_TRY(TextArg(call, 0, &progId));
    IDispatch* object = nullptr;
    VBS_TRY(CreateRuntimeObject(progId, &object));
    call.result = Value::Object(object);
    object->Release();
    return S_OK;
}

// New ClassName: RegExp; any other name is "Class not defined" (506).
HRESULT New(BuiltinCall& call) {
    std::u16string name;
    VBS_TRY(TextArg(call, 0, &name));
    if (CompareNoCase(name, u"RegExp") != 0) {
        return ScodeOfNumber(kClassNotDefined);
    }
    IDispatch* object = nullptr;
    VBS_TRY(CreateRuntimeObject(u"VBScript.RegExp", &object));
    call.result = Value::Object(object);
    object->Release();
    return S_OK;
}

// A procedure as an object (GetRef): calling its default member calls the procedure with
// the arguments, through the dispatch of the scripts' globals.
class ProcedureReference final : public CountedObject<IDispatch, IID_IDispatch> {
public:
    ProcedureReference(IDispatch* globals, DISPID procedure)
        : globals_(globals), procedure_(procedure) {}

    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT count, LCID, DISPID* ids) override {
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
        }
        return DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* exception, UINT* argErr) override {
        if (member != DISPID_VALUE) {
            return DISP_E_MEMBERNOTFOUND;
        }
        return globals_->Invoke(procedure_, iid, locale, DISPATCH_METHOD, params, result, exception,
                                argErr);
    }

private:
    ~ProcedureReference() override { globals_->Release(); }

    IDispatch* const globals_;  // owned
    const DISPID procedure_;
};

// GetRef(name): the procedure of that name as an object; an invalid call for another name.
HRESULT GetRef(BuiltinCall& call) {
    std::u16string name;
    VBS_TRY(TextArg(call, 0, &name));
    IDispatch* globals = call.state.globalDispatch ? call.state.globalDispatch() : nullptr;
    if (globals == nullptr) {
        return InvalidCall();
    }
    OLECHAR* names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    // Procedures come first in the globals' numbers; a variable is no procedure.
    if (FAILED(globals->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)) ||
        id >= kGlobalVariableBase) {
        globals->Release();
        return InvalidCall();
    }
    auto* reference = new ProcedureReference(globals, id);
    call.result = Value::Object(reference);
    reference->Release();
    return S_OK;
}

// ExecuteGlobal(text), and Execute(text), which runs it at the script level too: its
// procedures and variables join the script's.
HRESULT ExecuteGlobal(BuiltinCall& call) {
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    if (!call.state.runGlobalText) {
        return InvalidCall();
    }
    return call.state.runGlobalText(text);
}

// Eval(text): the value of the expression where the script runs now; '=' in it compares.
HRESULT Eval(BuiltinCall& call) {
    std::u16string text;
    VBS_TRY(TextArg(call, 0, &text));
    if (!call.state.evaluate) {
        return InvalidCall();
    }
    return call.state.evaluate(text, call.result);
}

constexpr Builtin kObjectBuiltins[] = {
    {u"CreateObject", 1, 2, CreateObject},
    {kNewBuiltin, 1, 1, New},
    {u"GetRef", 1, 1, GetRef},
    {u"ExecuteGlobal", 1, 1, ExecuteGlobal},
    {u"Execute", 1, 1, ExecuteGlobal},
    {u"Eval", 1, 1, Eval},
};

}  // namespace

std::span<const Builtin> ObjectBuiltins() {
    return kObjectBuiltins;
}

}  // namespace platform::vbscript
