// The error-information record and each thread's slot for one.
#include "platform/automation/error_info.h"

#include <atomic>
#include <new>
#include <string>

namespace platform {

namespace {

// Carries failure details from a failing member to its caller through a reference-counted record
// and a thread-local slot. CreateErrorInfo makes the record, the setters copy texts into it,
// SetErrorInfo gives the slot a reference, and GetErrorInfo moves that reference out. Setting and
// getting must therefore happen on the same thread. The text getters build a new BSTR on each
// call, which the caller frees.
BSTR NewText(const std::u16string& text) {
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

class ErrorInfoRecord final : public IErrorInfo, public ICreateErrorInfo {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        // Both bases derive from IUnknown, so IUnknown is answered through one fixed base; a
        // caller comparing identities then gets the same pointer from either interface.
        if (iid == IID_IUnknown || iid == IID_IErrorInfo) {
            *object = static_cast<IErrorInfo*>(this);
        } else if (iid == IID_ICreateErrorInfo) {
            *object = static_cast<ICreateErrorInfo*>(this);
        } else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++count_; }
    ULONG Release() override {
        // The count is kept in a local because the member is gone after the delete.
        const ULONG count = --count_;
        if (count == 0) {
            delete this;
        }
        return count;
    }

    HRESULT GetGUID(GUID* guid) override {
        if (guid == nullptr) {
            return E_INVALIDARG;
        }
        *guid = guid_;
        return S_OK;
    }
    HRESULT GetSource(BSTR* source) override { return Copy(source_, source); }
    HRESULT GetDescription(BSTR* description) override { return Copy(description_, description); }
    HRESULT GetHelpFile(BSTR* helpFile) override { return Copy(helpFile_, helpFile); }
    HRESULT GetHelpContext(DWORD* helpContext) override {
        if (helpContext == nullptr) {
            return E_INVALIDARG;
        }
        *helpContext = helpContext_;
        return S_OK;
    }

    HRESULT SetGUID(REFIID guid) override {
        guid_ = guid;
        return S_OK;
    }
    HRESULT SetSource(const OLECHAR* source) override {
        source_ = source != nullptr ? source : u"";
        return S_OK;
    }
    HRESULT SetDescription(const OLECHAR* description) override {
        description_ = description != nullptr ? description : u"";
        return S_OK;
    }
    HRESULT SetHelpFile(const OLECHAR* helpFile) override {
        helpFile_ = helpFile != nullptr ? helpFile : u"";
        return S_OK;
    }
    HRESULT SetHelpContext(DWORD helpContext) override {
        helpContext_ = helpContext;
        return S_OK;
    }

private:
    ~ErrorInfoRecord() = default;

    // An empty text still yields a non-null BSTR of length zero, so null here can only mean that
    // memory ran out.
    static HRESULT Copy(const std::u16string& text, BSTR* out) {
        if (out == nullptr) {
            return E_INVALIDARG;
        }
        *out = NewText(text);
        return *out != nullptr ? S_OK : E_OUTOFMEMORY;
    }

    std::atomic<ULONG> count_{1};
    GUID guid_ = IID_NULL;
    std::u16string source_;
    std::u16string description_;
    std::u16string helpFile_;
    DWORD helpContext_ = 0;
};

// The thread's record, released when the thread ends.
class ThreadErrorSlot {
public:
    ~ThreadErrorSlot() { Replace(nullptr); }
    // Takes over the caller's reference to the new record and drops the slot's reference to the
    // old one.
    void Replace(IErrorInfo* info) {
        if (info_ != nullptr) {
            info_->Release();
        }
        info_ = info;
    }
    IErrorInfo* Take() {
        // Emptying the slot without a Release hands its reference to the caller.
        IErrorInfo* info = info_;
        info_ = nullptr;
        return info;
    }

private:
    IErrorInfo* info_ = nullptr;
};

thread_local ThreadErrorSlot tErrorSlot;

}  // namespace

HRESULT CreateErrorInfo(ICreateErrorInfo** info) {
    if (info == nullptr) {
        return E_INVALIDARG;
    }
    auto* record = new (std::nothrow) ErrorInfoRecord;
    *info = record;
    return record != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT SetErrorInfo(ULONG reserved, IErrorInfo* info) {
    if (reserved != 0) {
        return E_INVALIDARG;
    }
    // The reference is added before Replace releases the old record: if the same record is set
    // again and the slot holds its last reference, the other order would destroy it.
    if (info != nullptr) {
        info->AddRef();
    }
    tErrorSlot.Replace(info);
    return S_OK;
}

HRESULT GetErrorInfo(ULONG reserved, IErrorInfo** info) {
    if (reserved != 0 || info == nullptr) {
        return E_INVALIDARG;
    }
    *info = tErrorSlot.Take();
    return *info != nullptr ? S_OK : S_FALSE;
}

}  // namespace platform
