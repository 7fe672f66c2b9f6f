// A registry hive in memory and its text file: the tree of keys and values that one hive
// file holds, with a parser and a writer that work on bytes only.
//
// The file is UTF-8 text, one item a line (LF, or CR LF when edited elsewhere; a leading
// byte-order mark is skipped):
//
//     ONDREL REGISTRY 1
//     ; a comment; blank lines are ignored
//     []
//     @=sz:"the root key's default value"
//     [Software\Yorlith\Ondrel]
//     security=hex:01,00,04,80,...
//     "Title"=sz:"Say \"hello\"\u000A"
//     "Count"=dword:0000002a
//     "Blob"=hex:00,ff,10
//     "Items"=multi_sz:"one","","three"
//     "Path"=expand_sz:"%HOME%\\bin"
//     "Unterminated"=hex(1):41,00,42,00
//     "Quad"=hex(b):01,00,00,00,00,00,00,00
//
// - The first line is the header "ONDREL REGISTRY 1". A file of no bytes is an empty hive.
// - "[path]" starts a key; the path is the key's names from the hive's root, separated by
//   '\' ("[]" is the root itself). Each name is written as spelled, except that '%', the
//   control characters (below U+0020, and U+007F) and unpaired surrogates are written
//   "%XXXX" (the UTF-16 unit in four hex digits). Names are never empty. Keys that are
//   not listed but lie on a listed key's path exist too; a key is listed at most once.
// - "security=hex:..." gives the key's security descriptor, in self-relative form; it must
//   be a valid one. At most once per key.
// - A value is its name, '=', and its type and data. The name is a quoted text, or '@' for
//   the default value (the empty name). The forms:
//     sz:"text"          REG_SZ, the text's UTF-16 units and a terminating NUL;
//     expand_sz:"text"   REG_EXPAND_SZ, the same;
//     multi_sz:"a","b"   REG_MULTI_SZ, each item with its NUL, then a closing NUL
//                        ("multi_sz:" with no items is the closing NUL alone);
//     dword:0000002a     REG_DWORD, exactly eight hex digits, stored little-endian;
//     hex:01,ff          REG_BINARY, two hex digits a byte, separated by commas;
//     hex(N):01,ff       any type N (hex, up to eight digits) with those raw bytes.
//   The writer uses the text forms only where they give back exactly the stored bytes (a
//   REG_SZ without its NUL, or with a NUL inside, is written as hex(1)), so reading a
//   written hive gives every value's type and bytes unchanged.
// - A quoted text holds UTF-8; '\"' is a quote, '\\' a backslash and '\uXXXX' any UTF-16
//   unit (four hex digits; the writer uses it for control characters and unpaired
//   surrogates). Raw control characters are not allowed inside quotes.
//
// Key and value names compare without regard to case (each UTF-16 unit folded with
// towlower), and keep the spelling they were created with. Sub-keys are kept in the
// order of their folded names; values in the order they were created. Within a key a
// value name appears once.
//
// Anything else is malformed: the parser refuses the whole file (ERROR_BADDB) and tells
// the line; it never trusts a count from the file, and bounds names, depth, size and the
// number of keys by the limits below (a short line can name hundreds of keys, so the
// file's size alone does not bound the memory its tree takes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

// The first line of every hive file.
constexpr std::string_view kRegistryHiveHeader = "ONDREL REGISTRY 1";

// Limits of names, depth and file size; a file beyond them is malformed.
constexpr std::size_t kMaxRegistryKeyNameLength = 255;
constexpr std::size_t kMaxRegistryValueNameLength = 16383;
constexpr std::size_t kMaxRegistryKeyDepth = 512;
constexpr std::size_t kMaxRegistryHiveFileSize = std::size_t{64} << 20;
// Keys of a hive, its root not counted.
constexpr std::size_t kMaxRegistryKeyCount = std::size_t{1} << 15;
// The data of one value: what fits in a hive file in its longest (hex) form.
constexpr std::size_t kMaxRegistryValueSize = kMaxRegistryHiveFileSize / 4;

// A name folded for comparison: each UTF-16 unit through towlower.
std::u16string FoldRegistryName(std::u16string_view name);

struct RegistryValue {
    std::u16string name;  // as spelled; empty for the default value
    DWORD type = 0;
    std::vector<BYTE> data;
};

// A number no other key of this process has had: a key deleted and made again at the same
// path is another key to the handles of the first.
std::uint64_t NewRegistryKeyId();

struct RegistryKeyNode {
    std::uint64_t id = NewRegistryKeyId();  // in this process only; never stored
    std::u16string name;                    // as spelled; empty for the hive's root
    std::vector<BYTE> security;             // self-relative descriptor, or empty for none
    std::vector<RegistryValue> values;      // in creation order
    // Keyed by folded name, so iteration is case-insensitive name order.
    std::map<std::u16string, std::unique_ptr<RegistryKeyNode>> subKeys;

    // The sub-key or value of that name, or null.
    RegistryKeyNode* FindSubKey(std::u16string_view subKeyName) const;
    RegistryValue* FindValue(std::u16string_view valueName);
    const RegistryValue* FindValue(std::u16string_view valueName) const;
    // The sub-key of that name, made (with that spelling) when missing.
    RegistryKeyNode& AddSubKey(std::u16string_view subKeyName);
};

// A copy of the tree, ids included.
RegistryKeyNode CopyRegistryTree(const RegistryKeyNode& root);

// Gives every key of `fresh` (a tree read again from the file) the id of the key at the
// same path in `old`, so that handles opened on the old tree still reach their keys.
void AdoptRegistryKeyIds(RegistryKeyNode& fresh, const RegistryKeyNode& old);

// The number of keys below `root`.
std::size_t CountRegistryKeys(const RegistryKeyNode& root);

// Where and why a hive file did not parse.
struct RegistryHiveError {
    std::size_t line = 0;  // 1-based; 0 for the file as a whole (too large)
    std::string reason;
};

// Parses a hive file. ERROR_SUCCESS with the tree in `root` (replacing what it held), or
// ERROR_BADDB with `error` (may be null) filled and `root` left empty.
DWORD ParseRegistryHive(std::string_view bytes, RegistryKeyNode& root, RegistryHiveError* error);

// The file's bytes for the tree, in the form above.
std::string WriteRegistryHive(const RegistryKeyNode& root);

}  // namespace platform
