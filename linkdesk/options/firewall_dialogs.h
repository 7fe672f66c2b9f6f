// The firewall dialogs: the properties of one firewall definition (opened by the global
// firewall page to add or edit one), and the prompts for a user name or a password that a
// definition needs and lacks when a proxy socket is built.
//
// FirewallPropertiesDialog: the name, the type (rows 1-11 of the type table; "None" is not
// offered), the proxy's host and port, and either the generic proxy's prompt and command or
// a user name and password, which share their places (the password shows stars). Changing
// the type after the dialog opened sets that type's usual port (1080 for SOCKS, 8080 for
// HTTP, 21 for the file-transfer logins); opening keeps the stored port. OK checks the port
// (1-65535) and the name, trimmed of blanks: not empty, none of \ / : * ? " < > |, a name
// the store can hold, and, for a new definition or a renamed one, no other definition's
// name; a refusal shows why and puts the focus on the field. Then every field goes into
// the definition (saving it is the caller's: SaveEditedFirewall).
//
// The credential prompts are the process's firewall credential prompt
// (net/firewall_credentials.h) from the moment the library is loaded.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/report.h"
#include "foundation_ui/y_dialog.h"
#include "linkdesk/config/firewall_config.h"
#include "net/firewall_ui.h"

class FirewallPropertiesDialog : public YPluginDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 11461;
    static constexpr platform::UINT kNameId = 11423;
    static constexpr platform::UINT kTypeId = 4011;
    static constexpr platform::UINT kHostId = 1142;
    static constexpr platform::UINT kPortId = 1143;
    static constexpr platform::UINT kUserLabelId = 11425;
    static constexpr platform::UINT kPromptId = 1091;
    static constexpr platform::UINT kUserId = 1094;
    static constexpr platform::UINT kPasswordLabelId = 11424;
    static constexpr platform::UINT kCommandId = 1092;
    static constexpr platform::UINT kPasswordId = 1095;

    // Holds a reference to the definition; `isNew` for a definition being added.
    FirewallPropertiesDialog(FirewallConfig* definition, bool isNew);

    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange* exchange) override;
    void OnOK() override;

    // The definition's name when the dialog opened.
    const YUnicodeString& GetOriginalName() const { return originalName_; }

private:
    void OnTypeChanged();
    // Shows the fields of the chosen type (after reading the controls into the fields when
    // asked); a change the user made sets the type's port.
    void ApplyType(bool readControls);
    int SelectedType() const;
    // A refusal of the name: the message, then the focus on the name.
    void RefuseName(const YUnicodeString& message);

    YUnknownPointer<FirewallConfig> definition_;
    bool isNew_;
    YUnicodeString originalName_;
    YUnicodeString name_;
    YUnicodeString host_;
    int port_;
    YUnicodeString user_;
    YUnicodeString password_;
    YUnicodeString prompt_;
    YUnicodeString command_;
    bool initialised_ = false;
};

// The prompt for a firewall credential: the text entered (secure) and whether the user
// ticked the box that keeps it in the definition. With `saveAllowed` false the box is
// cleared and disabled.
class FirewallCredentialDialog : public YPluginDialog {
public:
    FirewallCredentialDialog(FirewallCredential which, bool saveAllowed);

    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange* exchange) override;

    YUnicodeString entered;
    int save = 0;

private:
    platform::UINT editId_;
    platform::UINT saveId_;
    bool saveAllowed_;
};

class FirewallUsernameDialog : public FirewallCredentialDialog {
public:
    static constexpr platform::UINT kTemplateId = 108;
    static constexpr platform::UINT kUsernameId = 1016;
    static constexpr platform::UINT kSaveId = 1015;
    explicit FirewallUsernameDialog(bool saveAllowed = true)
        : FirewallCredentialDialog(FirewallCredential::Username, saveAllowed) {}
};

class FirewallPasswordDialog : public FirewallCredentialDialog {
public:
    static constexpr platform::UINT kTemplateId = 11474;
    static constexpr platform::UINT kPasswordId = 11468;
    static constexpr platform::UINT kSaveId = 11467;
    explicit FirewallPasswordDialog(bool saveAllowed = true)
        : FirewallCredentialDialog(FirewallCredential::Password, saveAllowed) {}
};

// Saves a definition the properties dialog edited under its name; when the dialog renamed
// it, the definition of the old name is then deleted, so that a renamed firewall is kept
// once (a change of letter case only names the same definition, saved in place). False (with
// the report) when the save failed; the old definition then stays. `originalKept` (when
// given) tells whether a renamed definition's old one could not be deleted.
bool SaveEditedFirewall(FirewallConfig& definition, const YUnicodeString& originalName,
                        IReportMessageParams* report = nullptr, bool* originalKept = nullptr);
