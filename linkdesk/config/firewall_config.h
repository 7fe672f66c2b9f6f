// Firewalls: named proxy definitions that sessions refer to by name. FirewallConfig is one
// definition, a record of the seven rows of firewall_options.h kept in the configuration
// store under "Firewalls\<name>" (the definition's name is its key's name), with its type
// from the table of firewall types.
//
// Loading reads and never writes: a password stored in any form (the encoded form or the
// sealed "CAPI:" form) stays as it is until the definition is saved, and one that cannot
// be decoded here loads empty and is never overwritten by that empty value. Saving writes
// a changed password sealed for the user. Type names compare without regard to case.
//
// Besides its options a definition holds a temporary user name and password: credentials
// the user gave for this object's life only (never saved, not copied). Asking the user for
// missing credentials is the proxy socket's builder's (net/firewall_credentials.h); the
// definition answers what it holds and keeps what it is given.
#pragma once

#include <span>

#include "foundation/counted_object.h"
#include "linkdesk/config/firewall_options.h"
#include "linkdesk/config/option_record.h"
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

class FirewallConfig : public YUnknown<IFirewallUI>, public ScopedOptionRecord<FirewallScope> {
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
    // The temporary credential when there is one, else the stored one, written into `out`;
    // false, with nothing written, when both are empty and the type needs credentials.
    bool GetFirewallUsername(IString* out) override;
    bool GetFirewallPassword(IString* out) override;
    YString GetFirewallPrompt() override;
    YString GetFirewallCommand() override;
    YProfileData* Lookup(const char16_t* name) override { return FindOption(name); }
    // The "Save Usernames" or "Save Passwords" policy of the library's application.
    bool MayStoreFirewallCredential(FirewallCredential which) override;
    // With `store`, the credential becomes the stored one, to be saved by the caller of the
    // prompts (SaveKeptFirewallCredentials); otherwise it becomes the temporary one.
    bool SetFirewallCredential(FirewallCredential which, const YUnicodeString& text,
                               bool store) override;
    // Whether a credential to keep was taken and not yet saved by SaveKeptFirewallCredentials.
    bool HoldsUnsavedCredential() const { return unsavedCredential_; }
    void ClearUnsavedCredential() { unsavedCredential_ = false; }

    // The number of the type's row; 0 ("None") for a name outside the table.
    int GetIntFirewallType() const;
    // The type row's display name; empty for a name outside the table.
    YUnicodeString GetFirewallTypeDisplayName() const;
    const YUnicodeString& GetFirewallName() const { return name_; }
    void SetFirewallName(const YUnicodeString& name) { name_ = name; }

    // --- The configuration value over the seven options -----------------------------------
    // The record's Save, IsModified, Checkpoint, Rollback, ApplyDelta (the options that are
    // modified in the other definition) and Lookup by index (0-6). Save flushes the key:
    // true when the options reached the store; a save that fails (a password that cannot be
    // sealed) writes nothing.
    using OptionRecord::Lookup;

private:
    bool NeedsCredentials() const;
    bool GetCredential(FirewallCredential which, IString* out);

    YUnicodeString name_;
    YUnicodeString temporaryUser_;
    YUnicodeString temporaryPassword_;
    bool unsavedCredential_ = false;
};
