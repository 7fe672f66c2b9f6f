// Host-object proxies: the handler's traps, the functions that call methods, the finalizers
// that give the objects' references back, and the errors of failed calls.
#include "platform/scripting/jscript/js_host_objects.h"

#include <duktape.h>

#include <cstdio>
#include <vector>

#include "platform/scripting/jscript/js_errors.h"

namespace platform::jscript {

namespace {

constexpr const char* kObjectKey = DUK_HIDDEN_SYMBOL("object");
constexpr const char* kMemberKey = DUK_HIDDEN_SYMBOL("member");
constexpr const char* kNameKey = DUK_HIDDEN_SYMBOL("name");
constexpr const char* kHandlerKey = "hostObjectHandler";
constexpr const char* kProxiesKey = "hostObjectProxies";

// A VARIANT freed when it goes, also when a script error unwinds past it.
class OwnedVariant {
public:
    OwnedVariant() { VariantInit(&value_); }
    ~OwnedVariant() { VariantClear(&value_); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
    OwnedVariant(OwnedVariant&& other) noexcept : value_(other.value_) {
        VariantInit(&other.value_);
    }
    VARIANT* Get() { return &value_; }

private:
    VARIANT value_;
};

// An exception record freed when it goes.
class OwnedException {
public:
    OwnedException() = default;
    ~OwnedException() { ClearExcepInfo(&record_); }
    OwnedException(const OwnedException&) = delete;
    OwnedException& operator=(const OwnedException&) = delete;
    EXCEPINFO* Get() { return &record_; }

private:
    EXCEPINFO record_{};
};

IDispatch* HiddenObject(duk_context* ctx, duk_idx_t index) {
    duk_get_prop_string(ctx, index, kObjectKey);
    auto* object = static_cast<IDispatch*>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    return object;
}

// Stores a reference to the object in the value at the index, given back by its finalizer.
duk_ret_t ReleaseHiddenObject(duk_context* ctx) {
    if (IDispatch* object = HiddenObject(ctx, 0)) {
        duk_push_pointer(ctx, nullptr);
        duk_put_prop_string(ctx, 0, kObjectKey);
        object->Release();
    }
    return 0;
}

void HoldObject(duk_context* ctx, duk_idx_t index, IDispatch* object) {
    index = duk_normalize_index(ctx, index);
    object->AddRef();
    duk_push_pointer(ctx, object);
    duk_put_prop_string(ctx, index, kObjectKey);
    duk_push_c_function(ctx, ReleaseHiddenObject, 1);
    duk_set_finalizer(ctx, index);
}

void ThrowIfInterrupted(duk_context* ctx) {
    JsHost& host = HostOf(ctx);
    if (host.IsInterrupted()) {
        ThrowFailure(ctx, host.InterruptFailure());
    }
}

// The member's number, or false when the object does not know the name.
bool FindMember(IDispatch* object, const std::u16string& name, DISPID* id) {
    std::u16string copy = name;
    OLECHAR* names[] = {copy.data()};
    return SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, id));
}

// Invokes a member with the script's arguments at [first, first + count) (and a new value
// for a property set) and pushes what it gives; throws what it fails with.
void InvokeFromScript(duk_context* ctx, IDispatch* object, DISPID id, WORD flags, duk_idx_t first,
                      duk_idx_t count, duk_idx_t putValue, const std::u16string& name) {
    ThrowIfInterrupted(ctx);
    std::vector<OwnedVariant> args(static_cast<std::size_t>(count) + (putValue >= 0 ? 1 : 0));
    std::vector<VARIANT> passed;
    std::size_t slot = 0;
    if (putValue >= 0) {
        if (!GetVariant(ctx, putValue, args[slot].Get())) {
            ThrowFailure(ctx, FailureOfCall(DISP_E_TYPEMISMATCH, *OwnedException().Get(), name,
                                            kRuntimeErrorSource));
        }
        passed.push_back(*args[slot++].Get());
    }
    for (duk_idx_t i = count - 1; i >= 0; --i) {  // the platform's order: last first
        if (!GetVariant(ctx, first + i, args[slot].Get())) {
            ThrowFailure(ctx, FailureOfCall(DISP_E_TYPEMISMATCH, *OwnedException().Get(), name,
                                            kRuntimeErrorSource));
        }
        passed.push_back(*args[slot++].Get());
    }
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{passed.data(), putValue >= 0 ? &named : nullptr,
                      static_cast<UINT>(passed.size()), putValue >= 0 ? 1u : 0u};
    OwnedVariant result;
    OwnedException exception;
    UINT argErr = 0;
    const HRESULT invoked = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                           result.Get(), exception.Get(), &argErr);
    if (FAILED(invoked)) {
        ThrowIfInterrupted(ctx);  // a call cut short by the interrupt reports the interrupt
        ThrowFailure(ctx, FailureOfCall(invoked, *exception.Get(), name, kRuntimeErrorSource));
    }
    PushVariant(ctx, *result.Get());
}

// A method read as a value: a function that calls it.
duk_ret_t CallMethod(duk_context* ctx) {
    const duk_idx_t count = duk_get_top(ctx);
    duk_push_current_function(ctx);
    IDispatch* object = HiddenObject(ctx, -1);
    duk_get_prop_string(ctx, -1, kMemberKey);
    const auto id = static_cast<DISPID>(duk_get_int(ctx, -1));
    duk_get_prop_string(ctx, -2, kNameKey);
    const std::u16string name = GetText(ctx, -1);
    duk_pop_3(ctx);
    if (object == nullptr) {
        ThrowFailure(ctx, UnknownMember(name, kRuntimeErrorSource));
    }
    InvokeFromScript(ctx, object, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 0, count, -1, name);
    return 1;
}

void PushMethod(duk_context* ctx, IDispatch* object, DISPID id, const std::u16string& name) {
    duk_push_c_function(ctx, CallMethod, DUK_VARARGS);
    HoldObject(ctx, -1, object);
    duk_push_int(ctx, id);
    duk_put_prop_string(ctx, -2, kMemberKey);
    PushText(ctx, name);
    duk_put_prop_string(ctx, -2, kNameKey);
}

// get(target, key): a property's value, or a method as a function; undefined for a name
// the object does not know.
duk_ret_t GetTrap(duk_context* ctx) {
    IDispatch* object = HiddenObject(ctx, 0);
    DISPID id = 0;
    if (object == nullptr || !duk_is_string(ctx, 1) || duk_is_symbol(ctx, 1)) {
        duk_push_undefined(ctx);
        return 1;
    }
    const std::u16string name = GetText(ctx, 1);
    if (!FindMember(object, name, &id)) {
        duk_push_undefined(ctx);
        return 1;
    }
    ThrowIfInterrupted(ctx);
    OwnedVariant result;
    OwnedException exception;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    const HRESULT read = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                        &none, result.Get(), exception.Get(), nullptr);
    if (SUCCEEDED(read)) {
        PushVariant(ctx, *result.Get());
        return 1;
    }
    if (read == DISP_E_MEMBERNOTFOUND || read == DISP_E_BADPARAMCOUNT ||
        read == DISP_E_PARAMNOTOPTIONAL) {
        PushMethod(ctx, object, id, name);
        return 1;
    }
    ThrowIfInterrupted(ctx);
    ThrowFailure(ctx, FailureOfCall(read, *exception.Get(), name, kRuntimeErrorSource));
}

// set(target, key, value): sets the property.
duk_ret_t SetTrap(duk_context* ctx) {
    IDispatch* object = HiddenObject(ctx, 0);
    const std::u16string name = duk_is_string(ctx, 1) ? GetText(ctx, 1) : std::u16string();
    DISPID id = 0;
    if (object == nullptr || duk_is_symbol(ctx, 1) || !FindMember(object, name, &id)) {
        ThrowFailure(ctx, UnknownMember(name, kRuntimeErrorSource));
    }
    InvokeFromScript(ctx, object, id, DISPATCH_PROPERTYPUT, 0, 0, 2, name);
    duk_push_true(ctx);
    return 1;
}

// apply(target, this, arguments): calls the default member.
duk_ret_t ApplyTrap(duk_context* ctx) {
    IDispatch* object = HiddenObject(ctx, 0);
    if (object == nullptr) {
        ThrowFailure(ctx, UnknownMember(u"", kRuntimeErrorSource));
    }
    const duk_idx_t count = static_cast<duk_idx_t>(duk_get_length(ctx, 2));
    for (duk_idx_t i = 0; i < count; ++i) {
        duk_get_prop_index(ctx, 2, static_cast<duk_uarridx_t>(i));
    }
    InvokeFromScript(ctx, object, DISPID_VALUE, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 3, count,
                     -1, u"");
    return 1;
}

// has(target, key): whether the object knows the name.
duk_ret_t HasTrap(duk_context* ctx) {
    IDispatch* object = HiddenObject(ctx, 0);
    DISPID id = 0;
    duk_push_boolean(ctx, object != nullptr && duk_is_string(ctx, 1) && !duk_is_symbol(ctx, 1) &&
                              FindMember(object, GetText(ctx, 1), &id));
    return 1;
}

// The function behind every proxy: never run, since the apply trap takes every call.
duk_ret_t ProxyTarget(duk_context*) {
    return 0;
}

// The key of an object in the table of proxies: its identity (its IUnknown) in hex.
std::string IdentityKey(IDispatch* object) {
    void* unknown = nullptr;
    if (SUCCEEDED(object->QueryInterface(IID_IUnknown, &unknown))) {
        static_cast<IUnknown*>(unknown)->Release();  // only the address is kept
    } else {
        unknown = object;
    }
    char key[32];
    std::snprintf(key, sizeof key, "%p", unknown);
    return key;
}

}  // namespace

JsHost& HostOf(duk_context* ctx) {
    duk_memory_functions functions{};
    duk_get_memory_functions(ctx, &functions);
    return *static_cast<JsHost*>(functions.udata);
}

void InstallHostObjects(duk_context* ctx) {
    duk_push_heap_stash(ctx);
    duk_push_object(ctx);
    const struct {
        const char* name;
        duk_c_function function;
        duk_idx_t arguments;
    } traps[] = {
        {"get", GetTrap, 3}, {"set", SetTrap, 4}, {"apply", ApplyTrap, 3}, {"has", HasTrap, 2}};
    for (const auto& trap : traps) {
        duk_push_c_function(ctx, trap.function, trap.arguments);
        duk_put_prop_string(ctx, -2, trap.name);
    }
    duk_put_prop_string(ctx, -2, kHandlerKey);
    duk_push_object(ctx);
    duk_put_prop_string(ctx, -2, kProxiesKey);
    duk_pop(ctx);
}

void PushDispatch(duk_context* ctx, IDispatch* object) {
    if (object == nullptr) {
        duk_push_null(ctx);
        return;
    }
    const std::string key = IdentityKey(object);
    duk_push_heap_stash(ctx);
    duk_get_prop_string(ctx, -1, kProxiesKey);
    if (duk_get_prop_string(ctx, -1, key.c_str())) {
        duk_replace(ctx, -3);  // [proxy proxies]
        duk_pop(ctx);
        return;
    }
    duk_pop(ctx);  // [stash proxies]
    duk_push_c_function(ctx, ProxyTarget, DUK_VARARGS);
    HoldObject(ctx, -1, object);
    duk_get_prop_string(ctx, -3, kHandlerKey);
    duk_push_proxy(ctx, 0);  // [stash proxies proxy]
    duk_dup_top(ctx);
    duk_put_prop_string(ctx, -3, key.c_str());
    duk_replace(ctx, -3);  // [proxy proxies]
    duk_pop(ctx);
}

IDispatch* DispatchOf(duk_context* ctx, int index) {
    if (!duk_is_object(ctx, index)) {
        return nullptr;
    }
    return HiddenObject(ctx, index);
}

void ThrowFailure(duk_context* ctx, const CallFailure& failure) {
    PushScriptError(ctx, failure);
    duk_throw(ctx);
    __builtin_unreachable();
}

}  // namespace platform::jscript
