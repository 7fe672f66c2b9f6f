// Whether the configuration may keep user names and passwords, as administrators decide
// through the policies "Save Usernames" and "Save Passwords" (profile/policies.h); the
// file-transfer product ("Ferrowin...") also honours its older "Disable Passwords" value.
//
// Each answer is computed once and kept for the life of the process, so the product name
// of the first call decides; a "no" to user names is not kept for passwords, which ask
// again. Two first calls at once may both compute the same answer.
#pragma once

// "Save Usernames" (default: allowed).
bool AllowSaveUsernames(const char16_t* productName, const char16_t* subKeyName);

// False whenever user names may not be saved. Otherwise, for products other than the
// file-transfer product, "Save Passwords" (default: allowed); for the file-transfer
// product, in this order: the maker-wide "Save Passwords" (non-zero allows), "Disable
// Passwords" in its product key, then in the key of the older FTP product "Marrowfin"
// (zero allows), else allowed.
bool AllowSavePasswords(const char16_t* productName, const char16_t* subKeyName);

// The policies of an application's configuration (its key "Global"): `application` null
// or empty means the library's application (application_name.h).
bool CanSaveUsernames(const char16_t* application);
bool CanSavePasswords(const char16_t* application);

// Forgets both kept answers, so that each test case starts as a new process would.
void ResetCredentialPoliciesForTesting();
