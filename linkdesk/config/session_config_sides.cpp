// A session's two protocol sides: validity, protocols, firewall, the relevant side, the
// connect dialog's description and the sibling programs' command line.
#include "linkdesk/config/session_config.h"

#include "linkdesk/values/application_name.h"
#include "linkdesk/values/profile_multi_line.h"

namespace {

constexpr char16_t kSessionSideNone[] = u"None";

// A side can hold a configuration while its protocol is "None", so both tests are needed.
bool SessionSideValid(const ConnectConfigPtr& holder) {
    return holder.GetConnectConfig() != nullptr && holder.Protocol() != kSessionSideNone;
}

// The validity test runs first and keeps CanConnect from being called through a null
// configuration.
bool SessionSideCanConnect(const ConnectConfigPtr& holder) {
    return SessionSideValid(holder) && holder.GetConnectConfig()->CanConnect() != 0;
}

// Whole names are compared without regard to case: "ftp" matches, "SFTP" does not.
bool SessionIsFtpKind(const YUnicodeString& protocol) {
    for (const char16_t* kind : {u"FTP", u"FTP/SSL (implicit)", u"FTP/SSL (explicit)"}) {
        if (protocol.CompareNoCase(kind) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool SessionConfig::HasValidTerminalConfig() const {
    return SessionSideValid(*terminal_);
}

bool SessionConfig::HasValidTransferConfig() const {
    return SessionSideValid(*transfer_);
}

bool SessionConfig::CanConnectTerminalConfig() const {
    return SessionSideCanConnect(*terminal_);
}

bool SessionConfig::CanConnectTransferConfig() const {
    return SessionSideCanConnect(*transfer_);
}

// An empty application name counts as the terminal side. Find returns a position, so a match at
// the very start gives 0 and must pass.
bool SessionConfig::TerminalSideIsRelevant() {
    const YUnicodeString name = GetLibraryApplicationName();
    return name.IsEmpty() || name.Find(u"Ondrel") >= 0 || name.Find(u"Quelltern") >= 0;
}

// The side is chosen anew on each call. Const methods also get a changeable holder here, because
// the constness of the session does not extend to what its pointers refer to.
ConnectConfigPtr& SessionConfig::Relevant() const {
    return TerminalSideIsRelevant() ? *terminal_ : *transfer_;
}

YUnicodeString SessionConfig::GetRelevantProtocol() const {
    return Relevant().Protocol();
}

// The error text is emptied before the switch, so one left by an earlier call does not outlive it.
// The holder borrows common_, which this session keeps owning.
void SessionConfig::SetRelevantProtocol(const char16_t* name) {
    lastError_.Empty();
    Relevant().SetProtocol(name, common_.get());
}

// Null when the relevant side has no configuration; callers have to test for it.
ConnectConfig* SessionConfig::GetRelevantConnectConfig() const {
    return Relevant().GetConnectConfig();
}

// Acts on the terminal side whichever program is running, unlike SetRelevantProtocol.
void SessionConfig::SetTerminalProtocol(const char16_t* name) {
    lastError_.Empty();
    terminal_->SetProtocol(name, common_.get());
}

void SessionConfig::SetTransferProtocol(const char16_t* name) {
    lastError_.Empty();
    transfer_->SetProtocol(name, common_.get());
}

// Null and the session itself are ignored. The configuration comes from the other session, but it
// is paired with this session's common_; the terminal side is not touched.
void SessionConfig::SetTransferConnectConfig(const SessionConfig* other) {
    if (other != nullptr && other != this) {
        transfer_->SetConnectConfig(*other->transfer_, common_.get());
    }
}

YUnicodeString SessionConfig::GetFirewallName() {
    ConnectConfig* config = GetRelevantConnectConfig();
    return config != nullptr ? config->GetFirewallName() : YUnicodeString();
}

// Without a configuration on the relevant side the name is dropped silently.
void SessionConfig::SetFirewallName(const char16_t* name) {
    if (ConnectConfig* config = GetRelevantConnectConfig()) {
        config->SetFirewallName(name);
    }
}

void SessionConfig::SetTemporaryFirewallName(const char16_t* name) {
    if (ConnectConfig* config = GetRelevantConnectConfig()) {
        config->SetTemporaryFirewallName(name);
    }
}

// This overload sets the flag on the relevant configuration; the one without a parameter is the
// query.
void SessionConfig::IsDefaultSession(int flag) {
    if (ConnectConfig* config = GetRelevantConnectConfig()) {
        config->SetDefaultSession(flag);
    }
}

// Needs only a configuration, so it also works while the protocol is "None", when
// GetInitialDirectory returns empty text.
void SessionConfig::SetInitialDirectory(const char16_t* folder) {
    if (ConnectConfig* config = transfer_->GetConnectConfig()) {
        config->SetInitialDirectory(folder);
    }
}

// The initial directory lives in the transfer configuration, so its copy is kept beside the
// options' own checkpoint.
void SessionConfig::Checkpoint() {
    OptionRecord::Checkpoint();
    checkpointInitialDirectory_ = GetInitialDirectory();
}

void SessionConfig::Rollback() {
    OptionRecord::Rollback();
    // An invalid side reads as an empty directory, which would look like a change from a
    // checkpoint of "/srv"; the validity test prevents that write.
    if (HasValidTransferConfig() && GetInitialDirectory() != checkpointInitialDirectory_) {
        SetInitialDirectory(checkpointInitialDirectory_);
    }
}

YUnicodeString SessionConfig::GetInitialDirectory() const {
    return HasValidTransferConfig() ? transfer_->GetConnectConfig()->GetInitialDirectory()
                                    : YUnicodeString();
}

YUnicodeString SessionConfig::HostAddress() const {
    const ConnectConfig* config = transfer_->GetConnectConfig();
    return config != nullptr ? config->GetHostname() : YUnicodeString();
}

// The value -1 marks a missing configuration. The protocol is not checked, so a side set to "None"
// still reports its port.
int SessionConfig::HostPort() const {
    const ConnectConfig* config = transfer_->GetConnectConfig();
    return config != nullptr ? config->GetPort() : -1;
}

// Gives 1 only for the FTP kinds: user "Anonymous" counts under "FTP" but not under "SFTP".
int SessionConfig::IsAnonymousLogin() const {
    const ConnectConfig* config = transfer_->GetConnectConfig();
    if (config == nullptr || !SessionIsFtpKind(transfer_->Protocol())) {
        return 0;
    }
    const YUnicodeString user = config->GetUsername();
    return user.CompareNoCase(u"anonymous") == 0 || user.CompareNoCase(u"ftp") == 0 ? 1 : 0;
}

YUnicodeString SessionConfig::GetConnectDialogDescription() const {
    const ConnectConfig* terminal = terminal_->GetConnectConfig();
    const ConnectConfig* transfer = transfer_->GetConnectConfig();
    if (terminal == nullptr && transfer == nullptr) {
        return YUnicodeString();
    }
    YUnicodeString host = terminal != nullptr ? terminal->GetHostname() : YUnicodeString();
    // The terminal host wins and the transfer host only fills a gap. The label below still follows
    // the terminal protocol, so "Serial" with an empty terminal host and transfer host "files"
    // reads "Port: files".
    if (host.IsEmpty() && transfer != nullptr) {
        host = transfer->GetHostname();
    }
    const YUnicodeString protocol = terminal_->Protocol();
    const char16_t* label = protocol == u"TAPI"     ? u"Phone number:"
                            : protocol == u"Serial" ? u"Port:"
                                                    : u"Hostname:";
    YUnicodeString text;
    text.Format(u"%1 %2", label, host);
    const YUnicodeString description = Option(opt::Description).GetText(true);
    // The line feed is added only with a description: host "alpha" and description "Test" give
    // "Hostname: alpha", then "Test" on a second line.
    if (!description.IsEmpty()) {
        text += u'\n';
        text += description;
    }
    return text;
}

// Passes the connection's own parameters when the relevant configuration allows it and can
// connect; otherwise it names the session by its path, so path "Work" gives /S "Work".
YUnicodeString SessionConfig::CommandLine() {
    ConnectConfig* config = GetRelevantConnectConfig();
    YUnicodeString text;
    if (config != nullptr && config->PassParameters() != 0 && config->CanConnect() != 0) {
        // The switch goes in front of the configuration's own text, and its trailing space
        // separates the two.
        if (config->GetFirewallName() != kSessionSideNone) {
            text = u"/FIREWALL ";
        }
        text += config->CommandLine();
        return text;
    }
    text = u"/S \"";
    text += path_;
    text += u'"';
    return text;
}
