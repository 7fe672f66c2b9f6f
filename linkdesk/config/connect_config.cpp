// The neutral answers of the protocol configuration base.
#include "linkdesk/config/connect_config.h"

#include "platform/framework/win_thread.h"

// Gives a protocol's settings object its do-nothing behaviour: protocol setters drop their
// argument, and getters answer empty, null, zero, false or -1. The only state is two flags, a
// trace level and the parent window, which starts as the main window and can be replaced later.
// Two operations lead on to others, Save to the save hook and GetOption to the by-name Lookup.
ConnectConfig::ConnectConfig() : parent_(platform::AfxGetMainWnd()) {}

// The bases and fields are listed by hand, so a field added to the class must be added here too;
// otherwise a copy silently starts with that field's initial value.
ConnectConfig::ConnectConfig(const ConnectConfig& other)
    : YProfileData(other),
      YUnknown(other),
      IParentable(other),
      defaultSession_(other.defaultSession_),
      passParameters_(other.passParameters_),
      traceLevel_(other.traceLevel_),
      parent_(other.parent_) {}

ConnectConfig::~ConnectConfig() = default;

bool ConnectConfig::Save(YProfileKey* key, bool force) {
    // Nothing is written here, so nothing can fail; a derived class that stores values has to
    // override Save and report its own result.
    SaveHook(key, force);
    return true;
}

bool ConnectConfig::IsModified() const {
    return false;
}

void ConnectConfig::Checkpoint() {}

void ConnectConfig::Rollback() {}

void ConnectConfig::ApplyDelta(const YProfileData*) {}

YProfileData* ConnectConfig::Lookup(int) {
    return nullptr;
}

YProfileData* ConnectConfig::Lookup(const char16_t*) const {
    return nullptr;
}

YProfileData* ConnectConfig::GetOption(const char16_t* name) const {
    // The call is virtual, so a derived class that overrides the by-name Lookup answers GetOption
    // as well.
    return Lookup(name);
}

void ConnectConfig::SaveToMap(ConnectCarryOverMap&) {}

void ConnectConfig::LoadFromMap(const ConnectCarryOverMap&) {}

void ConnectConfig::CopyAndUpdatePaths(const YUnicodeString&) {}

void ConnectConfig::ProcessCommandLine(YList<YUnicodeString>&) {}

int ConnectConfig::CanConnect() const {
    // Zero means not ready, so a protocol that leaves this alone never counts as connectable.
    return 0;
}

YUnicodeString ConnectConfig::GetHostname() const {
    return YUnicodeString();
}

void ConnectConfig::SetHostname(const char16_t*) {}

YUnicodeString ConnectConfig::GetUsername() const {
    return YUnicodeString();
}

YUnicodeString ConnectConfig::GetPassword() const {
    return YUnicodeString();
}

FirewallConfig* ConnectConfig::GetFirewall() {
    return nullptr;
}

YUnicodeString ConnectConfig::GetFirewallName() {
    return YUnicodeString();
}

void ConnectConfig::SetFirewallName(const char16_t*) {}

void ConnectConfig::SetTemporaryFirewallName(const char16_t*) {}

YUnicodeString ConnectConfig::CommandLine() {
    return YUnicodeString();
}

int ConnectConfig::GetPort() const {
    // -1 lies outside the port range 0 to 65535, so it cannot be mistaken for a real port.
    return -1;
}

void ConnectConfig::SetPassword(const char16_t*) {}

void ConnectConfig::SetTemporaryPassword(const char16_t*) {}

void ConnectConfig::SetPort(int) {}

void ConnectConfig::SetPasswordValid(bool) {}

bool ConnectConfig::IsPasswordValid() const {
    return false;
}

const char16_t* ConnectConfig::GetAccount() const {
    return nullptr;
}

void ConnectConfig::SetUsername(const char16_t*) {}

void ConnectConfig::SetInitialDirectory(const char16_t*) {}

YUnicodeString ConnectConfig::GetInitialDirectory() const {
    return YUnicodeString();
}

void ConnectConfig::SetAccount(const char16_t*) {}

int ConnectConfig::GetDataConnectionType() const {
    return 0;
}

bool ConnectConfig::IsCertificateVerificationDisabled() const {
    return false;
}

platform::ULONG ConnectConfig::GetListFlags() const {
    return 0;
}

void ConnectConfig::IsAnonymousLogin(bool) {}

bool ConnectConfig::IsAnonymousLogin() const {
    return false;
}

bool ConnectConfig::UseDataConnectionType() const {
    return false;
}

YPluginDialog* ConnectConfig::CreateShellCommandDialog(platform::Dialog*, SessionConfig*) {
    return nullptr;
}

bool ConnectConfig::GetAuthPromptsInWindow() const {
    return false;
}

platform::Wnd* ConnectConfig::GetParentWindow() const {
    return parent_;
}

void ConnectConfig::SetParentWindow(platform::Wnd* parent) {
    // Only the pointer is kept; the destructor leaves the window alone.
    parent_ = parent;
}
