// A session's configuration: construction and copy, the composite of its members, and
// lookups by name.
#include "linkdesk/config/session_config.h"

#include "linkdesk/config/session_database.h"
#include "linkdesk/values/encoded_string.h"
#include "profile/profile_store.h"

namespace {

// Assembles a session from two connection holders on one shared common configuration, the terminal
// settings and the session's own option rows. Construction loads these parts, applies the load
// rules, and lists the parts as members so that the record can treat them as one value. Lookups by
// name try the parts in a fixed order, and a save deals with the older logon list before the
// members.
constexpr char16_t kSessionDefaultName[] = u"Default";
constexpr char16_t kSessionNoProtocol[] = u"None";

}  // namespace

// common_ is made in the initialiser list because both holders take its address. It is also
// declared before them, so it is destroyed after them.
SessionConfig::SessionConfig(const YUnicodeString& name, YProfileKey* key)
    : ScopedOptionRecord(kSessionOptionRows, OptionCorrection::Normalise, ProfileRecordSave::Whole),
      name_(name),
      common_(std::make_unique<CommonConfig>()) {
    terminalConfig_ = std::make_unique<TerminalConfig>(key);
    terminal_ =
        std::make_unique<ConnectConfigPtr>(key, ConnectConfigPtr::kTerminalSide, common_.get());
    transfer_ =
        std::make_unique<ConnectConfigPtr>(key, ConnectConfigPtr::kTransferSide, common_.get());
    LoadRows(key);
    ApplyLoadRules(key, key == nullptr || name.CompareNoCase(kSessionDefaultName) == 0);
    // Must come before the Save below, which writes the members listed here.
    BuildMembers();
    path_ = name;

    if (path_ == kSessionDefaultName) {
        // The Exists test keeps a stored Default session from being overwritten with plain
        // defaults when it is constructed without a key.
        if (key == nullptr && !SessionDatabase::Exists(path_)) {
            YProfileStore store;
            YProfileKey defaultKey(store.GetRootKey(), SessionDatabase::KeyPath(path_));
            Save(&defaultKey, true);
        }
        // Runs after the save above, so the flag set here is not part of what that save stores. A
        // holder may have no configuration.
        for (ConnectConfigPtr* holder : {terminal_.get(), transfer_.get()}) {
            if (ConnectConfig* config = holder->GetConnectConfig()) {
                config->SetPassParameters(1);
            }
        }
    } else {
        // Only sessions other than Default have a blank protocol turned into "None"; Default keeps
        // the blank.
        for (ConnectConfigPtr* holder : {terminal_.get(), transfer_.get()}) {
            if (holder->ProtocolWasBlank()) {
                holder->SetProtocol(kSessionNoProtocol, common_.get());
            }
        }
    }
    SettleLoadedValues();
    terminal_->SettleLoadedProtocol();
    transfer_->SettleLoadedProtocol();
}

// The holders are copied onto the new common_, not the other session's, so a host changed in the
// copy leaves the original alone. This relies on common_ being declared before them.
SessionConfig::SessionConfig(const SessionConfig& other)
    : YUnknown<ISessionConfig>(other),
      ScopedOptionRecord(other),
      name_(other.name_),
      path_(other.path_),
      temporary_(other.temporary_),
      commandLine_(other.commandLine_),
      lastError_(other.lastError_),
      common_(std::make_unique<CommonConfig>(*other.common_)),
      terminal_(std::make_unique<ConnectConfigPtr>(*other.terminal_, common_.get())),
      transfer_(std::make_unique<ConnectConfigPtr>(*other.transfer_, common_.get())),
      terminalConfig_(std::make_unique<TerminalConfig>(*other.terminalConfig_)),
      olderListUndecodable_(other.olderListUndecodable_) {
    if (other.encodedOlderList_) {
        encodedOlderList_ = std::make_unique<YProfileEncodedString>(*other.encodedOlderList_);
    }
    // The member list holds raw pointers to the session's own parts, so the copy needs its own
    // list; the other session's pointers would lead into that session.
    BuildMembers();
}

SessionConfig::~SessionConfig() = default;

void SessionConfig::BuildMembers() {
    std::vector<YProfileData*> members{&Option(opt::IsSession), terminal_.get(), transfer_.get(),
                                       terminalConfig_.get()};
    // Starts after "Is Session", which is already member 0. The holders and terminal settings are
    // members 1 to 3, so the next row becomes member 4, and 79 rows bring the total to 83. A row
    // inserted in the table shifts the index of those after it.
    for (int i = opt::IsSession.index + 1; i < static_cast<int>(Rows().size()); ++i) {
        members.push_back(&RowOption(i));
    }
    SetMembers(std::move(members));
}

bool SessionConfig::Save(YProfileKey* key, bool force) {
    // Done first, so that a failure here can drop the key's pending changes before any member is
    // saved. Without a key this step is skipped.
    if (key != nullptr && !SaveOlderLogonList(*key)) {
        // A save fails as a whole (profile/profile_members.h).
        key->DiscardChanges();
        // Leaves the session marked as changed, so the failed save is not taken for a finished
        // one.
        SetModified(true);
        return false;
    }
    return OptionRecord::Save(key, force);
}

ISessionConfig* SessionConfig::Clone() const {
    return new SessionConfig(*this);
}

YProfileData* SessionConfig::GetOption(const char16_t* name, IReportMessageParams* report) {
    if (YProfileData* option = Lookup(name)) {
        return option;
    }
    // The terminal side is asked first, so for a name both sides know the transfer side's value is
    // not reached; use the transfer configuration itself for that.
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
    // Only this last lookup gets the report, so a miss in an earlier part leaves no failure there
    // when a later part knows the name.
    return terminalConfig_->FindOption(name, report);
}

// --- Name and path --------------------------------------------------------------------------

void SessionConfig::SetSessionPath(const YUnicodeString& path) {
    path_ = path;
    // Name and path must both be "Default" to keep the temporary flag. A temporary session named
    // "Default" that gets the path "Work" becomes persistent, and so does one named "Work" that
    // gets the path "Default".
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
    return Get(opt::ShiftForcesLocalMouseOperations);
}

void SessionConfig::SetShiftForcesLocalMouse(bool on) {
    Set(opt::ShiftForcesLocalMouseOperations, on);
}

// Returns the live option, as the next two methods do, so a change made through the reference
// changes the session. It must not be used after the session is gone.
YProfileString& SessionConfig::GetLocalDirectory() {
    return Option(opt::InitialLocalDirectory);
}

YProfileString& SessionConfig::GetLastDirectory() {
    return Option(opt::LastDirectory);
}

YProfileString& SessionConfig::GetUMask() {
    return Option(opt::FileCreationMask);
}

// The items are parsed from the stored text on each call, so editing them changes nothing in the
// session until SetExpectSendScript writes them back.
void SessionConfig::GetExpectSendScript(ExpectSendList& items) const {
    ParseExpectSendScriptV2(Get(opt::LoginScriptV2), items);
}

void SessionConfig::SetExpectSendScript(const ExpectSendList& items) {
    Set(opt::LoginScriptV2, BuildExpectSendScriptV2(items));
}
