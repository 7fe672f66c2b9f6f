// One side of a session and its protocol configurations (see connect_config_ptr.h).
#include "linkdesk/config/connect_config_ptr.h"

#include <array>

#include "linkdesk/config/protocol_products.h"
#include "profile/profile_store.h"

namespace {

// Keeps one slot per protocol-table row and an index of the current one, and routes loading,
// switching, saving and rollback through that index. The loading constructor checks the stored
// name, fills the slots of its side and records the index as the first checkpoint; SetProtocol
// later moves the index and carries shared values across in a map. GetConnectConfigInternal
// answers null for an index of -1 or an empty slot, so its callers test the result. CoverTable
// must run before a slot is reached by row, because the table can have grown.
constexpr char16_t kConnectNoneProtocol[] = u"None";
constexpr char16_t kConnectTapiProtocol[] = u"TAPI";

// These lists are separate from the protocol table. A name missing here is emptied on load even if
// the table has a row for it, while a listed name without a row passes the check but leaves no
// current configuration.
constexpr std::array<const char16_t*, 8> kConnectTerminalProtocols = {
    u"SSH2", u"SSH1", u"Telnet", u"Telnet/SSL", u"RLogin", u"Serial", u"TAPI", u"None"};
constexpr std::array<const char16_t*, 5> kConnectTransferProtocols = {
    u"SFTP", u"FTP", u"FTP/SSL (implicit)", u"FTP/SSL (explicit)", u"None"};

const char16_t* ConnectProtocolValueName(int side) {
    return side == ConnectConfigPtr::kTerminalSide ? u"Protocol Name" : u"Transfer Protocol Name";
}

}  // namespace

ConnectConfigPtr::ConnectConfigPtr(YProfileKey* key, int side, ICommonConfig* common,
                                   const ConnectProtocolTable& table)
    : table_(&table), side_(side) {
    const char16_t* valueName = ConnectProtocolValueName(side);
    YUnicodeString stored;
    // Recorded before the name is replaced below, since afterwards a blank value and an absent one
    // look alike. An absent value or a null key gives false.
    protocolWasBlank_ = key != nullptr && key->GetString(valueName, stored) && stored.IsEmpty();
    protocol_.Init(key, valueName, YUnicodeString());
    YUnicodeString name = protocol_.GetValue();
    if (!ValidateProtocolName(side == kTerminalSide, name)) {
        // The failed check has emptied `name`, so this stores an empty string, which the first-row
        // default below replaces.
        protocol_.SetValue(name);
    }
    CoverTable();

    int firstRow = -1;
    for (int row = 0; row < table.GetSize() && firstRow < 0; ++row) {
        if (IsOwnSide(row)) {
            firstRow = row;
        }
    }
    // With no row for this side both indexes stay at -1 and no configuration is made.
    if (firstRow < 0) {
        return;
    }
    if (protocol_.GetValue().IsEmpty()) {
        protocol_.SetValue(table[firstRow].protocolName);
    }
    for (int row = firstRow; row < table.GetSize(); ++row) {
        // Case is ignored here, so a stored "telnet" selects the row "Telnet", whereas SetProtocol
        // needs the exact spelling.
        if (IsOwnSide(row) && table[row].protocolName.CompareNoCase(protocol_.GetValue()) == 0) {
            CreateConfig(row, key, common);
            current_ = row;
        }
    }
    // Slots already filled are skipped, which keeps the current object from being replaced. A TAPI
    // row passed over here is made by SetProtocol when first chosen, without the key.
    for (int row = firstRow; row < table.GetSize(); ++row) {
        if (IsOwnSide(row) && !configs_[row].IsValid() &&
            table[row].protocolName.CompareNoCase(kConnectTapiProtocol) != 0) {
            CreateConfig(row, key, common);
        }
    }
    // The loaded row is what a rollback before any checkpoint returns to.
    checkpoint_ = current_;
}

ConnectConfigPtr::ConnectConfigPtr(const ConnectConfigPtr& other, ICommonConfig* common)
    : YProfileData(other),
      table_(other.table_),
      protocol_(other.protocol_),
      current_(other.current_),
      checkpoint_(other.checkpoint_),
      side_(other.side_),
      protocolWasBlank_(other.protocolWasBlank_) {
    // The new holder's slots start empty, and at() below would throw without this.
    CoverTable();
    if (ConnectConfig* config = other.GetConnectConfigInternal()) {
        configs_.at(current_).Attach(config->Clone(common));
    }
}

ConnectConfigPtr::~ConnectConfigPtr() = default;

bool ConnectConfigPtr::ValidateProtocolName(bool terminalSide, YUnicodeString& name) {
    // Generic because the two name lists differ in length and so in type.
    auto matches = [&name](const auto& names) {
        for (const char16_t* known : names) {
            if (name.CompareNoCase(known) == 0) {
                return true;
            }
        }
        return false;
    };
    if (terminalSide ? matches(kConnectTerminalProtocols) : matches(kConnectTransferProtocols)) {
        return true;
    }
    name.Empty();
    return false;
}

void ConnectConfigPtr::SetProtocol(const YUnicodeString& name, ICommonConfig* common) {
    if (name == protocol_.GetValue()) {
        return;
    }
    protocol_.SetValue(name);
    int defaultSession = 0;
    if (ConnectConfig* previous = GetConnectConfigInternal()) {
        // Must come before the index is reset, since the old configuration is found through it.
        // The map is not emptied between switches by this class.
        previous->SaveToMap(carryOver_);
        defaultSession = previous->IsDefaultSession();
    }
    current_ = -1;
    CoverTable();
    for (int row = 0; row < table_->GetSize(); ++row) {
        if (!IsOwnSide(row) || (*table_)[row].protocolName != name) {
            continue;
        }
        current_ = row;
        ConnectConfig* config = configs_[row].Get();
        if (config == nullptr) {
            config = CreateConfig(row, nullptr, common);
        }
        if (config == nullptr) {
            continue;
        }
        config->LoadFromMap(carryOver_);
        // Set again even for a new object: CreateConfig ran with the still empty slot as current
        // and therefore gave it 0.
        config->SetDefaultSession(defaultSession);
        // A zero flag leaves the pass-parameters setting as the configuration had it; this step
        // only turns it on.
        if (defaultSession != 0) {
            config->SetPassParameters(defaultSession);
        }
    }
}

void ConnectConfigPtr::SetConnectConfig(const ConnectConfigPtr& other, ICommonConfig* common) {
    // Copying from itself would release the very configuration that is to be cloned.
    if (&other == this) {
        return;
    }
    for (YUnknownPointer<ConnectConfig>& config : configs_) {
        config = nullptr;
    }
    CoverTable();
    // The index is taken over unchanged, so both holders must work on the same table rows.
    current_ = other.current_;
    if (ConnectConfig* config = other.GetConnectConfigInternal()) {
        protocol_.SetValue(other.protocol_.GetValue());
        configs_.at(current_).Attach(config->Clone(common));
    } else {
        protocol_.SetValue(YUnicodeString());
    }
}

ConnectConfig* ConnectConfigPtr::CreateConfig(int row, YProfileKey* key, ICommonConfig* common) {
    // Read before the slot is refilled, because `row` may be the current one and its object is
    // about to be replaced.
    const ConnectConfig* current = GetConnectConfigInternal();
    const int defaultSession = current != nullptr ? current->IsDefaultSession() : 0;
    CoverTable();
    const ConnectConfigFactory factory = (*table_)[row].createConfig;
    configs_[row].Attach(factory != nullptr ? factory(key, common) : nullptr);
    ConnectConfig* config = configs_[row].Get();
    if (config != nullptr) {
        config->SetDefaultSession(defaultSession);
        // Gives a rollback that comes before any later checkpoint a starting state to return to.
        config->Checkpoint();
    }
    return config;
}

ConnectConfig* ConnectConfigPtr::GetConnectConfigInternal() const {
    if (current_ < 0 || static_cast<std::size_t>(current_) >= configs_.size()) {
        return nullptr;
    }
    return configs_[current_].Get();
}

YProfileData* ConnectConfigPtr::GetOption(const char16_t* name) {
    return protocol_.GetName().CompareNoCase(name) == 0 ? &protocol_ : nullptr;
}

void ConnectConfigPtr::SettleLoadedProtocol() {
    protocol_.Checkpoint();
    // Cleared after the checkpoint, so that nothing the checkpoint leaves in the flag survives.
    protocol_.SetModified(false);
    checkpoint_ = current_;
}

bool ConnectConfigPtr::Save(YProfileKey* key, bool force) {
    bool saved = protocol_.Save(key, force);
    ConnectConfig* config = GetConnectConfigInternal();
    if (config != nullptr && !CurrentIsNone()) {
        // Save stands first in the expression so that the configuration is written even when the
        // protocol name failed; either failure makes the result false.
        saved = config->Save(key, force) && saved;
        SetModified(false);
    }
    return saved;
}

bool ConnectConfigPtr::IsModified() const {
    // A changed protocol name counts even when the new protocol has nothing to save, so
    // that a switch to "None" is not lost.
    if (protocol_.IsModified()) {
        return true;
    }
    const ConnectConfig* config = GetConnectConfigInternal();
    return config != nullptr && !CurrentIsNone() && config->IsModified();
}

void ConnectConfigPtr::Checkpoint() {
    protocol_.Checkpoint();
    checkpoint_ = current_;
    bool modified = protocol_.IsModifiedFlag();
    for (YUnknownPointer<ConnectConfig>& config : configs_) {
        if (config.IsValid()) {
            // Runs for each filled slot, current or not; only the flag test after it is cut short
            // once a change is known.
            config->Checkpoint();
            modified = modified || config->IsModifiedFlag();
        }
    }
    // The flag is only raised here, never lowered; Save is what clears it.
    if (modified) {
        SetModified(true);
    }
}

void ConnectConfigPtr::Rollback() {
    protocol_.Rollback();
    // Name and index go back together, so they keep naming the same row. Configurations made since
    // the checkpoint stay in their slots for a later switch.
    current_ = checkpoint_;
    for (YUnknownPointer<ConnectConfig>& config : configs_) {
        if (config.IsValid()) {
            config->Rollback();
        }
    }
}

void ConnectConfigPtr::ApplyDelta(const YProfileData* source) {
    const auto* other = dynamic_cast<const ConnectConfigPtr*>(source);
    ConnectConfig* config = GetConnectConfigInternal();
    // The cast gives null for a null source or another type. Equal row indexes mean both
    // configurations belong to the same protocol; with rows 2 and 5, for example, nothing is
    // applied.
    if (other == nullptr || other == this || config == nullptr || CurrentIsNone() ||
        other->current_ != current_) {
        return;
    }
    if (const ConnectConfig* otherConfig = other->GetConnectConfigInternal()) {
        config->ApplyDelta(otherConfig);
    }
}

YProfileData* ConnectConfigPtr::Lookup(int) {
    return this;
}

bool ConnectConfigPtr::IsOwnSide(int row) const {
    const auto product = (*table_)[row].productId;
    if (side_ == kTerminalSide) {
        return product == kProductOndrel || product == kProductQuelltern;
    }
    return product == kProductFerrowin;
}

void ConnectConfigPtr::CoverTable() {
    const auto rows = static_cast<std::size_t>(table_->GetSize());
    // Only grows, so existing objects keep their row. Resizing may move the slots, so a reference
    // to one must not be held across this call.
    if (configs_.size() < rows) {
        configs_.resize(rows);
    }
}

bool ConnectConfigPtr::CurrentIsNone() const {
    return protocol_.GetValue() == kConnectNoneProtocol;
}
