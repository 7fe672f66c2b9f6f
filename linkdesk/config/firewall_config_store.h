// The firewall definitions in the configuration store: the key "Firewalls" of the current
// store holds one key per definition, named after it. A key there is a definition when it
// has a values file of its own (the test sessions use: a DWORD "Is Session"); a key that is
// only a folder is not.
//
// These are the session database's firewall operations (GetFirewall, FirewallExists,
// SaveFirewall). Each opens the current store for the call. Lookups only read.
#pragma once

#include "foundation/report.h"
#include "linkdesk/config/firewall_config.h"

inline constexpr char16_t kFirewallsKey[] = u"Firewalls";

// The definition named `name`, with one reference that the caller releases: for "None"
// (exact) a new definition without a key; else the one loaded from its key when that key
// is a definition; else null, also for a name that cannot be a store name.
FirewallConfig* LoadFirewallConfig(const YUnicodeString& name);

// Whether LoadFirewallConfig gives a definition ("None" always exists); reads no values.
bool FirewallConfigExists(const YUnicodeString& name);

// Saves the definition under its name with `force`. Nothing for "None". When its key is a
// definition the object saves itself there; otherwise a copy of it is made on the new key
// and saved. False when the values did not all reach the store (nothing is written then, so
// a new definition leaves no file), or when the name cannot be a store name
// (LDK_E_INVALID_STORE_NAME in the report, which may be null).
bool SaveFirewallConfig(FirewallConfig& config, bool force, IReportMessageParams* report = nullptr);

// Saves a definition that took a credential the user chose to keep (SetFirewallCredential
// with `store`) once every prompt was answered: the definition never saves itself, and
// prompts that were cancelled (a credential its type needs is still missing) leave its file
// as it was. False only when the save failed; what was not saved stays in the definition
// for its life.
bool SaveKeptFirewallCredentials(FirewallConfig& config);
