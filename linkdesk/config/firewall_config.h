// Firewalls: named proxy definitions that sessions refer to by name. FirewallConfig is one
// definition, kept in the configuration store under "Firewalls\<name>" (the definition's
// name is its key's name), with its type from the table of firewall types.
//
// Loading reads and never writes: a password stored in any form (the encoded form or the
// sealed "CAPI:" form) stays as it is until the definition is saved, and one that cannot
// be decoded here loads empty and is never overwritten by that empty value. Saving writes
// a changed password sealed for the user. Type names compare without regard to case.
//
// Besides its options a definition holds a temporary user name and password: credentials
// the user gave for this object's life only (never saved, not copied).
#pragma once

#include <array>
#include <span>

#include "foundation/counted_object.h"
#include "linkdesk/config/firewall_config_prompt.h"
#include "linkdesk/values/encoded_string.h"
#include "linkdesk/values/profile_dword.h"
#include "linkdesk/values/text_states.h"
#include "net/firewall_ui.h"

// One firewall type: its number, whether it needs a user name and password, the name the
// dialogs show and the name a definition stores.
struct FirewallTypeRow {
    int type;
    bool needsCredentials;
    const char16_t* displayName;
    const char16_t* storedName;
};

// The twelve types in number order. Rows 7 to 11 are proxy kinds of file-transfer logins,
// which the terminal program's sockets do not implement.
std::span<const FirewallTypeRow> FirewallTypeTable();
// The row whose stored name equals `storedName` without regard to case; null when none.
const FirewallTypeRow* FindFirewallType(const char16_t* storedName);

// The name of the definition that means "no firewall"; it is never stored.
inline constexpr char16_t kNoFirewallName[] = u"None";
inline constexpr platform::DWORD kDefaultFirewallPort = 1080;

class FirewallConfig : public YUnknown<IFirewallUI>, public YProfileData {
public:
    // Reads each option from `key` with its default (a null key: every default, each
    // marked to be written by the next save).
    FirewallConfig(const YUnicodeString& name, YProfileKey* key);
    // Copy the options and the name; the temporary credentials start (or become) empty.
    FirewallConfig(const FirewallConfig& other);
    FirewallConfig& operator=(const FirewallConfig& other);
    ~FirewallConfig() override;

    // --- IFirewallUI (see net/firewall_ui.h) -------------------------------------------------
    YUnicodeString GetFirewallType() override;
    YString GetFirewallHostname() override;
    platform::WORD GetFirewallPort() override;
    // When the stored or temporary credential is set, or the type needs none, that (the
    // temporary one first) is written into `out`. Otherwise the installed prompt asks the
    // user: a credential the user asks to keep, and that the "Save Usernames" or "Save
    // Passwords" policy allows to keep, is stored and the definition saved at once (the
    // password sealed); any other becomes the temporary one. Cancel: false, nothing written.
    bool GetFirewallUsername(IString* out) override;
    bool GetFirewallPassword(IString* out) override;
    YString GetFirewallPrompt() override;
    YString GetFirewallCommand() override;
    YProfileData* Lookup(const char16_t* name) override;

    // The number of the type's row; 0 ("None") for a name outside the table.
    int GetIntFirewallType();
    // The type row's display name; empty for a name outside the table.
    YUnicodeString GetFirewallTypeDisplayName();
    const YUnicodeString& GetFirewallName() const { return name_; }
    void SetFirewallName(const YUnicodeString& name) { name_ = name; }

    // The stored values (the current value only; Save writes them).
    void SetFirewallType(const YUnicodeString& type) { type_.SetValue(type); }
    void SetFirewallHostname(const YUnicodeString& host) { address_.SetValue(host); }
    void SetFirewallPort(platform::DWORD port) { port_.SetValue(port); }
    void SetFirewallPrompt(const YUnicodeString& prompt) { prompt_.SetValue(prompt); }
    void SetFirewallCommand(const YUnicodeString& command) { command_.SetValue(command); }
    void SetFirewallUsername(const YUnicodeString& user) { user_.SetValue(user); }
    void SetFirewallPassword(const YUnicodeString& password) { password_.SetValue(password); }

    // --- The configuration value over the seven options -----------------------------------
    // Saves the options into the key and flushes it: true when they reached the store. A
    // save that fails (a password that cannot be sealed) writes nothing.
    bool Save(YProfileKey* key, bool force) override;
    bool IsModified() const override;
    void Checkpoint() override;
    void Rollback() override;
    // Takes each option that is modified in the other definition.
    void ApplyDelta(const YProfileData* source) override;
    // The option at `index` in the stored order; null outside 0-6.
    YProfileData* Lookup(int index) override;

private:
    static constexpr std::size_t kOptionCount = 7;
    std::array<YProfileData*, kOptionCount> Options();
    bool NeedsCredentials();
    bool GetCredential(FirewallCredential which, IString* out);

    YProfileString type_;             // "Firewall Type"
    YProfileString address_;          // "Firewall Address"
    YProfile<unsigned int> port_;     // "Firewall Port"
    YProfileString prompt_;           // "Proxy Prompt"
    YProfileString command_;          // "Proxy Command"
    YProfileString user_;             // "Firewall User"
    YProfileEncodedString password_;  // "Firewall Password"
    YUnicodeString name_;
    YUnicodeString temporaryUser_;
    YUnicodeString temporaryPassword_;
};
