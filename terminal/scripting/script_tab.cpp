// Tab objects and the tab's own Screen and Session.
#include "terminal/scripting/script_tab.h"

#include <memory>

#include "terminal/scripting/script_object_calls.h"
#include "terminal/scripting/script_thread.h"

// Gives a script an object for one tab and turns its members into requests to a session.
// MakeTabObject connects the type library, sets the owner and hands the object out; Clone and
// ConnectSftp end in it too, for the tab they open. Caption, Activate and those two run inside
// CallInTab, while Index and Close send the target session along in the request. Screen and
// Session are separate objects made with the tab, so the owner and the library are passed on to
// them.
HRESULT MakeTabObject(platform::IUnknown* session, platform::ITypeLib* library, ScriptThread* owner,
                      IDispatch** tab) {
    *tab = nullptr;
    if (library == nullptr || session == nullptr) {
        return platform::E_FAIL;
    }
    auto* object = new TabDisp(session);
    HRESULT result = object->ConnectTypeLib(library);
    if (result == platform::S_OK) {
        object->SetOwner(owner);
        result = object->QueryInterface(IID_ITab, reinterpret_cast<void**>(tab));
    }
    // Drops the count of 1 from creation. After success the caller's reference keeps the object
    // alive; after a failure this destroys it.
    object->Release();
    return result;
}

TabDisp::TabDisp(platform::IUnknown* target)
    : target_(target),
      screen_(new RedirectDisp<ScreenDisp>(target)),
      session_(new RedirectDisp<SessionDisp>(target)) {}

// Gives up only the tab's own references: a script that still holds the Screen or Session keeps it
// alive.
TabDisp::~TabDisp() {
    screen_->Release();
    session_->Release();
}

void TabDisp::SetOwner(ScriptThread* owner) {
    ScriptObjectDispatchImpl::SetOwner(owner);
    screen_->SetOwner(owner);
    session_->SetOwner(owner);
    redirect_.SetOwner(owner);
}

HRESULT TabDisp::ConnectTypeLib(platform::ITypeLib* library) {
    HRESULT result = ScriptObjectDispatchImpl::ConnectTypeLib(library);
    if (result == platform::S_OK) {
        result = screen_->ConnectTypeLib(library);
    }
    if (result == platform::S_OK) {
        result = session_->ConnectTypeLib(library);
    }
    return result;
}

void TabDisp::DisconnectTypeLib() {
    ScriptObjectDispatchImpl::DisconnectTypeLib();
    screen_->DisconnectTypeLib();
    session_->DisconnectTypeLib();
}

HRESULT TabDisp::get_Screen(IDispatch** disp) {
    *disp = nullptr;
    return screen_->QueryInterface(IID_IScreen, reinterpret_cast<void**>(disp));
}

HRESULT TabDisp::get_Session(IDispatch** disp) {
    *disp = nullptr;
    return session_->QueryInterface(IID_ISession, reinterpret_cast<void**>(disp));
}

// The session counts tabs from 0 and scripts from 1, so an answer of 0 becomes 1. The shift is
// made only after success.
HRESULT TabDisp::get_Index(LONG* index) {
    const HRESULT result = CallInteger(Owner(), kRequestTabIndex, index,
                                       std::make_unique<TermSessionRequest>(target_.Get()));
    if (result == platform::S_OK) {
        *index += 1;
    }
    return result;
}

HRESULT TabDisp::get_Caption(BSTR* caption) {
    *caption = nullptr;
    const HRESULT result = redirect_.CallInTab(
        target_.Get(), [&] { return CallText(Owner(), kRequestGetTabCaption, caption); });
    // A caption that was not delivered becomes an empty string, also when the call failed; the
    // result still tells of the failure.
    if (*caption == nullptr) {
        *caption = platform::SysAllocString(u"");
    }
    return result;
}

HRESULT TabDisp::put_Caption(BSTR value) {
    return redirect_.CallInTab(target_.Get(), [&] {
        return CallNone(Owner(), kRequestPutTabCaption, TextRequest(value));
    });
}

HRESULT TabDisp::Activate() {
    return redirect_.CallInTab(target_.Get(),
                               [&] { return CallNone(Owner(), kRequestTabActivate); });
}

HRESULT TabDisp::Clone(IDispatch** tab) {
    return NewTabInTab(kRequestTabClone, tab);
}

HRESULT TabDisp::ConnectSftp(IDispatch** tab) {
    return NewTabInTab(kRequestTabConnectSftp, tab);
}

// The request runs in the tab, but the new object is built after CallInTab has returned. It gets
// the same library and owner as this one.
HRESULT TabDisp::NewTabInTab(int code, IDispatch** tab) {
    *tab = nullptr;
    ScriptSessionPointer made;
    const HRESULT result =
        redirect_.CallInTab(target_.Get(), [&] { return CallSession(Owner(), code, made); });
    if (result != platform::S_OK) {
        return result;
    }
    return MakeTabObject(made.Get(), Library(), Owner(), tab);
}

HRESULT TabDisp::Close() {
    return CallNone(Owner(), kRequestTabClose, std::make_unique<TermSessionRequest>(target_.Get()));
}
