// The dispatch plumbing every script object shares: IContainedType, through which the
// script thread gives an object its owner and its type information (its operations are
// named after the type library, since the object model has members called Connect and
// Disconnect of its own), and
// ScriptObjectDispatchImpl, which implements IUnknown and IDispatch for one interface of
// the object model by handing name lookup and Invoke to that interface's type info.
//
// An object answers IDispatch and its own interface only while it is connected (it has its
// type info); before that, and after a failed Connect or a Disconnect, those queries fail
// with E_NOINTERFACE and every call with E_FAIL. The objects the script thread holds by
// value count nothing (AddRef answers 2, Release 1): they live as long as the thread, which
// closes its engine before they go. Objects a run makes later (tabs, session
// configurations) count their references (CountedScriptObject).
#pragma once

#include <atomic>

#include "platform/automation/type_info.h"

class ScriptThread;

class IContainedType {
public:
    virtual void SetOwner(ScriptThread* owner) = 0;
    // Takes the type info of the object's interface from the library; the failure of that
    // lookup, the object then staying unconnected.
    virtual platform::HRESULT ConnectTypeLib(platform::ITypeLib* library) = 0;
    // Releases the type info.
    virtual void DisconnectTypeLib() = 0;

protected:
    ~IContainedType() = default;
};

template <class I, const platform::IID& Iid>
class ScriptObjectDispatchImpl : public I, public IContainedType {
public:
    ScriptObjectDispatchImpl() = default;
    ScriptObjectDispatchImpl(const ScriptObjectDispatchImpl&) = delete;
    ScriptObjectDispatchImpl& operator=(const ScriptObjectDispatchImpl&) = delete;
    virtual ~ScriptObjectDispatchImpl() { DisconnectTypeLib(); }

    platform::HRESULT QueryInterface(platform::REFIID iid, void** object) override {
        if (object == nullptr) {
            return platform::E_POINTER;
        }
        *object = nullptr;
        const bool dispatch = iid == platform::IID_IDispatch || iid == Iid;
        if (iid != platform::IID_IUnknown && !(dispatch && typeInfo_ != nullptr)) {
            return platform::E_NOINTERFACE;
        }
        *object = static_cast<I*>(this);
        this->AddRef();
        return platform::S_OK;
    }
    platform::ULONG AddRef() override { return 2; }
    platform::ULONG Release() override { return 1; }

    platform::HRESULT GetTypeInfoCount(platform::UINT* count) override {
        if (count == nullptr) {
            return platform::E_POINTER;
        }
        *count = 1;
        return platform::S_OK;
    }
    platform::HRESULT GetTypeInfo(platform::UINT index, platform::LCID,
                                  platform::ITypeInfo** info) override {
        if (info == nullptr) {
            return platform::E_POINTER;
        }
        *info = index == 0 ? typeInfo_ : nullptr;
        if (*info == nullptr) {
            return platform::DISP_E_BADINDEX;
        }
        typeInfo_->AddRef();
        return platform::S_OK;
    }
    platform::HRESULT GetIDsOfNames(platform::REFIID, platform::OLECHAR** names,
                                    platform::UINT count, platform::LCID,
                                    platform::DISPID* ids) override {
        if (typeInfo_ == nullptr) {
            return platform::E_FAIL;
        }
        return platform::DispGetIDsOfNames(typeInfo_, names, count, ids);
    }
    platform::HRESULT Invoke(platform::DISPID member, platform::REFIID, platform::LCID,
                             platform::WORD flags, platform::DISPPARAMS* params,
                             platform::VARIANT* result, platform::EXCEPINFO* excepInfo,
                             platform::UINT* argErr) override {
        if (typeInfo_ == nullptr) {
            return platform::E_FAIL;
        }
        return platform::DispInvoke(static_cast<I*>(this), typeInfo_, member, flags, params, result,
                                    excepInfo, argErr);
    }

    void SetOwner(ScriptThread* owner) override { owner_ = owner; }
    platform::HRESULT ConnectTypeLib(platform::ITypeLib* library) override {
        DisconnectTypeLib();
        library->AddRef();
        library_ = library;
        return library->GetTypeInfoOfGuid(Iid, &typeInfo_);
    }
    void DisconnectTypeLib() override {
        if (typeInfo_ != nullptr) {
            typeInfo_->Release();
            typeInfo_ = nullptr;
        }
        if (library_ != nullptr) {
            library_->Release();
            library_ = nullptr;
        }
    }

protected:
    ScriptThread* Owner() const { return owner_; }
    // The library the object was connected with, for the objects it makes (null while
    // not connected).
    platform::ITypeLib* Library() const { return library_; }
    bool IsConnected() const { return typeInfo_ != nullptr; }

private:
    ScriptThread* owner_ = nullptr;
    platform::ITypeLib* library_ = nullptr;
    platform::ITypeInfo* typeInfo_ = nullptr;
};

// A script object made during a run (`Object`, a ScriptObjectDispatchImpl or one of the
// objects built on it): counted from 1, deleted by its last Release.
template <class Object>
class CountedScriptObjectOf : public Object {
public:
    using Object::Object;

    platform::ULONG AddRef() override { return ++count_; }
    platform::ULONG Release() override {
        const platform::ULONG count = --count_;
        if (count == 0) {
            delete this;
        }
        return count;
    }

private:
    std::atomic<platform::ULONG> count_{1};
};

template <class I, const platform::IID& Iid>
using CountedScriptObject = CountedScriptObjectOf<ScriptObjectDispatchImpl<I, Iid>>;
