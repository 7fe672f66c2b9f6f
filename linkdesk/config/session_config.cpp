// A session's configuration: construction and copy, the composite of its members, and
// lookups by name.
#include "linkdesk/config/session_config.h"

#include "linkdesk/config/session_database.h"
#include "linkdesk/values/encoded_string.h"
#include "profile/profile_members.h"
#include "profile/profile_store.h"

namespace {

constexpr char16_t kSessionDefaultName[] = u"Default";
constexpr char16_t kSessionNoProtocol[] = u"None";

}  // namespace

SessionConfig::SessionConfig(const YUnicodeString& name, YProfileKey* key)
    : name_(name), common_(std::make_unique<CommonConfig>()) {
    // Every stored session carries "Is Session"=1; folders lack it.
    isSession_.Init(key, u"Is Session", false);
    if (!isSession_.GetValue()) {
        isSession_.SetValue(true);
        isSession_.Checkpoint();
    }
    terminalConfig_ = std::make_unique<TerminalConfig>(key);
    terminal_ =
        std::make_unique<ConnectConfigPtr>(key, ConnectConfigPtr::kTerminalSide, common_.get());
    transfer_ =
        std::make_unique<ConnectConfigPtr>(key, ConnectConfigPtr::kTransferSide, common_.get());
    SessionOptionContext context;
    context.defaultLayouts = key == nullptr || name.CompareNoCase(kSessionDefaultName) == 0;
    options_ = std::make_unique<SessionOptions>(key, context);
    BuildMembers();
    path_ = name;

    if (path_ == kSessionDefaultName) {
        if (key == nullptr && !SessionDatabase::Exists(path_)) {
            YProfileStore store;
            YProfileKey defaultKey(store.GetRootKey(), SessionDatabase::KeyPath(path_));
            Save(&defaultKey, true);
        }
        for (ConnectConfigPtr* holder : {terminal_.get(), transfer_.get()}) {
            if (ConnectConfig* config = holder->GetConnectConfig()) {
                config->SetPassParameters(1);
            }
        }
        return;
    }
    for (ConnectConfigPtr* holder : {terminal_.get(), transfer_.get()}) {
        if (holder->ProtocolWasBlank()) {
            holder->SetProtocol(kSessionNoProtocol, common_.get());
        }
    }
}

SessionConfig::SessionConfig(const SessionConfig& other)
    : YUnknown<ISessionConfig>(other),
      YProfileData(other),
      name_(other.name_),
      path_(other.path_),
      temporary_(other.temporary_),
      commandLine_(other.commandLine_),
      lastError_(other.lastError_),
      common_(std::make_unique<CommonConfig>(*other.common_)),
      isSession_(other.isSession_),
      terminal_(std::make_unique<ConnectConfigPtr>(*other.terminal_, common_.get())),
      transfer_(std::make_unique<ConnectConfigPtr>(*other.transfer_, common_.get())),
      terminalConfig_(std::make_unique<TerminalConfig>(*other.terminalConfig_)),
      options_(std::make_unique<SessionOptions>(*other.options_)) {
    BuildMembers();
}

SessionConfig::~SessionConfig() = default;

void SessionConfig::BuildMembers() {
    members_ = {&isSession_, terminal_.get(), transfer_.get(), terminalConfig_.get()};
    members_.insert(members_.end(), options_->Members().begin(), options_->Members().end());
}

ISessionConfig* SessionConfig::Clone() const {
    return new SessionConfig(*this);
}

// --- The composite --------------------------------------------------------------------------

bool SessionConfig::IsModified() const {
    return AnyProfileMemberModified(members_);
}

void SessionConfig::Checkpoint() {
    CheckpointProfileMembers(members_);
}

void SessionConfig::Rollback() {
    RollbackProfileMembers(members_);
}

bool SessionConfig::Save(YProfileKey* key, bool force) {
    SaveHook(key, force);
    if (key != nullptr && !options_->SaveOlderLogonList(*key)) {
        // A save fails as a whole (profile/profile_members.h).
        key->DiscardChanges();
        SetModified(true);
        return false;
    }
    return SaveProfileConfiguration(*this, members_, key, force);
}

void SessionConfig::ApplyDelta(const YProfileData* source) {
    const auto* other = dynamic_cast<const SessionConfig*>(source);
    if (other != nullptr && other != this) {
        ApplyModifiedProfileMembers(members_, other->members_);
    }
}

YProfileData* SessionConfig::Lookup(int index) {
    return ProfileMemberAt(members_, index);
}

YProfileData* SessionConfig::Lookup(const char16_t* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    if (YUnicodeString(isSession_.GetName()).CompareNoCase(name) == 0) {
        return const_cast<YProfile<bool>*>(&isSession_);
    }
    return options_->Find(name);
}

YProfileData* SessionConfig::GetOption(const char16_t* name) {
    if (YProfileData* option = Lookup(name)) {
        return option;
    }
    for (ConnectConfigPtr* holder : {terminal_.get(), transfer_.get()}) {
        if (YProfileData* option = holder->GetOption(name)) {
            return option;
        }
        if (ConnectConfig* config = holder->GetConnectConfig()) {
            if (YProfileData* option = config->GetOption(name)) {
                return option;
            }
        }
    }
    return terminalConfig_->GetOption(name);
}

// --- Name and path --------------------------------------------------------------------------

void SessionConfig::SetSessionPath(const YUnicodeString& path) {
    path_ = path;
    if (!IsDefaultSession()) {
        temporary_ = false;
    }
}

bool SessionConfig::IsDefaultSession() const {
    return name_ == kSessionDefaultName && path_ == kSessionDefaultName;
}

bool SessionConfig::GetSerializedFirewallNames(IBuffer* buffer) {
    return SessionDatabase::GetSerializedFirewallNames(buffer);
}

// --- Values the programs read by name -------------------------------------------------------

bool SessionConfig::GetShiftForcesLocalMouse() const {
    return terminalConfig_->shiftForcesLocalMouseOperations.GetValue();
}

void SessionConfig::SetShiftForcesLocalMouse(bool on) {
    terminalConfig_->shiftForcesLocalMouseOperations.SetValue(on);
}

YProfileString& SessionConfig::GetLocalDirectory() {
    return OptionAs<YProfileString>(u"Initial Local Directory");
}

YProfileString& SessionConfig::GetLastDirectory() {
    return OptionAs<YProfileString>(u"Last Directory");
}

YProfileString& SessionConfig::GetUMask() {
    return OptionAs<YProfileString>(u"File Creation Mask");
}

void SessionConfig::GetExpectSendScript(ExpectSendList& items) const {
    ParseExpectSendScriptV2(OptionAs<YProfileEncodedString>(u"Login Script V2").GetValue(), items);
}

void SessionConfig::SetExpectSendScript(const ExpectSendList& items) {
    OptionAs<YProfileEncodedString>(u"Login Script V2").SetValue(BuildExpectSendScriptV2(items));
}
