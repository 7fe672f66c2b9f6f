// The registry: hives of keys holding typed values, kept as file-backed trees.
//
// Three hives exist, HKEY_CLASSES_ROOT, HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, each a
// tree of its own (the classes hive is not a merged view) kept in one text file,
// "<root>/<hive name>/hive.txt", in the format described in registry_hive.h. Until its
// file exists, the classes hive holds what an installation puts there: the script file
// types and their engines (registry_classes.h). The root is
// ONDREL_REGISTRY_ROOT, else "ondrel-registry" in the user's configuration folder
// ($XDG_CONFIG_HOME); it is read once per process (see registry_test_hooks.h), and the
// folders are made with mode 0700 on the first change. Without either (and no home
// folder) every call fails with ERROR_PATH_NOT_FOUND. The root folder, the hive's folder
// and its files must be the user's (or root's) and writable by nobody else, and none may be
// a symbolic link; otherwise every call on the hive fails with ERROR_ACCESS_DENIED and
// nothing is written (see registry_hive_file.h). Key and value names compare without
// regard to case (locale-independent folding) and keep the spelling they were created
// with; sub-key paths are backslash-separated. Values are raw bytes with a type number:
// REG_SZ is stored as given, with or without its terminating NUL, and any type number is
// kept.
//
// Handles: the predefined hive handles need no opening and carry every right; an opened
// key's handle names its hive and its path and carries the rights it was opened with
// (generic rights mapped to key rights). A call without the right it needs (KEY_SET_VALUE
// to set or delete a value, KEY_QUERY_VALUE to read or list values, KEY_ENUMERATE_SUB_KEYS
// to list sub-keys, KEY_CREATE_SUB_KEY to create one, READ_CONTROL and WRITE_DAC or
// WRITE_OWNER for the descriptor) fails with ERROR_ACCESS_DENIED. A handle that is not a
// key (never opened, or closed: handle values are not reused) gives ERROR_INVALID_HANDLE;
// a handle whose key was deleted (through any handle, by any process) gives
// ERROR_KEY_DELETED, also when a key of the same name has been made since by this process.
// One limit: a key that another process deletes and makes again between two calls of
// this process is taken for the same key (the file tells only the result).
//
// Each key may hold a security descriptor, stored and given back as the calls below say;
// access is decided by the handle's rights only, never by these descriptors. Keys have no
// class (an empty one is reported), and the create options change nothing (every key is
// kept).
//
// Every change is made under the hive's lock on the newest copy of the file and saved
// atomically (temporary file, flush, rename), so two processes never lose each other's
// writes; reads see the newest saved copy. A hive is read-only when the process may not
// write its folder, or, while the folder does not exist yet, the nearest existing folder
// above it (or a test says so): opening or creating a key with any write right
// (KEY_SET_VALUE, KEY_CREATE_SUB_KEY, DELETE, WRITE_DAC, ...), creating a missing key, and
// every change then fail with ERROR_ACCESS_DENIED, while KEY_READ opens work. A hive file
// that does not parse is never written: every call on that hive, reads included, fails
// with ERROR_BADDB until the file is mended (callers take their defaults, as for a missing
// key). A change that would make a hive too large to read back (the limits in
// registry_hive.h) fails with ERROR_FILE_TOO_LARGE and changes nothing.
//
// Results are system error codes (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND for a missing key or
// value, ERROR_ACCESS_DENIED, ERROR_MORE_DATA, ERROR_NO_MORE_ITEMS, a failed save's error,
// ...); the calls do not change the thread's last error. Sub-keys are enumerated in
// case-insensitive name order, values in the order they were created (a replaced value
// keeps its place). The last-write time that RegEnumKeyExW and RegQueryInfoKeyW give is
// the hive file's, the same for every key of the hive.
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
constexpr DWORD REG_QWORD = 11;

// Key access rights.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_NOTIFY = 0x0010;
constexpr REGSAM KEY_CREATE_LINK = 0x0020;
constexpr REGSAM KEY_READ = 0x00020019;
constexpr REGSAM KEY_WRITE = 0x00020006;
constexpr REGSAM KEY_EXECUTE = KEY_READ;
constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;
// Views of a 32-bit and 64-bit registry: there is one view here, so they change nothing.
constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
constexpr REGSAM KEY_WOW64_32KEY = 0x0200;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0x0000;
// Dispositions reported by RegCreateKeyExW.
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// A hive file that does not parse: the hive refuses every call and its file is kept.
constexpr DWORD ERROR_BADDB = 1009;
constexpr DWORD ERROR_KEY_DELETED = 1018;
constexpr DWORD ERROR_DATATYPE_MISMATCH = 1629;

// Opens the key at `subKey` below `key`, creating the missing keys along the path (each
// created key gets the attributes' descriptor, or the parent's). `disposition` may be null.
// An empty name inside the path gives ERROR_BAD_PATHNAME; one trailing backslash is
// allowed.
LONG RegCreateKeyExW(HKEY key, const char16_t* subKey, DWORD reserved, char16_t* keyClass,
                     DWORD options, REGSAM access, const SECURITY_ATTRIBUTES* attributes,
                     HKEY* result, DWORD* disposition);
// Opens an existing key; a null or empty sub-key opens the key itself again.
LONG RegOpenKeyExW(HKEY key, const char16_t* subKey, DWORD options, REGSAM access, HKEY* result);
LONG RegCloseKey(HKEY key);

// Reads a value (a null or empty name is the key's default value). `type` and `data` may be
// null; with a null `data` the size is stored in `*dataSize`; a buffer too small fails with
// ERROR_MORE_DATA and stores the needed size.
LONG RegQueryValueExW(HKEY key, const char16_t* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);
// Sets a value of any type to `dataSize` bytes from `data`. ERROR_INVALID_PARAMETER for a
// name longer than 16383 characters or data larger than kMaxRegistryValueSize (16 MiB),
// checked before the data is read.
LONG RegSetValueExW(HKEY key, const char16_t* valueName, DWORD reserved, DWORD type,
                    const BYTE* data, DWORD dataSize);
LONG RegDeleteValueW(HKEY key, const char16_t* valueName);
// Deletes a key that has no sub-keys (ERROR_ACCESS_DENIED otherwise; ERROR_FILE_NOT_FOUND
// when it does not exist). An empty `subKey` deletes the handle's own key; a hive's root is
// never deleted.
LONG RegDeleteKeyW(HKEY key, const char16_t* subKey);

// The value or sub-key at `index`: the name is copied with its terminator when
// `*nameLength` (in characters, terminator included) is large enough, and `*nameLength`
// becomes the name's length without the terminator; otherwise ERROR_MORE_DATA.
// ERROR_NO_MORE_ITEMS past the end.
LONG RegEnumValueW(HKEY key, DWORD index, char16_t* valueName, DWORD* nameLength, DWORD* reserved,
                   DWORD* type, BYTE* data, DWORD* dataSize);
LONG RegEnumKeyExW(HKEY key, DWORD index, char16_t* name, DWORD* nameLength, DWORD* reserved,
                   char16_t* keyClass, DWORD* classLength, FILETIME* lastWriteTime);
// Counts and maximum lengths of the key's sub-keys and values; every out-argument may be
// null.
LONG RegQueryInfoKeyW(HKEY key, char16_t* keyClass, DWORD* classLength, DWORD* reserved,
                      DWORD* subKeys, DWORD* maxSubKeyLength, DWORD* maxClassLength, DWORD* values,
                      DWORD* maxValueNameLength, DWORD* maxValueLength,
                      DWORD* securityDescriptorLength, FILETIME* lastWriteTime);

// The key's own security descriptor, self-relative. Getting returns the parts named by
// `information` (a key without a descriptor gives one with no parts); when
// `*descriptorLength` is too small: ERROR_INSUFFICIENT_BUFFER with the length needed.
// Setting replaces the parts named by `information` and keeps the others; it needs
// WRITE_DAC for the DACL or SACL and WRITE_OWNER for the owner or group.
LONG RegSetKeySecurity(HKEY key, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor);
LONG RegGetKeySecurity(HKEY key, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor,
                       DWORD* descriptorLength);

}  // namespace platform
