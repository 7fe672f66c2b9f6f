// Reads a hive file into its tree (the format is described in registry_hive.h). The whole
// file is refused at the first malformed line, so that a damaged hive is never taken for
// a smaller one.
#include <set>

#include "platform/errors.h"
#include "platform/hex_digits.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_hive.h"
#include "platform/security.h"
#include "platform/text.h"

namespace platform {
namespace {

// Works by consuming text from the front: the Take helpers and StartsWith receive a view by
// reference, cut off what they recognised and return false on anything malformed. HiveParser
// splits the bytes into lines, and a key line sets the current key that the security and value
// lines after it fill. Callers check that a line's text is used up, so trailing characters are an
// error too. Nodes are added straight to the caller's tree as lines are read, which is why
// ParseRegistryHive empties that tree again when a later line fails.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Removes the prefix only on a match and otherwise leaves the text as it was, so callers can try
// one form after another on the same view.
bool StartsWith(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) {
        return false;
    }
    text.remove_prefix(prefix.size());
    return true;
}

// Up to `maxDigits` hex digits (at least one) as a number.
bool TakeHexNumber(std::string_view& text, std::size_t maxDigits, DWORD& number) {
    std::size_t count = 0;
    number = 0;
    while (count < text.size() && HexDigitValue(text[count]) >= 0) {
        // One digit too many fails instead of being left for the caller, so a number of up to
        // eight digits cannot shift bits out of the DWORD.
        if (count == maxDigits) {
            return false;
        }
        number = number << 4 | static_cast<DWORD>(HexDigitValue(text[count]));
        ++count;
    }
    text.remove_prefix(count);
    return count > 0;
}

// Exactly four hex digits: one UTF-16 unit.
bool TakeUnit(std::string_view& text, char16_t& unit) {
    if (text.size() < 4) {
        return false;
    }
    DWORD number = 0;
    std::string_view digits = text.substr(0, 4);
    // TakeHexNumber stops at the first character that is not a hex digit: for "12G4" it takes "12"
    // and leaves "G4", so the emptiness check is what demands all four.
    if (!TakeHexNumber(digits, 4, number) || !digits.empty()) {
        return false;
    }
    text.remove_prefix(4);
    unit = static_cast<char16_t>(number);
    return true;
}

// Appends well-formed UTF-8 as UTF-16; false for anything else.
bool AppendUtf8(std::string_view run, std::u16string& out) {
    // MultiByteToWideChar returns 0 for an empty input as it does for a failure, so an empty run,
    // such as the one between two escapes, must succeed here.
    if (run.empty()) {
        return true;
    }
    // The first call only counts the UTF-16 units, so the output can grow by exactly that many
    // before the second call converts into the new part.
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, run.data(),
                                          static_cast<int>(run.size()), nullptr, 0);
    if (units <= 0) {
        return false;
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(units));
    return MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, run.data(),
                               static_cast<int>(run.size()), out.data() + start, units) == units;
}

// A quoted text: '"', UTF-8 with the escapes \" \\ \uXXXX, '"'.
bool TakeQuoted(std::string_view& text, std::u16string& out) {
    out.clear();
    if (!StartsWith(text, "\"")) {
        return false;
    }
    for (;;) {
        std::size_t run = 0;
        while (run < text.size() && text[run] != '"' && text[run] != '\\' &&
               !IsControl(text[run])) {
            ++run;
        }
        if (!AppendUtf8(text.substr(0, run), out)) {
            return false;
        }
        text.remove_prefix(run);
        // Either the text ended before its closing quote or a raw control character follows; both
        // are malformed.
        if (text.empty() || IsControl(text[0])) {
            return false;
        }
        const char c = text[0];
        text.remove_prefix(1);
        if (c == '"') {
            return true;
        }
        // A backslash escape.
        if (StartsWith(text, "\"")) {
            out += u'"';
        } else if (StartsWith(text, "\\")) {
            out += u'\\';
        } else if (StartsWith(text, "u")) {
            char16_t unit = 0;
            if (!TakeUnit(text, unit)) {
                return false;
            }
            // The unit goes in as it is, without passing AppendUtf8, so an unpaired surrogate can
            // be read back although the UTF-8 conversion would refuse one.
            out += unit;
        } else {
            return false;
        }
    }
}

// "xx,xx,...", or nothing; the bytes are appended.
bool TakeHexBytes(std::string_view& text, std::vector<BYTE>& out) {
    out.clear();
    // No digits at all is a valid empty value here; ParseSecurity, which needs some bytes, refuses
    // the empty result itself.
    if (text.empty()) {
        return true;
    }
    for (;;) {
        if (text.size() < 2 || HexDigitValue(text[0]) < 0 || HexDigitValue(text[1]) < 0) {
            return false;
        }
        out.push_back(static_cast<BYTE>(HexDigitValue(text[0]) << 4 | HexDigitValue(text[1])));
        text.remove_prefix(2);
        if (text.empty()) {
            return true;
        }
        // After a comma the loop demands another two digits, so "00,ff" is read but "00," fails.
        if (!StartsWith(text, ",")) {
            return false;
        }
    }
}

// Adds each unit low byte first, so U+0041 becomes 41 00. Existing data is kept, which lets a
// multi_sz value be built item by item.
void AppendUnits(std::u16string_view units, bool withNul, std::vector<BYTE>& data) {
    for (const char16_t unit : units) {
        data.push_back(static_cast<BYTE>(unit & 0xFF));
        data.push_back(static_cast<BYTE>(unit >> 8));
    }
    if (withNul) {
        data.push_back(0);
        data.push_back(0);
    }
}

// One name of a key path: UTF-8 with "%XXXX" escapes, never empty.
bool DecodeKeyName(std::string_view text, std::u16string& name) {
    name.clear();
    while (!text.empty()) {
        std::size_t run = 0;
        while (run < text.size() && text[run] != '%' && !IsControl(text[run])) {
            ++run;
        }
        if (!AppendUtf8(text.substr(0, run), name)) {
            return false;
        }
        text.remove_prefix(run);
        if (text.empty()) {
            break;
        }
        char16_t unit = 0;
        // The run stopped at '%' or at a control character; the latter fails the '%' test, so
        // control characters get into a name only when escaped.
        if (!StartsWith(text, "%") || !TakeUnit(text, unit)) {
            return false;
        }
        name += unit;
    }
    // The backslash test catches one written as "%005C", which would otherwise give a name
    // containing the path separator. The length is counted in UTF-16 units after decoding.
    return !name.empty() && name.find(u'\\') == std::u16string::npos &&
           name.size() <= kMaxRegistryKeyNameLength;
}

class HiveParser {
public:
    explicit HiveParser(RegistryKeyNode& root) : root_(root) {}

    bool Parse(std::string_view bytes) {
        // The result is ignored because the mark is optional.
        StartsWith(bytes, kByteOrderMark);
        bool sawHeader = false;
        while (!bytes.empty()) {
            ++line_;
            const std::size_t end = bytes.find('\n');
            std::string_view text = bytes.substr(0, end);
            // The last line may lack its LF; the rest of the bytes is then taken as that line and
            // the loop ends.
            bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
            while (!text.empty() &&
                   (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) {
                text.remove_suffix(1);
            }
            while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
                text.remove_prefix(1);
            }
            if (!sawHeader) {
                if (text != kRegistryHiveHeader) {
                    return Fail("the file does not start with \"ONDREL REGISTRY 1\"");
                }
                sawHeader = true;
                continue;
            }
            if (text.empty() || text.front() == ';') {
                continue;
            }
            if (!ParseLine(text)) {
                return false;
            }
        }
        return true;
    }

    RegistryHiveError error;

private:
    // Returns false so that a caller can record the reason and give up in one statement.
    bool Fail(std::string reason) {
        error.line = line_;
        error.reason = std::move(reason);
        return false;
    }

    bool ParseLine(std::string_view text) {
        if (text.front() == '[') {
            return ParseKeyHeader(text);
        }
        if (current_ == nullptr) {
            return Fail("an entry before the first key");
        }
        // Cannot be mistaken for a value, whose line must begin with a quote or '@'.
        if (StartsWith(text, "security=")) {
            return ParseSecurity(text);
        }
        return ParseValue(text);
    }

    bool ParseKeyHeader(std::string_view text) {
        if (text.size() < 2 || text.back() != ']') {
            return Fail("a key line must end with ']'");
        }
        std::string_view path = text.substr(1, text.size() - 2);
        RegistryKeyNode* key = &root_;
        std::size_t depth = 0;
        std::u16string name;
        // For "[]" the path is empty, the loop is skipped and the key stays the root.
        while (!path.empty()) {
            const std::size_t separator = path.find('\\');
            if (!DecodeKeyName(path.substr(0, separator), name)) {
                return Fail("a malformed key name");
            }
            if (++depth > kMaxRegistryKeyDepth) {
                return Fail("the key lies too deep");
            }
            RegistryKeyNode& parent = *key;
            // Comparing the size before and after AddSubKey shows whether a key was made, so
            // parents that are only implied count too. "[A\B]" followed by "[A\C]" counts two
            // keys, then one more.
            const std::size_t siblings = parent.subKeys.size();
            key = &parent.AddSubKey(name);
            if (parent.subKeys.size() != siblings && ++keyCount_ > kMaxRegistryKeyCount) {
                return Fail("the hive holds too many keys");
            }
            if (separator == std::string_view::npos) {
                break;
            }
            path.remove_prefix(separator + 1);
            // Without this test "[A\]" would end the loop quietly and be taken for "[A]".
            if (path.empty()) {
                return Fail("a key path ends with '\\'");
            }
        }
        // Nodes are told apart by address, which stays fixed because the parent's map holds them
        // through unique_ptr. A parent made only on the way to another key is not in the set, so
        // it can still be listed later.
        if (!listed_.insert(key).second) {
            return Fail("a key listed twice");
        }
        current_ = key;
        valueNames_.clear();
        return true;
    }

    bool ParseSecurity(std::string_view text) {
        std::vector<BYTE> bytes;
        if (!StartsWith(text, "hex:") || !TakeHexBytes(text, bytes) || !text.empty()) {
            return Fail("a malformed security line");
        }
        // Non-empty bytes can stand for "already seen" because an empty descriptor is refused
        // below.
        if (!current_->security.empty()) {
            return Fail("a key with two security lines");
        }
        if (bytes.empty() ||
            !IsValidRelativeSecurityDescriptor(bytes.data(), static_cast<ULONG>(bytes.size()), 0)) {
            return Fail("a security descriptor that is not valid");
        }
        current_->security = std::move(bytes);
        return true;
    }

    bool ParseValue(std::string_view text) {
        RegistryValue value;
        if (!StartsWith(text, "@")) {
            if (!TakeQuoted(text, value.name)) {
                return Fail("a malformed value name");
            }
            if (value.name.size() > kMaxRegistryValueNameLength) {
                return Fail("a value name too long");
            }
        }
        if (!StartsWith(text, "=") || !ParseData(text, value) || !text.empty()) {
            return Fail("a malformed value");
        }
        // Names are compared folded, so "Count" and "COUNT" clash, and so do @ and a quoted empty
        // name.
        if (!valueNames_.insert(FoldRegistryName(value.name)).second) {
            return Fail("a value listed twice");
        }
        current_->values.push_back(std::move(value));
        return true;
    }

    static bool ParseData(std::string_view& text, RegistryValue& value) {
        std::u16string item;
        const bool expand = StartsWith(text, "expand_sz:");
        if (expand || StartsWith(text, "sz:")) {
            value.type = expand ? REG_EXPAND_SZ : REG_SZ;
            if (!TakeQuoted(text, item)) {
                return false;
            }
            AppendUnits(item, true, value.data);
            return true;
        }
        if (StartsWith(text, "multi_sz:")) {
            value.type = REG_MULTI_SZ;
            if (!text.empty()) {
                // A comma must be followed by another item, so a trailing comma is refused.
                do {
                    if (!TakeQuoted(text, item)) {
                        return false;
                    }
                    AppendUnits(item, true, value.data);
                } while (StartsWith(text, ","));
            }
            // Adds the closing NUL unit: a single item "a" gives 61 00 00 00 00 00, and no items
            // give 00 00.
            AppendUnits(u"", true, value.data);
            return true;
        }
        if (StartsWith(text, "dword:")) {
            value.type = REG_DWORD;
            DWORD number = 0;
            // The size test is needed because TakeHexNumber also accepts fewer digits.
            if (text.size() != 8 || !TakeHexNumber(text, 8, number)) {
                return false;
            }
            // Stores the low byte first whatever the machine's byte order: 0000002a becomes 2a 00
            // 00 00.
            for (int shift = 0; shift < 32; shift += 8) {
                value.data.push_back(static_cast<BYTE>(number >> shift));
            }
            return true;
        }
        if (StartsWith(text, "hex:")) {
            value.type = REG_BINARY;
            return TakeHexBytes(text, value.data);
        }
        if (StartsWith(text, "hex(")) {
            // The bytes are not checked against the type, so hex(4):01 gives a REG_DWORD of one
            // byte; code that uses the data must check its size.
            if (!TakeHexNumber(text, 8, value.type) || !StartsWith(text, "):")) {
                return false;
            }
            return TakeHexBytes(text, value.data);
        }
        return false;
    }

    RegistryKeyNode& root_;
    // Null until the first key line, which is how an entry before it is noticed.
    RegistryKeyNode* current_ = nullptr;
    std::set<const RegistryKeyNode*> listed_;
    std::set<std::u16string> valueNames_;  // folded, of the current key
    std::size_t line_ = 0;
    std::size_t keyCount_ = 0;
};

}  // namespace

DWORD ParseRegistryHive(std::string_view bytes, RegistryKeyNode& root, RegistryHiveError* error) {
    root = RegistryKeyNode{};
    RegistryHiveError failure;
    bool parsed = false;
    // Checked before any line is read, so the error's line stays 0.
    if (bytes.size() > kMaxRegistryHiveFileSize) {
        failure.reason = "the file is too large";
    } else {
        HiveParser parser(root);
        parsed = parser.Parse(bytes);
        failure = std::move(parser.error);
    }
    if (parsed) {
        return ERROR_SUCCESS;
    }
    root = RegistryKeyNode{};
    if (error != nullptr) {
        *error = std::move(failure);
    }
    return ERROR_BADDB;
}

}  // namespace platform
