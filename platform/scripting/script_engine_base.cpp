// The shared part of the script engines: states, site, named items, interrupt and error
// reporting.
#include "platform/scripting/script_engine_base.h"

#include "platform/text.h"
#include "platform/threads.h"

namespace platform {

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// What both property calls check first: a value to read or write, and the one property.
HRESULT CheckPropertyCall(DWORD property, const VARIANT* index, const VARIANT* value) {
    // A null value is refused before the property is looked at, so both callers may dereference
    // value once this succeeds.
    if (value == nullptr) {
        return E_POINTER;
    }
    return property == SCRIPTPROP_HEAP_LIMIT && index == nullptr ? S_OK : E_INVALIDARG;
}

}  // namespace

// The heap meter exists from construction, so a host can read or set the limit before InitNew.
ScriptEngineBase::ScriptEngineBase()
    : heap_(new AllocationMeter(static_cast<std::size_t>(kDefaultScriptHeapLimitMiB) * kMiB)) {}

// Lets go of what the engine still holds if the host drops it without calling Close. The meter is
// reference-counted, so it is released rather than deleted.
ScriptEngineBase::~ScriptEngineBase() {
    ReleaseItemObjects();
    if (site_ != nullptr) {
        site_->Release();
    }
    heap_->Release();
}

// Each cast yields the pointer of that particular base, which differs under multiple inheritance.
// IUnknown is answered through IActiveScript each time, because COM compares IUnknown pointers to
// tell whether two interfaces belong to one object.
HRESULT ScriptEngineBase::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_IActiveScript) {
        *object = static_cast<IActiveScript*>(this);
    } else if (iid == IID_IActiveScriptParse) {
        *object = static_cast<IActiveScriptParse*>(this);
    } else if (iid == IID_IActiveScriptProperty) {
        *object = static_cast<IActiveScriptProperty*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG ScriptEngineBase::AddRef() {
    return ++count_;
}

ULONG ScriptEngineBase::Release() {
    // The count is kept in a local because the members are gone after delete.
    const ULONG count = --count_;
    if (count == 0) {
        delete this;
    }
    return count;
}

// True from InitNew until Close, including the uninitialized state in between, so methods that
// need more also check state_.
bool ScriptEngineBase::IsUsable() const {
    return initialized_ && state_ != SCRIPTSTATE_CLOSED;
}

// The state is stored before the site is told, so a site that asks for the state during the
// callback sees the new one.
void ScriptEngineBase::ChangeState(SCRIPTSTATE state) {
    state_ = state;
    if (site_ != nullptr) {
        site_->OnStateChange(state);
    }
}

// Works once per engine. Uninitialize leaves initialized_ set, so an engine that was reset comes
// back through SetScriptSite instead. The calling thread is recorded as the script thread that
// InterruptScriptThread checks against.
HRESULT ScriptEngineBase::InitNew() {
    if (initialized_ || state_ == SCRIPTSTATE_CLOSED) {
        return E_UNEXPECTED;
    }
    initialized_ = true;
    thread_ = GetCurrentThreadId();
    interrupted_ = false;
    state_ = SCRIPTSTATE_INITIALIZED;
    return S_OK;
}

HRESULT ScriptEngineBase::SetScriptSite(IActiveScriptSite* site) {
    if (site == nullptr) {
        return E_POINTER;
    }
    if (!IsUsable()) {
        return E_UNEXPECTED;
    }
    // The new site is referenced before the old one is released, so passing the current site again
    // cannot destroy it in between.
    site->AddRef();
    if (site_ != nullptr) {
        site_->Release();
    }
    site_ = site;
    // After a reset, a new site is what makes the engine initialized again. The site is already
    // stored, so it hears of this change.
    if (state_ == SCRIPTSTATE_UNINITIALIZED) {
        ChangeState(SCRIPTSTATE_INITIALIZED);
    }
    return S_OK;
}

// Closing is handled first because it is allowed in any state, even before InitNew. Starting needs
// a site, which RunScriptCode then uses without checking.
HRESULT ScriptEngineBase::SetScriptState(SCRIPTSTATE state) {
    if (state == SCRIPTSTATE_CLOSED) {
        return Close();
    }
    if (!IsUsable()) {
        return E_UNEXPECTED;
    }
    switch (state) {
        case SCRIPTSTATE_STARTED:
        // Both states lead to Start, which reports STARTED; a request for CONNECTED does not put
        // the engine in a separate state.
        case SCRIPTSTATE_CONNECTED:
            if (site_ == nullptr || state_ == SCRIPTSTATE_UNINITIALIZED) {
                return E_UNEXPECTED;
            }
            return Start();
        case SCRIPTSTATE_UNINITIALIZED:
            Uninitialize();
            return S_OK;
        case SCRIPTSTATE_INITIALIZED:
            if (state_ == SCRIPTSTATE_INITIALIZED) {
                return S_OK;
            }
            // Here the engine was reset and has a site again, so only the state has to change.
            if (state_ == SCRIPTSTATE_UNINITIALIZED && site_ != nullptr) {
                ChangeState(SCRIPTSTATE_INITIALIZED);
                return S_OK;
            }
            return E_NOTIMPL;  // a started engine is reset by uninitialising it
        case SCRIPTSTATE_DISCONNECTED:
            return E_NOTIMPL;
        default:
            return E_INVALIDARG;
    }
}

HRESULT ScriptEngineBase::GetScriptState(SCRIPTSTATE* state) {
    if (state == nullptr) {
        return E_POINTER;
    }
    *state = state_;
    return S_OK;
}

// On an engine that is already started this leaves the state alone and just runs code still
// waiting.
HRESULT ScriptEngineBase::Start() {
    const bool wasStarted = state_ == SCRIPTSTATE_STARTED || state_ == SCRIPTSTATE_CONNECTED;
    if (!wasStarted) {
        ChangeState(SCRIPTSTATE_STARTED);
    }
    // An error of the code run now has been reported to the site: starting succeeded.
    RunScriptCode([this](ScriptErrorReport& error) { return RunPendingCode(error); });
    return S_OK;
}

HRESULT ScriptEngineBase::GetProperty(DWORD property, VARIANT* index, VARIANT* value) {
    if (const HRESULT checked = CheckPropertyCall(property, index, value); FAILED(checked)) {
        return checked;
    }
    VariantInit(value);
    value->vt = VT_I4;
    // The limit is kept in bytes and reported in whole MiB, rounded down.
    value->lVal = static_cast<LONG>(heap_->Limit() / kMiB);
    return S_OK;
}

HRESULT ScriptEngineBase::SetProperty(DWORD property, VARIANT* index, VARIANT* value) {
    if (const HRESULT checked = CheckPropertyCall(property, index, value); FAILED(checked)) {
        return checked;
    }
    VARIANT number;
    VariantInit(&number);
    // Accepts anything that converts to a number, such as the text "64". Zero and negative values
    // are refused; a negative one would turn into a huge limit when cast to size_t.
    if (FAILED(VariantChangeType(&number, value, 0, VT_I4)) || number.lVal < 1) {
        return E_INVALIDARG;
    }
    // A value of 64 sets the limit to 64 * 1048576 = 67108864 bytes.
    heap_->SetLimit(static_cast<std::size_t>(number.lVal) * kMiB);
    return S_OK;
}

// Wraps a run of script code in the site's enter and leave calls. A failure is reported to the
// site and replaced by SCRIPT_E_REPORTED, which tells the caller not to report it again.
HRESULT ScriptEngineBase::RunScriptCode(
    const std::function<HRESULT(ScriptErrorReport& error)>& body) {
    if (state_ != SCRIPTSTATE_STARTED && state_ != SCRIPTSTATE_CONNECTED) {
        return E_UNEXPECTED;
    }
    site_->OnEnterScript();
    ScriptErrorReport error;
    HRESULT ran = S_OK;
    {
        // The block ends the metering before the site is called, so work the host does in
        // OnLeaveScript or OnScriptError falls outside this scope.
        const ScopedAllocationMeter metered(heap_);
        ran = body(error);
    }
    site_->OnLeaveScript();
    if (FAILED(ran)) {
        ReportError(error);
        return SCRIPT_E_REPORTED;
    }
    return S_OK;
}

void ScriptEngineBase::ReportError(const ScriptErrorReport& error) {
    if (site_ == nullptr) {
        return;
    }
    // The error object belongs to this method, which releases it after the callback; a site that
    // wants to keep it has to add its own reference.
    IActiveScriptError* reported = CreateScriptError(error);
    site_->OnScriptError(reported);
    reported->Release();
}

// Compiles the text at once and, if the engine is started, runs the pending code. Otherwise the
// code waits for Start. Code for a named item's own module is refused: only a null or empty item
// name is accepted.
HRESULT ScriptEngineBase::ParseScriptText(const OLECHAR* code, const OLECHAR* itemName,
                                          IUnknown* /*context*/, const OLECHAR* /*delimiter*/,
                                          DWORD_PTR sourceContextCookie, ULONG startingLine,
                                          DWORD /*flags*/, VARIANT* result,
                                          EXCEPINFO* /*excepInfo*/) {
    if (code == nullptr) {
        return E_POINTER;
    }
    if (!IsUsable() || state_ == SCRIPTSTATE_UNINITIALIZED) {
        return E_UNEXPECTED;
    }
    if (itemName != nullptr && itemName[0] != 0) {
        return E_INVALIDARG;
    }
    // Makes the result a valid Empty variant even when compilation fails or the code runs later.
    if (result != nullptr) {
        VariantInit(result);
    }
    ScriptErrorReport error;
    const ScriptText text{std::u16string_view(code), sourceContextCookie, startingLine};
    HRESULT compiled = S_OK;
    {
        const ScopedAllocationMeter metered(heap_);
        compiled = CompileText(text, error);
    }
    if (FAILED(compiled)) {
        // A syntax error is reported to the site, yet the caller still gets OLESCRIPT_E_SYNTAX.
        // Other compile failures are only returned.
        if (compiled == OLESCRIPT_E_SYNTAX) {
            ReportError(error);
        }
        return compiled;
    }
    if (state_ != SCRIPTSTATE_STARTED && state_ != SCRIPTSTATE_CONNECTED) {
        return S_OK;  // runs when the engine starts
    }
    return RunScriptCode([this](ScriptErrorReport& failure) { return RunPendingCode(failure); });
}

HRESULT ScriptEngineBase::AddNamedItem(const OLECHAR* name, DWORD flags) {
    if (!IsUsable()) {
        return E_UNEXPECTED;
    }
    if (name == nullptr || name[0] == 0) {
        return E_INVALIDARG;
    }
    // Names are compared without regard to case, so after "window" a second item "Window" is
    // refused and a lookup cannot find two candidates.
    for (const NamedItem& item : items_) {
        if (CompareNoCase(item.name, name) == 0) {
            return E_INVALIDARG;
        }
    }
    // The object stays null until NamedItemObject asks the site for it.
    items_.push_back(NamedItem{name, flags, nullptr});
    return S_OK;
}

// Asks the site for the object on first use and keeps it. The reference stays with the engine, so
// the caller must add its own to hold on to the pointer. A failed request is not remembered: the
// result is null and the next call asks again. An index out of range throws from at().
IDispatch* ScriptEngineBase::NamedItemObject(std::size_t index) {
    NamedItem& item = items_.at(index);
    if (item.object == nullptr && site_ != nullptr) {
        IUnknown* object = nullptr;
        if (SUCCEEDED(
                site_->GetItemInfo(item.name.c_str(), SCRIPTINFO_IUNKNOWN, &object, nullptr)) &&
            object != nullptr) {
            void* dispatch = nullptr;
            if (SUCCEEDED(object->QueryInterface(IID_IDispatch, &dispatch))) {
                item.object = static_cast<IDispatch*>(dispatch);
            }
            // QueryInterface added a reference for the IDispatch, so the one from GetItemInfo is
            // given back whether or not it succeeded.
            object->Release();
        }
    }
    return item.object;
}

// Drops the objects but keeps the names and flags. With the pointers null, NamedItemObject asks
// the site again.
void ScriptEngineBase::ReleaseItemObjects() {
    for (NamedItem& item : items_) {
        if (item.object != nullptr) {
            item.object->Release();
            item.object = nullptr;
        }
    }
}

HRESULT ScriptEngineBase::GetScriptDispatch(const OLECHAR* itemName, IDispatch** dispatch) {
    if (dispatch == nullptr) {
        return E_POINTER;
    }
    *dispatch = nullptr;
    if (!IsUsable() || state_ == SCRIPTSTATE_UNINITIALIZED) {
        return E_UNEXPECTED;
    }
    if (itemName != nullptr && itemName[0] != 0) {
        return E_INVALIDARG;
    }
    return GetGlobalDispatch(dispatch);
}

HRESULT ScriptEngineBase::GetCurrentScriptThreadID(SCRIPTTHREADID* thread) {
    if (thread == nullptr) {
        return E_POINTER;
    }
    // Read once, so the value tested is the value returned.
    const SCRIPTTHREADID own = thread_;
    if (own == 0) {
        return E_UNEXPECTED;  // not initialised yet
    }
    *thread = own;
    return S_OK;
}

// Records why the script is to stop and raises a flag; it does not stop the thread itself. The
// engine's own thread id and the BASE and ALL constants are accepted.
HRESULT ScriptEngineBase::InterruptScriptThread(SCRIPTTHREADID thread, const EXCEPINFO* info,
                                                DWORD /*flags*/) {
    const SCRIPTTHREADID own = thread_;
    if (own == 0) {
        return E_UNEXPECTED;
    }
    if (thread != own && thread != SCRIPTTHREADID_BASE && thread != SCRIPTTHREADID_ALL) {
        return E_INVALIDARG;
    }
    {
        // FillInterruptReport takes the same mutex, so it copies one complete report and not a mix
        // of two.
        std::lock_guard guard(interruptMutex_);
        // Starts from a blank report so that no text of an earlier interrupt remains; without info
        // the error is E_ABORT.
        interrupt_ = ScriptErrorReport{};
        interrupt_.scode = E_ABORT;
        if (info != nullptr) {
            interrupt_.scode = info->scode;
            if (info->bstrSource != nullptr) {
                interrupt_.source.assign(info->bstrSource, SysStringLen(info->bstrSource));
            }
            if (info->bstrDescription != nullptr) {
                interrupt_.description.assign(info->bstrDescription,
                                              SysStringLen(info->bstrDescription));
            }
        }
    }
    interrupted_.store(true, std::memory_order_relaxed);
    return S_OK;
}

// Writes just these three fields, so anything else the caller has already put in the report is
// kept.
void ScriptEngineBase::FillInterruptReport(ScriptErrorReport& error) const {
    std::lock_guard guard(interruptMutex_);
    error.scode = interrupt_.scode;
    error.source = interrupt_.source;
    error.description = interrupt_.description;
}

// Returns the engine to a state from which a new site can start it again. Scripts are reset before
// the item objects are released, and the site hears of the change before its reference is dropped.
void ScriptEngineBase::Uninitialize() {
    ResetScripts();
    ReleaseItemObjects();
    // Items marked persistent survive for the next site, though without their objects, which came
    // from the old one.
    std::erase_if(
        items_, [](const NamedItem& item) { return (item.flags & SCRIPTITEM_ISPERSISTENT) == 0; });
    ChangeState(SCRIPTSTATE_UNINITIALIZED);
    if (site_ != nullptr) {
        site_->Release();
        site_ = nullptr;
    }
    // An interrupt meant for the old run must not stop the next one.
    interrupted_ = false;
}

// Final, unlike Uninitialize: persistent items go too, and IsUsable stays false afterwards.
// Closing twice succeeds without telling the site again.
HRESULT ScriptEngineBase::Close() {
    if (state_ == SCRIPTSTATE_CLOSED) {
        return S_OK;
    }
    // An engine closed before InitNew has no scripts to reset.
    if (initialized_) {
        ResetScripts();
    }
    ReleaseItemObjects();
    items_.clear();
    ChangeState(SCRIPTSTATE_CLOSED);
    if (site_ != nullptr) {
        site_->Release();
        site_ = nullptr;
    }
    interrupted_ = false;
    return S_OK;
}

}  // namespace platform
