// The registry: hives of keys holding typed values, kept as file-backed trees.
//
// Three hives exist, HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, each one
// text file in its own folder under the registry root (ONDREL_REGISTRY_ROOT, else a
// per-user folder under $XDG_CONFIG_HOME); the file format is described in
// registry_hive.h. Key and value names compare without regard to case and keep the
// spelling they were created with; sub-key paths are backslash-separated. Values are raw
// bytes with a type (REG_SZ is stored as given, with or without its terminating NUL).
//
// Every change is made under the hive's lock on the newest copy of the file and saved
// atomically (temporary file, flush, rename), so two processes never lose each other's
// writes; reads see the newest saved copy. HKEY_LOCAL_MACHINE is read-only when the
// process may not write its folder: opening it with write access then fails with
// ERROR_ACCESS_DENIED.
//
// Results are system error codes (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND for a missing key or
// value, ERROR_ACCESS_DENIED, ERROR_MORE_DATA, ERROR_NO_MORE_ITEMS, ...). Sub-keys are
// enumerated in case-insensitive name order, values in the order they were created.
#pragma once

#include "platform/access_rights.h"
#include "platform/errors.h"
#include "platform/security.h"
#include "platform/security_attributes.h"
#include "platform/types.h"

namespace platform {

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = ACCESS_MASK;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(ULONG_PTR{0x80000000});
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(ULONG_PTR{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(ULONG_PTR{0x80000002});

// Value types.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

// Key access rights.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0x0000;
// Dispositions reported by RegCreateKeyExW.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr DWORD ERROR_KEY_DELETED = 1018;
constexpr DWORD ERROR_DATATYPE_MISMATCH = 1629;

// Opens the key at `subKey` below `key`, creating the missing keys along the path (each
// created key gets the attributes' descriptor, or the parent's). `disposition` may be null.
LONG RegCreateKeyExW(HKEY key, const char16_t* subKey, DWORD reserved, char16_t* keyClass,
                     DWORD options, REGSAM access, const SECURITY_ATTRIBUTES* attributes,
                     HKEY* result, DWORD* disposition);
// Opens an existing key; a null or empty sub-key opens the key itself again.
LONG RegOpenKeyExW(HKEY key, const char16_t* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCloseKey(HKEY key);

// Reads a value (a null or empty name is the key's default value). `type` and `data` may be
// null; with a null `data` the size is stored in `*dataSize`; a buffer too small fails with
// ERROR_MORE_DATA and stores the needed size.
LONG RegQueryValueExW(HKEY key, const char16_t* valueName, DWORD* reserved, DWORD* type,
                      BYTE* data, DWORD* dataSize);
LONG RegSetValueExW(HKEY key, const char16_t* valueName, DWORD reserved, DWORD type,
                    const BYTE* data, DWORD dataSize);
LONG RegDeleteValueW(HKEY key, const char16_t* valueName);
// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED otherwise).
LONG RegDeleteKeyW(HKEY key, const char16_t* subKey);

// The value or sub-key at `index`: the name is copied with its terminator when
// `*nameLength` (in characters, terminator included) is large enough, and `*nameLength`
// becomes the name's length without the terminator; otherwise ERROR_MORE_DATA.
// ERROR_NO_MORE_ITEMS past the end.
LONG RegEnumValueW(HKEY key, DWORD index, char16_t* valueName, DWORD* nameLength,
                   DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
LONG RegEnumKeyExW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD* reserved,
                   char16_t* keyClass, DWORD* classLength, FILETIME* lastWriteTime);
// Counts and maximum lengths of the key's sub-keys and values; every out-argument may be
// null.
LONG RegQueryInfoKeyW(HKEY key, char16_t* keyClass, DWORD* classLength, DWORD* reserved,
                      DWORD* subKeys, DWORD* maxSubKeyLength, DWORD* maxClassLength,
                      DWORD* values, DWORD* maxValueNameLength, DWORD* maxValueLength,
                      DWORD* securityDescriptorLength, FILETIME* lastWriteTime);

// The key's own security descriptor, self-relative. Setting needs WRITE_DAC.
LONG RegSetKeySecurity(HKEY key, SECURITY_INFORMATION information,
                       PSECURITY_DESCRIPTOR descriptor);
LONG RegGetKeySecurity(HKEY key, SECURITY_INFORMATION information,
                       PSECURITY_DESCRIPTOR descriptor, DWORD* descriptorLength);

}  // namespace platform
