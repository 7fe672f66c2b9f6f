// Tab objects: TabDisp, what Application.GetTab, GetScriptTab, the ConnectInTab members and
// a tab's Clone and ConnectSftp hand a script for one tab of its window, and RedirectDisp,
// the tab's own Screen and Session, which run each call in the tab's session.
//
// A tab object holds its session counted, so it stays a valid object after its tab closed;
// its requests are then refused by the session that holds the script. Every member that
// works in the tab moves the script there for the call and back afterwards (ScriptRedirect
// ::CallInTab); Index and Close ask the session that holds the script, without moving.
// The tab's Screen keeps its own match index, apart from the application's Screen.
//
// All of them are counted (created with a count of 1) and live while the script holds them.
#pragma once

#include "terminal/scripting/script_application.h"
#include "terminal/scripting/script_redirect.h"

// Makes the tab object of `session`, connected to `library` and owned by `owner`, and hands
// its ITab out through `tab`. The failure of the connection (nothing handed out).
HRESULT MakeTabObject(platform::IUnknown* session, platform::ITypeLib* library, ScriptThread* owner,
                      IDispatch** tab);

// A Screen or Session whose every call runs in the target session.
template <class Base>
class RedirectDisp final : public CountedScriptObjectOf<Base> {
public:
    explicit RedirectDisp(platform::IUnknown* target) : target_(target) {}

    void SetOwner(ScriptThread* owner) override {
        Base::SetOwner(owner);
        redirect_.SetOwner(owner);
    }
    HRESULT Invoke(platform::DISPID member, platform::REFIID iid, platform::LCID locale,
                   platform::WORD flags, platform::DISPPARAMS* params, VARIANT* result,
                   platform::EXCEPINFO* excepInfo, platform::UINT* argErr) override {
        if (!this->IsConnected()) {
            return platform::E_FAIL;
        }
        return redirect_.CallInTab(target_.Get(), [&] {
            return Base::Invoke(member, iid, locale, flags, params, result, excepInfo, argErr);
        });
    }

private:
    ScriptSessionPointer target_;
    ScriptRedirect redirect_;
};

class TabDisp final : public CountedScriptObject<ITab, IID_ITab> {
public:
    explicit TabDisp(platform::IUnknown* target);
    ~TabDisp() override;

    HRESULT get_Screen(IDispatch** disp) override;
    HRESULT get_Session(IDispatch** disp) override;
    HRESULT get_Index(LONG* index) override;
    HRESULT get_Caption(BSTR* caption) override;
    HRESULT put_Caption(BSTR value) override;
    HRESULT Activate() override;
    HRESULT Clone(IDispatch** tab) override;
    HRESULT ConnectSftp(IDispatch** tab) override;
    HRESULT Close() override;

    // The owner and the library reach the tab's Screen and Session too.
    void SetOwner(ScriptThread* owner) override;
    HRESULT ConnectTypeLib(platform::ITypeLib* library) override;
    void DisconnectTypeLib() override;

private:
    // A request made in the tab that answers with another tab (Clone, ConnectSftp).
    HRESULT NewTabInTab(int code, IDispatch** tab);

    ScriptSessionPointer target_;
    RedirectDisp<ScreenDisp>* screen_;
    RedirectDisp<SessionDisp>* session_;
    ScriptRedirect redirect_;
};
