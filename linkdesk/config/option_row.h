// The descriptor of one stored option, the same for every scope (global options, sessions,
// terminal settings, firewalls, remote hosts): its stored name, kind and default, the range
// its numbers must keep, the stored values it reads as others, an older value name it reads
// when its own is absent, the global option a tri-state defers to, and the name the
// file-transfer program stores it under.
//
// The tables of a scope are lists of these rows (terminal_options.h and its neighbours),
// built at compile time with the builders below:
//     Number(u"Idle Timeout", 0).Mapped(kIdleNever).Clamped(10, 9999999)
// Loading applies what a row says (option_record.h); rules that read several options are
// the configuration class's own.
//
// Legacy forms are read, never written: a stored value of the map and an older value name
// change what loads, and the next save writes the current form under the current name.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

enum class OptionKind : std::uint8_t {
    Flag,           // YProfile<bool>: a DWORD 0 or 1
    Number,         // YProfile<int>
    Unsigned,       // YProfile<unsigned int>
    UnsignedLong,   // YProfile<unsigned long>
    TriState,       // YProfile<YTriState>: 0 off, 1 on, 2 the global option
    Text,           // YProfileString
    SecureText,     // YProfileSecureString: a text wiped when freed (user names)
    ControlText,    // YProfileControlText: a text with line breaks
    Encoded,        // YProfileEncodedString: read encoded or sealed, written sealed
    Secret,         // YProfileBlowfishString: a password, read in any form, written sealed
    MultiLine,      // YProfileMultiLineString
    TextList,       // YProfileStringList (multi-string)
    Placement,      // YProfileWindowPlacement (44-byte record)
    Font,           // YProfileLogFont (96-byte record)
    Margins,        // YProfileMarginData (32-byte record)
    Colors,         // YProfileCustomColors (64-byte record)
    ListViewState,  // YProfileListViewState
    FrameState,     // YProfileExplorerFrameState
    Blob,           // YProfileBlob
    SerialGroup,    // YSerialDeviceConfig: the name is the prefix, "Printer Port" the port
    ColorSchemes,   // ProfileColorSchemeList under the top-level key "Color Schemes"
    Keymap,         // ProfileKeymap
};

// What a number outside its range loads as.
enum class OptionOutOfRange : std::uint8_t {
    Clamp,       // the nearer bound
    UseDefault,  // the row's default
};

// A stored value read as another: a number or a text (exact comparison).
struct OptionValueMap {
    std::int64_t storedNumber;
    std::int64_t number;
    const char16_t* storedText;
    const char16_t* text;
};

// Row flags.
inline constexpr unsigned kOptionNotInTable = 1;  // loaded and merged, not saved as a whole
inline constexpr unsigned kOptionNotMerged = 2;   // a settings import leaves it alone

struct OptionRow {
    const char16_t* name = nullptr;
    OptionKind kind = OptionKind::Flag;
    std::int64_t number = 0;         // the default of flags, numbers and tri-states
    const char16_t* text = nullptr;  // the default of texts and text-form states
    const void* record = nullptr;    // the default of a record kind; null: the kind's own
    bool ranged = false;             // numbers keep [minimum, maximum]
    OptionOutOfRange outOfRange = OptionOutOfRange::Clamp;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
    std::span<const OptionValueMap> values;  // stored values read as others
    const char16_t* legacyName = nullptr;    // read when the row's own value is absent
    const char16_t* variantName = nullptr;   // the file-transfer program's name
    int globalLink = -1;                     // a tri-state's global option (its row index)
    unsigned flags = 0;

    // --- Builders of the tables ---------------------------------------------------------
    constexpr OptionRow Clamped(std::int64_t low, std::int64_t high) const {
        return WithRange(low, high, OptionOutOfRange::Clamp);
    }
    constexpr OptionRow DefaultOutside(std::int64_t low, std::int64_t high) const {
        return WithRange(low, high, OptionOutOfRange::UseDefault);
    }
    // (Each builder copies the row and sets its field: clang 14 cannot call a member
    // template here in a constant expression.)
    constexpr OptionRow Mapped(std::span<const OptionValueMap> map) const {
        OptionRow row = *this;
        row.values = map;
        return row;
    }
    constexpr OptionRow Legacy(const char16_t* older) const {
        OptionRow row = *this;
        row.legacyName = older;
        return row;
    }
    constexpr OptionRow Variant(const char16_t* transferName) const {
        OptionRow row = *this;
        row.variantName = transferName;
        return row;
    }
    constexpr OptionRow LinkedTo(int globalRow) const {
        OptionRow row = *this;
        row.globalLink = globalRow;
        return row;
    }
    constexpr OptionRow WithRecord(const void* defaultRecord) const {
        OptionRow row = *this;
        row.record = defaultRecord;
        return row;
    }
    constexpr OptionRow WithFlags(unsigned more) const {
        OptionRow row = *this;
        row.flags |= more;
        return row;
    }

private:
    constexpr OptionRow WithRange(std::int64_t low, std::int64_t high, OptionOutOfRange how) const {
        OptionRow row = *this;
        row.ranged = true;
        row.minimum = low;
        row.maximum = high;
        row.outOfRange = how;
        return row;
    }
};

// The builders the tables start from.
namespace option_rows {

constexpr OptionRow Row(const char16_t* name, OptionKind kind, std::int64_t number = 0,
                        const char16_t* text = nullptr) {
    OptionRow row;
    row.name = name;
    row.kind = kind;
    row.number = number;
    row.text = text;
    return row;
}
constexpr OptionRow Flag(const char16_t* name, bool value) {
    return Row(name, OptionKind::Flag, value ? 1 : 0);
}
constexpr OptionRow Number(const char16_t* name, std::int64_t value) {
    return Row(name, OptionKind::Number, value);
}
constexpr OptionRow Unsigned(const char16_t* name, std::int64_t value) {
    return Row(name, OptionKind::Unsigned, value);
}
constexpr OptionRow TriState(const char16_t* name) {
    return Row(name, OptionKind::TriState, 2);
}
constexpr OptionRow Text(const char16_t* name, const char16_t* value = u"") {
    return Row(name, OptionKind::Text, 0, value);
}
constexpr OptionRow Kind(const char16_t* name, OptionKind kind, const char16_t* text = u"") {
    return Row(name, kind, 0, text);
}

}  // namespace option_rows

inline constexpr std::int64_t kOptionNoLimit = std::numeric_limits<std::int32_t>::max();
