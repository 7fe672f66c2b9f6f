// Counted objects of the platform's interfaces, so that an implementation writes only its
// own members:
// - CountedObject implements IUnknown for an interface: a new object holds one reference,
//   its maker's; the last Release deletes it (from whichever thread makes that call; only
//   the count is thread-safe); QueryInterface answers IUnknown and the identifiers listed.
// - TableDispatch implements IDispatch through a type info made from a table
//   (type_info.h), whose members are bound to the class `Bound` (the interface, or the
//   implementing class itself).
// - DynamicDispatch is IDispatch without type information, for objects that answer names
//   of their own.
#pragma once

#include <atomic>

#include "platform/automation/type_info.h"

namespace platform {

template <class I, const IID&... Iids>
class CountedObject : public I {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        if (iid == IID_IUnknown || ((iid == Iids) || ...)) {
            *object = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override {
        const ULONG count = --count_;
        if (count == 0) {
            delete this;
        }
        return count;
    }

protected:
    CountedObject() = default;
    virtual ~CountedObject() = default;

private:
    std::atomic<ULONG> count_{1};
};

template <class Bound, class I, const IID&... Iids>
class TableDispatch : public CountedObject<I, IID_IDispatch, Iids...> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) {
            return E_POINTER;
        }
        *count = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
        if (info == nullptr) {
            return E_POINTER;
        }
        *info = index == 0 ? info_ : nullptr;
        if (*info == nullptr) {
            return DISP_E_BADINDEX;
        }
        info_->AddRef();
        return S_OK;
    }
    HRESULT GetIDsOfNames(REFIID, OLECHAR** names, UINT count, LCID, DISPID* ids) override {
        return DispGetIDsOfNames(info_, names, count, ids);
    }
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excepInfo, UINT* argErr) override {
        return DispInvoke(static_cast<Bound*>(this), info_, member, flags, params, result,
                          excepInfo, argErr);
    }

protected:
    // Takes over the caller's reference to the type info.
    explicit TableDispatch(ITypeInfo* info) : info_(info) {}
    // A type info of its own, made from the table (none when the table is not sound: every
    // call then fails).
    explicit TableDispatch(const DispInterfaceDesc& table) {
        CreateTypeInfoFromTable(table, &info_);
    }
    ~TableDispatch() override {
        if (info_ != nullptr) {
            info_->Release();
        }
    }

    ITypeInfo* TypeInfo() const { return info_; }

private:
    ITypeInfo* info_ = nullptr;
};

class DynamicDispatch : public CountedObject<IDispatch, IID_IDispatch> {
public:
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) {
            return E_POINTER;
        }
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr) {
            *info = nullptr;
        }
        return DISP_E_BADINDEX;
    }
};

}  // namespace platform
