// Administrative policies and the product's registry keys.
//
// A policy is a REG_DWORD value (non-zero: on) that an administrator puts into one of a
// fixed list of registry locations to override the user's configuration; the first
// location that holds the value decides. A value of another type counts as absent, and a
// location that cannot be read is passed over. Every read goes through a read-only
// registry store, so nothing here creates or changes a key.
//
// The same unit expands paths relative to the folder the program was started in.
#pragma once

#include <span>

#include "foundation/strings.h"
#include "platform/types.h"

// The policies the terminal program reads, with sub-key "Global": scripting is disabled
// when on (default off); the chat window offers sending to all tabs unless off (default on).
inline constexpr char16_t kPolicyDisableAllScripting[] = u"Disable All Scripting";
inline constexpr char16_t kPolicySendChatToAllTabs[] = u"Send Chat to All Tabs";

// The maker's root key under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER: "SOFTWARE\Yorlith".
YUnicodeString GetMakerRegistryRoot();

// The path (without hive) of the product's key: the current form "SOFTWARE\Yorlith\<product>"
// or the legacy form "SOFTWARE\Yorlith Systems\<product>" (with " 3.0" appended when the
// name contains "Ondrel" or "Quelltern"), whichever opens first, trying the current then the
// legacy form under HKEY_LOCAL_MACHINE, then both under HKEY_CURRENT_USER; the current form
// when none opens.
YUnicodeString GetProductRegistryKey(const char16_t* productName);

// The maker-wide locations, in this order: the policy key "Software\Policies\Yorlith" under
// HKEY_LOCAL_MACHINE, then under HKEY_CURRENT_USER, then "SOFTWARE\Yorlith\Global" under
// HKEY_LOCAL_MACHINE. False when none holds the value.
bool GetPolicyDword(const char16_t* valueName, platform::DWORD& value);

// A REG_BINARY value of exactly `bytes.size()` bytes from the first of the maker-wide
// locations above that holds one; false (and `bytes` unspecified) when none does.
bool GetPolicyBinary(const char16_t* valueName, std::span<platform::BYTE> bytes);

// The product's locations under HKEY_LOCAL_MACHINE, in this order: the sub-key of the key
// GetProductRegistryKey answers, then (only for product names beginning with "Quelltern" or
// "Ondrel", in any case) the sub-key of "SOFTWARE\Yorlith Systems\<product> 3.0". False at
// once when the product or sub-key name is null.
bool GetProductPolicyDword(const char16_t* valueName, const char16_t* productName,
                           const char16_t* subKeyName, platform::DWORD& value);

// The policy's setting (value != 0) from the first location that holds it: the maker-wide
// locations, then the product's; `defaultValue` when none does.
bool GetPolicyBool(const char16_t* valueName, const char16_t* productName,
                   const char16_t* subKeyName, bool defaultValue);

// Keeps a copy of the folder against which ExpandConfigRelativePath expands; null forgets
// it. The program sets it once at start-up to its current folder.
void SetRelativePathRoot(const char16_t* folder);

// With R the folder set by SetRelativePathRoot: "." gives R; "./x" (or ".\x") gives R
// followed by the path from its separator on (one separator between them when R ends in
// one, as "/" does); ".." gives the parent of R (R, without trailing separators, up to its
// last separator, '/' or '\'; "/" for "/" and for a folder just below it), and "../x" (or
// "..\x") that parent followed by the path from its separator on. Only the first level is
// expanded. Any other path, a path when no root is set, and ".." forms when R has no
// separator, come back unchanged.
YUnicodeString ExpandConfigRelativePath(const YUnicodeString& path);
