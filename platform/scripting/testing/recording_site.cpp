// The recording script site.
#include "platform/scripting/testing/recording_site.h"

#include "platform/text.h"

namespace scripting_testing {

using namespace platform;

namespace {

// Plays the host's side of a script engine in tests. AddItem stores objects under lower-cased
// names and GetItemInfo looks them up the same way, so both must go through this folding. The
// callbacks for errors, states, entering and leaving add to lists or counters that the test reads
// afterwards, and they return S_OK. The site holds a reference to each item until the item is
// replaced or the site is destroyed.
std::u16string FoldedName(const std::u16string& name) {
    std::u16string folded = name;
    for (char16_t& c : folded) {
        c = towlower(c);
    }
    return folded;
}

// Takes ownership: the BSTR is freed here and must not be used again. Null becomes an empty text,
// and SysStringLen keeps embedded nulls.
std::u16string TakeText(BSTR text) {
    std::u16string copy(text != nullptr ? text : u"", SysStringLen(text));
    SysFreeString(text);
    return copy;
}

}  // namespace

RecordingSite::~RecordingSite() {
    for (auto& [name, object] : items_) {
        object->Release();
    }
}

void RecordingSite::AddItem(const std::u16string& name, IDispatch* object) {
    // Taken before the old object is released, so that adding the same object again under its name
    // cannot drop its last reference.
    object->AddRef();
    IDispatch*& slot = items_[FoldedName(name)];
    if (slot != nullptr) {
        slot->Release();
    }
    slot = object;
}

HRESULT RecordingSite::QueryInterface(REFIID iid, void** object) {
    // Both bases derive from IUnknown, so IUnknown is answered through IActiveScriptSite to give
    // the object one identity.
    if (iid == IID_IUnknown || iid == IID_IActiveScriptSite) {
        *object = static_cast<IActiveScriptSite*>(this);
        AddRef();
        return S_OK;
    }
    if (iid == IID_IActiveScriptSiteWindow) {
        *object = static_cast<IActiveScriptSiteWindow*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT RecordingSite::GetWindow(HWND* window) {
    if (window == nullptr) {
        return E_FAIL;
    }
    *window = kSiteWindow;
    return S_OK;
}

HRESULT RecordingSite::GetLCID(LCID*) {
    return E_NOTIMPL;
}

HRESULT RecordingSite::GetItemInfo(const OLECHAR* name, DWORD returnMask, IUnknown** item,
                                   ITypeInfo** typeInfo) {
    if (typeInfo != nullptr) {
        *typeInfo = nullptr;
    }
    const auto found = items_.find(FoldedName(name != nullptr ? name : u""));
    if (found == items_.end()) {
        return TYPE_E_ELEMENTNOTFOUND;
    }
    // The item is written only when the mask asks for it; a known name gives S_OK either way.
    if ((returnMask & SCRIPTINFO_IUNKNOWN) != 0 && item != nullptr) {
        found->second->AddRef();
        *item = found->second;
    }
    return S_OK;
}

HRESULT RecordingSite::GetDocVersionString(BSTR*) {
    return E_NOTIMPL;
}

HRESULT RecordingSite::OnScriptTerminate(const VARIANT*, const EXCEPINFO*) {
    return S_OK;
}

HRESULT RecordingSite::OnStateChange(SCRIPTSTATE state) {
    states_.push_back(state);
    return S_OK;
}

HRESULT RecordingSite::OnScriptError(IActiveScriptError* error) {
    ReportedError reported;
    EXCEPINFO info{};
    if (SUCCEEDED(error->GetExceptionInfo(&info))) {
        reported.scode = info.scode;
        reported.source = TakeText(info.bstrSource);
        reported.description = TakeText(info.bstrDescription);
        // TakeText has freed both strings; without this, ClearExcepInfo would be handed dangling
        // pointers.
        info.bstrSource = info.bstrDescription = nullptr;
        ClearExcepInfo(&info);
    }
    error->GetSourcePosition(&reported.context, &reported.line, &reported.position);
    BSTR line = nullptr;
    // On failure lineText stays unset, which tells a missing line from an empty one.
    if (SUCCEEDED(error->GetSourceLineText(&line))) {
        reported.lineText = TakeText(line);
    }
    errors_.push_back(std::move(reported));
    return S_OK;
}

HRESULT RecordingSite::OnEnterScript() {
    ++entered_;
    return S_OK;
}

HRESULT RecordingSite::OnLeaveScript() {
    ++left_;
    return S_OK;
}

}  // namespace scripting_testing
