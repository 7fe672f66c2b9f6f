// SessionConfigurationDisp: a script's view of one session's stored options, from
// Application.OpenSessionConfiguration (a stored session, by path) or Session.Config (the
// configuration of the session the script works in, which is live: a changed option is
// applied to the running session at once).
//
// Options are named by their value names in the session file and exchanged as VARIANTs
// through each option's own conversion; an option the session leaves empty reads as the
// global option of that name. Save stores the configuration, under a new session path when
// one is given; a path that would leave the session database, or a save the store refused,
// is an error the script hears.
//
// Counted; the configuration and the live session are held counted. The configuration is
// live only while the session still uses it: a session reconnected with other settings
// drops the link, and the object then changes only the stored configuration.
#pragma once

#include <string_view>

#include "linkdesk/config/session_config_interface.h"
#include "terminal/scripting/script_object_dispatch.h"
#include "terminal/scripting/script_objects.h"
#include "terminal/scripting/script_redirect.h"

// Script failures of session configurations.
inline constexpr platform::DWORD kScriptErrorSessionNotFound = 0xE11D0021;
inline constexpr platform::DWORD kScriptErrorOptionNotFound = 0xE11D0022;
inline constexpr platform::DWORD kScriptErrorInvalidSessionPath = 0xE11D0023;
inline constexpr platform::DWORD kScriptErrorOptionRefused = 0xE11D0024;
// A save the store refused (its own report, when it gave one, is the error's text).
inline constexpr platform::DWORD kScriptErrorSaveFailed = 0xE11D0026;

class SessionConfigurationDisp final
    : public CountedScriptObject<ISessionConfiguration, IID_ISessionConfiguration> {
public:
    // `live`: the session whose configuration this is (null for a stored session).
    SessionConfigurationDisp(ISessionConfig* config, platform::IUnknown* live);

    platform::HRESULT GetOption(platform::BSTR name, platform::VARIANT* value) override;
    platform::HRESULT SetOption(platform::BSTR name, platform::VARIANT value) override;
    platform::HRESULT Save(platform::BSTR sessionPath) override;
    platform::HRESULT ConnectInTab(platform::IDispatch** tab) override;

    void SetOwner(ScriptThread* owner) override;

    // A session path a script may save under: relative, within the database, and every
    // part a name the store takes.
    static bool IsValidSessionPath(std::u16string_view path);

private:
    // Whether the live session still uses this configuration; drops it when not.
    bool IsLive();
    platform::HRESULT Fail(platform::DWORD code,
                           std::initializer_list<std::u16string_view> inserts = {});

    YUnknownPointer<ISessionConfig> config_;
    ScriptSessionPointer live_;
    ScriptRedirect redirect_;
};

// Makes the object, connected to `library` and owned by `owner`, and hands its
// ISessionConfiguration out through `object`.
platform::HRESULT MakeSessionConfigurationObject(ISessionConfig* config, platform::IUnknown* live,
                                                 platform::ITypeLib* library, ScriptThread* owner,
                                                 platform::IDispatch** object);
