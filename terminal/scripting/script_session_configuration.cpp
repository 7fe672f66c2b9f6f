// The session configuration object of scripts.
#include "terminal/scripting/script_session_configuration.h"

#include <memory>
#include <string>

#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "terminal/scripting/script_object_calls.h"
#include "terminal/scripting/script_session.h"
#include "terminal/scripting/script_tab.h"
#include "terminal/scripting/script_thread.h"

namespace {

// Reading this option is refused: scripts neither see nor copy the agent's forwarding.
constexpr const char16_t* kRefusedOption = u"Enable Agent Forwarding";

}  // namespace

// Builds the object in steps that may fail, with `*object` null until QueryInterface fills it. The
// owner is set only once the type library is connected, and before the script can reach the
// object.
platform::HRESULT MakeSessionConfigurationObject(ISessionConfig* config, platform::IUnknown* live,
                                                 platform::ITypeLib* library, ScriptThread* owner,
                                                 platform::IDispatch** object) {
    *object = nullptr;
    if (library == nullptr || config == nullptr) {
        return platform::E_FAIL;
    }
    auto* made = new SessionConfigurationDisp(config, live);
    platform::HRESULT result = made->ConnectTypeLib(library);
    if (result == platform::S_OK) {
        made->SetOwner(owner);
        result = made->QueryInterface(IID_ISessionConfiguration, reinterpret_cast<void**>(object));
    }
    // Gives up the creating reference on success and failure alike: after success the reference
    // from QueryInterface keeps the object alive, otherwise it ends here.
    made->Release();
    return result;
}

SessionConfigurationDisp::SessionConfigurationDisp(ISessionConfig* config, platform::IUnknown* live)
    : config_(config), live_(live) {}

// The redirect keeps its own owner pointer and calls through it, so both must be set before a
// script uses the object.
void SessionConfigurationDisp::SetOwner(ScriptThread* owner) {
    ScriptObjectDispatchImpl::SetOwner(owner);
    redirect_.SetOwner(owner);
}

platform::HRESULT SessionConfigurationDisp::Fail(
    platform::DWORD code, std::initializer_list<std::u16string_view> inserts) {
    return RaiseLocalError(Owner(), code, inserts);
}

// Compares by identity: the session must hold this very configuration object, not an equal one. A
// mismatch, or a session without the interface, clears `live_`, so the answer never turns back to
// true and later calls return at the first test.
bool SessionConfigurationDisp::IsLive() {
    if (live_.Get() == nullptr) {
        return false;
    }
    IScriptSession* session = nullptr;
    ISessionConfig* current = nullptr;
    if (live_->QueryInterface(IID_IScriptSession, reinterpret_cast<void**>(&session)) ==
        platform::S_OK) {
        session->GetScriptSessionConfig(&current);
        session->Release();
    }
    const bool live = current != nullptr && current == config_.Get();
    // GetScriptSessionConfig returned a counted pointer; it is needed only for the comparison.
    if (current != nullptr) {
        current->Release();
    }
    if (!live) {
        live_ = nullptr;
    }
    return live;
}

// Looks in the session's configuration first and turns to the global one only when the value there
// is empty. A name the session does not know is an error at once, even if a global option has it.
platform::HRESULT SessionConfigurationDisp::GetOption(platform::BSTR name,
                                                      platform::VARIANT* value) {
    platform::VariantInit(value);
    const std::u16string optionName = TextOf(name);
    // Case is ignored, so "enable agent forwarding" is refused as well.
    if (ToYUnicodeString(optionName).CompareNoCase(kRefusedOption) == 0) {
        return Fail(kScriptErrorOptionRefused);
    }
    auto* config = dynamic_cast<SessionConfig*>(config_.Get());
    YProfileData* option = config != nullptr ? config->GetOption(optionName.c_str()) : nullptr;
    if (option == nullptr) {
        return Fail(kScriptErrorOptionNotFound, {optionName});
    }
    YReportMessageParams report;
    if (!option->Get(*value, &report)) {
        return Owner()->RaiseError(*MakeScriptError(report));
    }
    if (value->vt != platform::VT_EMPTY) {
        return platform::S_OK;
    }
    // The session leaves it to the global option of that name.
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // Held until the method returns, so the lookup and the conversion of the global value happen
    // under one lock. Being declared after `global`, it is released before that pointer.
    YLock lock(global.Get());
    YProfileData* globalOption = global->GetOption(optionName.c_str());
    if (globalOption == nullptr) {
        return Fail(kScriptErrorOptionNotFound, {optionName});
    }
    if (!globalOption->Get(*value, &report)) {
        return Owner()->RaiseError(*MakeScriptError(report));
    }
    return platform::S_OK;
}

// Changes the configuration first and then, if it is live, has the session apply it. When applying
// fails the script gets the error, but the new value stays in the configuration.
platform::HRESULT SessionConfigurationDisp::SetOption(platform::BSTR name,
                                                      platform::VARIANT value) {
    const std::u16string optionName = TextOf(name);
    auto* config = dynamic_cast<SessionConfig*>(config_.Get());
    YProfileData* option = config != nullptr ? config->GetOption(optionName.c_str()) : nullptr;
    if (option == nullptr) {
        return Fail(kScriptErrorOptionNotFound, {optionName});
    }
    YReportMessageParams report;
    if (!option->Set(value, &report)) {
        return Owner()->RaiseError(*MakeScriptError(report));
    }
    if (!IsLive()) {
        return platform::S_OK;
    }
    // The apply request goes to whichever session holds the script, which may be another tab by
    // now, so the script is moved to the live one for this call.
    return redirect_.CallInTab(live_.Get(),
                               [&] { return CallNone(Owner(), kRequestApplySessionConfig); });
}

bool SessionConfigurationDisp::IsValidSessionPath(std::u16string_view path) {
    if (path.empty() || path.front() == u'\\' || path.front() == u'/') {
        return false;
    }
    // These are searched for anywhere in the path, not per part: "lab..old" is refused just like
    // "..\lab", and "C:\lab" fails on its colon.
    for (std::u16string_view bad : {u"..", u"\\\\", u":", u"<", u">", u"*", u"?", u"|", u"\""}) {
        if (path.find(bad) != std::u16string_view::npos) {
            return false;
        }
    }
    // Every part a sound name: none empty (a trailing backslash), "." or one the store
    // refuses (a slash, which would name a folder of the file system).
    return SessionDatabase::CheckPath(ToYUnicodeString(path), false, nullptr);
}

// The database is handed only the configuration, so a new name and path must be set on it before
// saving. The old values are read first to allow undoing this. An empty path saves under the
// present one.
platform::HRESULT SessionConfigurationDisp::Save(platform::BSTR sessionPath) {
    const std::u16string path = TextOf(sessionPath);
    const YUnicodeString oldName = config_->GetSessionName();
    const YUnicodeString oldPath = config_->GetSessionPath();
    auto* session = dynamic_cast<SessionConfig*>(config_.Get());
    const bool wasTemporary = session != nullptr && session->IsTemporary();
    // A save under the session's own path writes only what changed, so that what another
    // instance stored meanwhile survives; under another path it writes every value. The
    // database stores the Default session only when forced.
    bool force = oldPath == u"Default";
    if (!path.empty()) {
        if (!IsValidSessionPath(path)) {
            return Fail(kScriptErrorInvalidSessionPath, {path});
        }
        const YUnicodeString text = ToYUnicodeString(path);
        // Differences in case alone do not count as another path: saving "Lab\web" as "lab\web"
        // leaves `force` false, while "Lab\web2" sets it.
        force = force || text.CompareNoCase(oldPath) != 0;
        config_->SetSessionName(SessionDatabase::NameOf(text));
        config_->SetSessionPath(text);
    }
    YReportMessageParams report;
    if (!SessionDatabase().Save(config_.Get(), force, &report)) {
        // The session keeps its name: a live one must not show, or later save under, a
        // path that was refused.
        config_->SetSessionName(oldName);
        config_->SetSessionPath(oldPath);
        if (session != nullptr) {
            session->SetTemporary(wasTemporary);
        }
        // A report code of 0 means the store gave no reason; the script then gets the general save
        // error, naming the path it passed or, if that was empty, the session's own.
        if (report.GetCode() != 0) {
            return Owner()->RaiseError(*MakeScriptError(report));
        }
        return Fail(kScriptErrorSaveFailed, {path.empty() ? ToU16View(oldPath) : path});
    }
    return platform::S_OK;
}

// Runs the same request either from the live session's tab or, for a stored configuration, from
// wherever the script is bound. The tab object is made only after the script has moved back; if
// any step before that fails, `*tab` stays null.
platform::HRESULT SessionConfigurationDisp::ConnectInTab(platform::IDispatch** tab) {
    *tab = nullptr;
    ScriptSessionPointer made;
    const auto connect = [&] {
        return CallSession(Owner(), kRequestConfigConnectInTab, made,
                           std::make_unique<ConnectRequest>(config_.Get()));
    };
    const platform::HRESULT result =
        IsLive() ? redirect_.CallInTab(live_.Get(), connect) : connect();
    if (result != platform::S_OK) {
        return result;
    }
    return MakeTabObject(made.Get(), Library(), Owner(), tab);
}
