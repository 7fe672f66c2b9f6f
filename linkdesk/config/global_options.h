// The catalogue of the global options: every option of the key "Global", in the order the
// global configuration keeps, loads and saves them, with its stored name, its kind, its
// default and the rule that adjusts it at load.
//
// The catalogue is data: GlobalConfig builds one option object per entry from it, and the
// reviewed file of all names, kinds and defaults in the tests guards it as a whole.
//
// Some options exist once per product family: the entry then names the key of the
// file-transfer program too (" FRW" suffix or "FRW " prefix), used instead of the first
// when the running application's name does not contain "Ondrel".
#pragma once

#include <cstdint>
#include <span>

enum class GlobalOptionKind : std::uint8_t {
    Flag,           // YProfile<bool>, a DWORD 0 or 1
    Number,         // YProfile<int>
    Unsigned,       // YProfile<unsigned int>
    UnsignedLong,   // YProfile<unsigned long>
    Text,           // YProfileString
    Placement,      // YProfileWindowPlacement (44-byte record)
    ListViewState,  // YProfileListViewState
    FrameState,     // YProfileExplorerFrameState
    TextList,       // YProfileStringList (multi-string)
    Font,           // YProfileLogFont (96-byte record)
    Margins,        // YProfileMarginData (32-byte record)
    Colors,         // YProfileCustomColors (64-byte record)
    Blob,           // YProfileBlob
    SerialGroup,    // YSerialDeviceConfig of the printer ("Printer " + member, "Printer Port")
    ColorSchemes,   // ProfileColorSchemeList under the top-level key "Color Schemes"
};

// What adjusts an option's default or its loaded value.
enum class GlobalOptionRule : std::uint8_t {
    None,
    // Default 1 when the key held a "Version" value (an existing configuration), else 0.
    ShownWhenVersionExisted,
    // Default: the current time in seconds since 1970.
    CurrentTime,
    // The 16 colours of the ANSI colour table (else the 16 custom colours are white).
    AnsiColors,
    // A loaded number outside [minimum, maximum] is used as the nearer bound.
    Clamp,
    // A loaded transfer type other than 1, 2 or 3 is used as 3.
    TransferType,
};

// Entry flags.
inline constexpr unsigned kGlobalOptionNotInTable = 1;  // loaded and merged, never saved
inline constexpr unsigned kGlobalOptionNotMerged = 2;   // a settings import leaves it alone

struct GlobalOptionEntry {
    const char16_t* name;
    const char16_t* transferName;  // the file-transfer program's key, or null
    GlobalOptionKind kind;
    std::int64_t number;   // the default of numbers and flags
    const char16_t* text;  // the default of texts and frame states
    GlobalOptionRule rule;
    int minimum;
    int maximum;
    unsigned flags;
};

// The whole catalogue, in table order.
std::span<const GlobalOptionEntry> GlobalOptionCatalogue();

// The name an entry is stored under in the running application.
const char16_t* GlobalOptionName(const GlobalOptionEntry& entry, bool transferProgram);

// The defaults of the record options.
inline constexpr char16_t kGlobalConfigVersion[] = u"7B2F2717-85C8-4729-8394-3B7697039CEB";
