// Making sessions: from a key, and from a transfer URL or a host name typed by the user.
#include "linkdesk/config/helper_routines.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/session_url.h"
#include "platform/text.h"

namespace {

constexpr platform::DWORD kSessionNotUrl = 0xE1040067;

// The port a transfer protocol connects to by default.
int SessionDefaultTransferPort(const YUnicodeString& protocol) {
    if (protocol == u"SFTP") {
        return 22;
    }
    return protocol == u"FTP/SSL (implicit)" ? 990 : 21;
}

// The transfer protocol of a URL's scheme.
const char16_t* SessionUrlProtocol(int schemeId) {
    if (schemeId == SessionUrl::kFtp) {
        return u"FTP";
    }
    return schemeId == SessionUrl::kFtps ? u"FTP/SSL (implicit)" : u"SFTP";
}

}  // namespace

ISessionConfig* CreateSessionConfig(const char16_t* name, YProfileKey* key) {
    return new SessionConfig(YUnicodeString(name), key);
}

ISessionConfig* CreateSessionConfig(const char16_t* text, int& transferType,
                                    YReportMessageParams& report) {
    // The lookup's reference is released on every path; a result gets one of its own.
    YUnknownPointer<ISessionConfig> found(SessionDatabase().Lookup(u"Default"), true);
    auto* config = dynamic_cast<SessionConfig*>(found.Get());
    const YUnicodeString input(text != nullptr ? text : u"");
    if (input.IsEmpty() || config == nullptr) {
        report.Reset(kSessionNotUrl);
        return nullptr;
    }

    YUnicodeString host;
    YUnicodeString path;
    YUnicodeString user;
    YUnicodeString password;
    password.MakeSecure();
    int port = 0;
    SessionUrl url(GetDefaultAnonymousPassword());
    const std::string ansi = platform::FromUtf16(ToU16View(input));
    if (IsNumericHostAddress(ansi.c_str()) ||
        (!url.Parse(input, &report) && report.GetCode() == kSessionNotUrl)) {
        // A host name: the Default session's transfer protocol with its usual port.
        report.Reset(0);
        host = input;
        const YUnicodeString protocol = config->GetTransferProtocol();
        port = SessionDefaultTransferPort(protocol);
        if (protocol != u"SFTP" && protocol != u"FTP/SSL (implicit)" &&
            protocol != u"FTP/SSL (explicit)") {
            user = u"anonymous";
            password = GetDefaultAnonymousPassword();
        }
        transferType = -1;
    } else if (report.GetCode() != 0) {
        return nullptr;
    } else {
        host = url.GetHost();
        path = url.GetPath();
        port = url.GetPort(nullptr);
        user = url.GetUser();
        password = url.GetPassword();
        const int type = url.GetTransferType();
        transferType = type == 0 ? 1 : (type == 1 ? 2 : -1);
        config->SetTransferProtocol(SessionUrlProtocol(url.GetSchemeId()));
        report.Reset(0);
    }

    if (!config->HasValidTransferConfig()) {
        report.Reset(LDK_E_PROTOCOL_NOT_SUPPORTED);
        report.AddInsert(config->GetTransferProtocol());
        return nullptr;
    }
    ConnectConfig* transfer = config->GetTransferConnectConfig();
    transfer->SetPassword(password);
    transfer->SetPasswordValid(!password.IsEmpty());
    transfer->SetHostname(host);
    transfer->SetPort(port);
    transfer->SetUsername(user);
    config->SetInitialDirectory(path);
    config->AddRef();  // the caller's reference; `found` releases the lookup's
    return config;
}
