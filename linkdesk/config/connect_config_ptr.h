// ConnectConfigPtr: one side of a session (the terminal side or the file-transfer side) and
// the protocol configurations it holds.
//
// The holder keeps the side's stored protocol name ("Protocol Name" on the terminal side,
// "Transfer Protocol Name" on the transfer side) and one configuration per row of the
// protocol table that belongs to its side (products 1 and 3: terminal; product 6:
// transfer); the current configuration is that of the row the protocol name selects. A
// session loads the settings of all its side's protocols at once (TAPI only when it is the
// current one), so switching protocols back and forth keeps each protocol's object; the
// values shared between protocols travel through a carry-over map.
//
// Only the current configuration is saved, compared and applied; checkpoints and rollbacks
// reach every configuration. Used on one thread at a time, by its session.
#pragma once

#include <vector>

#include "foundation/counted_object.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/values/text_states.h"

class ConnectConfigPtr : public YProfileData {
public:
    static constexpr int kTerminalSide = 0;
    static constexpr int kTransferSide = 1;

    // Loads the protocol name from the key (null: none stored) and checks it; an empty or
    // unknown name becomes the side's first row. Then makes the configuration of every row
    // of the side from the key, the current one first, TAPI only when it is current. The
    // rows come from `table`, the process's protocol table unless a test gives its own.
    ConnectConfigPtr(YProfileKey* key, int side, ICommonConfig* common,
                     const ConnectProtocolTable& table = GetConnectProtocolTable());
    // Copies the protocol name, blank flag, side and indexes; only the current
    // configuration is cloned, onto `common`; the carry-over map starts empty.
    ConnectConfigPtr(const ConnectConfigPtr& other, ICommonConfig* common);
    ConnectConfigPtr(const ConnectConfigPtr&) = delete;
    ConnectConfigPtr& operator=(const ConnectConfigPtr&) = delete;
    ~ConnectConfigPtr() override;

    // True when the name is one of the side's protocol names, compared without regard to
    // case; otherwise the name is emptied and the answer is false.
    static bool ValidateProtocolName(bool terminalSide, YUnicodeString& name);

    // Makes the row of this side (compared exactly) current. The old current configuration
    // leaves its shared values in the carry-over map and the new one takes them, with the
    // Default-session flag (and then also the pass-parameters flag). A row without a
    // configuration gets a new one with the plug-in's defaults. The same name as now
    // changes nothing; a name of no row of this side leaves no current configuration.
    void SetProtocol(const YUnicodeString& name, ICommonConfig* common);
    // Becomes a copy of the other holder: its own configurations are released, and the
    // other's current configuration is cloned onto `common` with its protocol name (no
    // configuration there: the protocol name is emptied).
    void SetConnectConfig(const ConnectConfigPtr& other, ICommonConfig* common);
    // Makes the configuration of a row with the row's factory, from the key (null: the
    // plug-in's defaults), passes on the current Default-session flag and checkpoints it.
    // Null when the factory gives none; the row is then left empty.
    ConnectConfig* CreateConfig(int row, YProfileKey* key, ICommonConfig* common);

    YUnicodeString Protocol() const { return protocol_.GetValue(); }
    // Whether the stored protocol name existed and was empty.
    bool ProtocolWasBlank() const { return protocolWasBlank_; }
    // Ends a load: the protocol name the load chose (the side's first protocol for an
    // absent value, "None" for a blank one) is not a change an unforced save writes.
    void SettleLoadedProtocol();
    int GetSide() const { return side_; }
    // The current configuration (not AddRef'd), or null.
    ConnectConfig* GetConnectConfig() const { return GetConnectConfigInternal(); }
    ConnectConfig* GetConnectConfigInternal() const;
    explicit operator ConnectConfig*() const { return GetConnectConfigInternal(); }
    // The protocol-name value when `name` is its value name (without regard to case).
    YProfileData* GetOption(const char16_t* name);

    // --- The configuration value -----------------------------------------------------------
    // Saves the protocol name and, unless there is none or it is "None", the current
    // configuration.
    bool Save(YProfileKey* key, bool force) override;
    bool IsModified() const override;
    void Checkpoint() override;
    void Rollback() override;
    // The current configuration takes the other's when both hold the same row.
    void ApplyDelta(const YProfileData* source) override;
    // This holder itself.
    YProfileData* Lookup(int index) override;

private:
    // Whether a protocol-table row belongs to this holder's side.
    bool IsOwnSide(int row) const;
    // Grows the configuration slots to the table's rows (rows are only ever appended).
    void CoverTable();
    bool CurrentIsNone() const;

    const ConnectProtocolTable* table_;
    YProfileString protocol_;
    int current_ = -1;
    int checkpoint_ = -1;
    std::vector<YUnknownPointer<ConnectConfig>> configs_;
    int side_;
    ConnectCarryOverMap carryOver_{25};
    bool protocolWasBlank_ = false;
};
