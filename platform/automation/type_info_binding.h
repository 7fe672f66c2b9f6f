// Binders that write the rows of a type-info table (type_info.h) from the C++ member
// functions that implement them, the way a compiled type library describes the slots of an
// interface:
//
//     DispMethod<&IScreen::WaitForString>(0xE, u"WaitForString", u"str", Optional(u"sec", 0))
//     DispPropertyGet<&IScreen::get_Rows>(0x4, u"Rows")
//     DispPropertyPut<&IScreen::put_Synchronous>(0x5, u"Synchronous")
//
// A member function returns an HRESULT and takes its inputs by value, each of one of these
// kinds: LONG (VT_I4), VARIANT_BOOL (VT_BOOL), double (VT_R8), BSTR (VT_BSTR, the caller's
// string, valid during the call), IDispatch* (VT_DISPATCH, the caller's reference) and
// VARIANT (VT_VARIANT, the caller's value, not to be freed). A last parameter that is a
// pointer to one of these kinds (IDispatch** for an object) is the value the member gives
// (the platform's [out, retval]); the member hands over what it writes there. Each input
// is named once, in order, by a name or an Optional(name, default); the count is checked
// when the table compiles.
#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/automation/type_info.h"

namespace platform {

// A parameter's name, and its default when it may be left out.
struct DispParam {
    // A plain name converts implicitly, so that a table lists names as they are.
    DispParam(const char16_t* name) : name(name) {}
    DispParam(std::u16string_view name, bool optional) : name(name), optional(optional) {}
    DispParam(std::u16string_view name, LONG number) : name(name), optional(true) {
        defaultKind = DispParamDesc::Default::kNumber;
        defaultNumber = number;
    }
    DispParam(std::u16string_view name, const char16_t* text) : name(name), optional(true) {
        defaultKind = DispParamDesc::Default::kText;
        defaultText = text;
    }

    std::u16string_view name;
    bool optional = false;
    DispParamDesc::Default defaultKind = DispParamDesc::Default::kNone;
    LONG defaultNumber = 0;
    std::u16string_view defaultText;
};

// An optional parameter without a default: an object parameter left out is null, a variant
// one is VT_ERROR DISP_E_PARAMNOTFOUND.
inline DispParam Optional(std::u16string_view name) {
    return DispParam(name, true);
}
// An optional parameter with its default.
inline DispParam Optional(std::u16string_view name, LONG number) {
    return DispParam(name, number);
}
inline DispParam Optional(std::u16string_view name, const char16_t* text) {
    return DispParam(name, text);
}

namespace dispatch_binding {

// How an input kind is read from its converted argument.
template <class T>
struct Input;
template <>
struct Input<LONG> {
    static constexpr VARTYPE kType = VT_I4;
    static LONG Get(const VARIANT& value) { return value.lVal; }
};
template <>
struct Input<VARIANT_BOOL> {
    static constexpr VARTYPE kType = VT_BOOL;
    static VARIANT_BOOL Get(const VARIANT& value) { return value.boolVal; }
};
template <>
struct Input<double> {
    static constexpr VARTYPE kType = VT_R8;
    static double Get(const VARIANT& value) { return value.dblVal; }
};
template <>
struct Input<BSTR> {
    static constexpr VARTYPE kType = VT_BSTR;
    static BSTR Get(const VARIANT& value) { return value.bstrVal; }
};
template <>
struct Input<IDispatch*> {
    static constexpr VARTYPE kType = VT_DISPATCH;
    static IDispatch* Get(const VARIANT& value) { return value.pdispVal; }
};
template <>
struct Input<VARIANT> {
    static constexpr VARTYPE kType = VT_VARIANT;
    static VARIANT Get(const VARIANT& value) { return value; }
};

// How a member's value is received and stored in the result variant.
template <class T>
struct Output {
    static constexpr bool kIsOutput = false;
};
template <class T, VARTYPE Type, T VARIANT::*Field>
struct ScalarOutput {
    static constexpr bool kIsOutput = true;
    static constexpr VARTYPE kType = Type;
    struct Slot {
        T value{};
        T* Pointer() { return &value; }
        void Store(VARIANT* result) {
            result->vt = Type;
            result->*Field = value;
        }
    };
};
template <>
struct Output<LONG*> : ScalarOutput<LONG, VT_I4, &VARIANT::lVal> {};
template <>
struct Output<VARIANT_BOOL*> : ScalarOutput<VARIANT_BOOL, VT_BOOL, &VARIANT::boolVal> {};
template <>
struct Output<double*> : ScalarOutput<double, VT_R8, &VARIANT::dblVal> {};
template <>
struct Output<BSTR*> : ScalarOutput<BSTR, VT_BSTR, &VARIANT::bstrVal> {};
template <>
struct Output<IDispatch**> : ScalarOutput<IDispatch*, VT_DISPATCH, &VARIANT::pdispVal> {};
template <>
struct Output<VARIANT*> {
    static constexpr bool kIsOutput = true;
    static constexpr VARTYPE kType = VT_VARIANT;
    struct Slot {
        VARIANT value{};
        Slot() { VariantInit(&value); }
        VARIANT* Pointer() { return &value; }
        void Store(VARIANT* result) { *result = value; }
    };
};

template <class MemberPointer, MemberPointer Function>
struct Member;

template <class C, class... A, HRESULT (C::*M)(A...)>
struct Member<HRESULT (C::*)(A...), M> {
    using Arguments = std::tuple<A...>;
    static constexpr std::size_t kArity = sizeof...(A);

    template <std::size_t N, bool = (N > 0)>
    struct LastOf {
        using Type = void;
    };
    template <std::size_t N>
    struct LastOf<N, true> {
        using Type = std::tuple_element_t<N - 1, Arguments>;
    };
    using Last = typename LastOf<kArity>::Type;

    static constexpr bool kGivesValue = Output<Last>::kIsOutput;
    static constexpr std::size_t kInputs = kArity - (kGivesValue ? 1 : 0);
    template <std::size_t I>
    using InputAt = Input<std::tuple_element_t<I, Arguments>>;

    static HRESULT Call(void* instance, VARIANT* arguments, VARIANT* result) {
        return CallWith(static_cast<C*>(instance), arguments, result,
                        std::make_index_sequence<kInputs>{});
    }

    template <std::size_t... I>
    static HRESULT CallWith(C* self, VARIANT* arguments, VARIANT* result,
                            std::index_sequence<I...>) {
        if constexpr (kGivesValue) {
            typename Output<Last>::Slot slot;
            const HRESULT called = (self->*M)(InputAt<I>::Get(arguments[I])..., slot.Pointer());
            slot.Store(result);
            return called;
        } else {
            static_cast<void>(arguments);
            static_cast<void>(result);
            return (self->*M)(InputAt<I>::Get(arguments[I])...);
        }
    }

    template <std::size_t... I>
    static void AddParams(DispMemberDesc& desc, const DispParam* names, std::index_sequence<I...>) {
        (AddParam(desc, names[I], InputAt<I>::kType), ...);
    }

    static void AddParam(DispMemberDesc& desc, const DispParam& name, VARTYPE type) {
        DispParamDesc param;
        param.name = name.name;
        param.type = type;
        param.optional = name.optional;
        param.defaultKind = name.defaultKind;
        param.defaultNumber = name.defaultNumber;
        param.defaultText = name.defaultText;
        desc.params.push_back(std::move(param));
    }
};

template <auto M, class... Names>
DispMemberDesc Describe(MEMBERID id, INVOKEKIND kind, std::u16string_view name, Names... names) {
    using Traits = Member<decltype(M), M>;
    static_assert(sizeof...(Names) == Traits::kInputs, "name every input of the member, in order");
    DispMemberDesc desc;
    desc.id = id;
    desc.kind = kind;
    desc.name = name;
    if constexpr (Traits::kGivesValue) {
        desc.result = Output<typename Traits::Last>::kType;
    }
    if constexpr (sizeof...(Names) > 0) {
        const DispParam params[] = {DispParam(names)...};
        Traits::AddParams(desc, params, std::make_index_sequence<Traits::kInputs>{});
    }
    desc.call = &Traits::Call;
    return desc;
}

}  // namespace dispatch_binding

// A method: a call with its inputs, optionally giving a value.
template <auto M, class... Names>
DispMemberDesc DispMethod(MEMBERID id, std::u16string_view name, Names... names) {
    return dispatch_binding::Describe<M>(id, INVOKE_FUNC, name, names...);
}

// A property read (with index parameters when it has inputs); it must give a value.
template <auto M, class... Names>
DispMemberDesc DispPropertyGet(MEMBERID id, std::u16string_view name, Names... names) {
    return dispatch_binding::Describe<M>(id, INVOKE_PROPERTYGET, name, names...);
}

// A property set: one input, the new value, and no value given.
template <auto M>
DispMemberDesc DispPropertyPut(MEMBERID id, std::u16string_view name) {
    return dispatch_binding::Describe<M>(id, INVOKE_PROPERTYPUT, name, u"");
}

}  // namespace platform
