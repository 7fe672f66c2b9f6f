// Writes a hive's tree as its text file (the format is described in registry_hive.h),
// choosing for each value a form that reads back as exactly the stored bytes.
#include <optional>

#include "platform/code_page_codec.h"
#include "platform/hex_digits.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_hive.h"
#include "platform/text.h"

namespace platform {
namespace {

// Turns a tree of keys and values into one text: the header line, then each key's section followed
// by the sections of its sub-keys, depth first. AppendKey writes a section and calls itself for
// the sub-keys, and AppendValue tries a readable form first and falls back to hex bytes. The
// functions append to one string handed down by reference, so the order of the calls is the order
// of the text. Names and strings go through AppendEscaped, which differs between quoted text and
// key paths only in its escapes.
void AppendUnitDigits(char16_t unit, std::string& out) {
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += LowerHexDigit(unit >> shift);
    }
}

// Appends `text` as UTF-8; the units for which `escape` holds are written by `writeEscape`,
// and so is every unpaired surrogate, which UTF-8 cannot carry.
template <class Escape, class WriteEscape>
void AppendEscaped(std::u16string_view text, Escape escape, WriteEscape writeEscape,
                   std::string& out) {
    // Start of the plain text not yet written. For a"b the quote at index 1 flushes "a", its
    // escape is written, runStart becomes 2, and the last flush writes "b".
    std::size_t runStart = 0;
    auto flush = [&](std::size_t end) {
        out += FromUtf16(text.substr(runStart, end - runStart), CP_UTF8);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // A proper pair stays in the run as a whole, so the conversion sees both halves together.
        // A surrogate that gets past this test is therefore unpaired.
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            ++i;
            continue;
        }
        if (escape(unit) || IsSurrogate(unit)) {
            flush(i);
            writeEscape(unit);
            runStart = i + 1;
        }
    }
    flush(text.size());
}

bool IsControl(char16_t unit) {
    return unit < 0x20 || unit == 0x7F;
}

void AppendQuoted(std::u16string_view text, std::string& out) {
    out += '"';
    AppendEscaped(
        text, [](char16_t unit) { return IsControl(unit) || unit == u'"' || unit == u'\\'; },
        [&out](char16_t unit) {
            if (unit == u'"' || unit == u'\\') {
                out += '\\';
                out += static_cast<char>(unit);
            } else {
                out += "\\u";
                AppendUnitDigits(unit, out);
            }
        },
        out);
    out += '"';
}

// The backslash separates keys in a path, so escapes here begin with a percent sign, which must
// then be escaped itself: the name 50% becomes 50%0025.
void AppendKeyName(std::u16string_view name, std::string& out) {
    AppendEscaped(
        name, [](char16_t unit) { return IsControl(unit) || unit == u'%' || unit == u'\\'; },
        [&out](char16_t unit) {
            out += '%';
            AppendUnitDigits(unit, out);
        },
        out);
}

void AppendHexBytes(const std::vector<BYTE>& data, std::string& out) {
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        out += LowerHexDigit(data[i] >> 4);
        out += LowerHexDigit(data[i]);
    }
}

// The data's UTF-16 units, when it has a whole number of them and ends with a NUL.
std::optional<std::u16string> UnitsEndingInNul(const std::vector<BYTE>& data) {
    if (data.size() < 2 || data.size() % 2 != 0) {
        return std::nullopt;
    }
    std::u16string units(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The low byte comes first: the bytes 41 00 give the unit 0x0041.
        units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    if (units.back() != u'\0') {
        return std::nullopt;
    }
    // Just one NUL is taken off; earlier ones stay, so that AppendTextForm can notice them.
    units.pop_back();
    return units;
}

// The text form of a value when one gives back exactly its bytes.
bool AppendTextForm(const RegistryValue& value, std::string& out) {
    if (value.type == REG_DWORD && value.data.size() == 4) {
        // The last byte is widened before its shift, since 0x80 moved up by 24 bits does not fit a
        // signed int. The bytes 01 00 00 00 give dword:00000001.
        const DWORD number = value.data[0] | value.data[1] << 8 | value.data[2] << 16 |
                             static_cast<DWORD>(value.data[3]) << 24;
        out += "dword:";
        for (int shift = 28; shift >= 0; shift -= 4) {
            out += LowerHexDigit(number >> shift);
        }
        return true;
    }
    if (value.type != REG_SZ && value.type != REG_EXPAND_SZ && value.type != REG_MULTI_SZ) {
        return false;
    }
    const std::optional<std::u16string> units = UnitsEndingInNul(value.data);
    if (!units) {
        return false;
    }
    if (value.type != REG_MULTI_SZ) {
        if (units->find(u'\0') != std::u16string::npos) {
            return false;
        }
        out += value.type == REG_SZ ? "sz:" : "expand_sz:";
        AppendQuoted(*units, out);
        return true;
    }
    // Each item ends with its NUL; the closing NUL was taken off above.
    if (!units->empty() && units->back() != u'\0') {
        // For the items a and b the units are now a, NUL, b, NUL. Data holding just a and one NUL
        // leaves "a" without its own NUL, and goes out as hex.
        return false;
    }
    out += "multi_sz:";
    std::u16string_view rest = *units;
    while (!rest.empty()) {
        const std::size_t end = rest.find(u'\0');
        // The prefix ends in a colon and each written item in a quote, so the last character tells
        // whether an item came before.
        if (out.back() == '"') {
            out += ',';
        }
        AppendQuoted(rest.substr(0, end), out);
        rest.remove_prefix(end + 1);
    }
    return true;
}

void AppendValue(const RegistryValue& value, std::string& out) {
    if (value.name.empty()) {
        out += '@';
    } else {
        AppendQuoted(value.name, out);
    }
    out += '=';
    // AppendTextForm appends nothing before it returns false, so the hex form can follow the
    // equals sign directly.
    if (!AppendTextForm(value, out)) {
        if (value.type == REG_BINARY) {
            out += "hex:";
        } else {
            out += "hex(";
            std::string digits;
            // Digits are taken from the lowest up and put in front, without leading zeros: type
            // 0x10 gives 10. The test for empty digits makes type 0 give 0.
            for (DWORD type = value.type; type != 0 || digits.empty(); type >>= 4) {
                digits.insert(digits.begin(), LowerHexDigit(type));
            }
            out += digits;
            out += "):";
        }
        AppendHexBytes(value.data, out);
    }
    out += '\n';
}

void AppendKey(const RegistryKeyNode& key, const std::string& path, bool isRoot, std::string& out) {
    // A root with nothing of its own gets no section; other keys do even when empty, or they would
    // be lost from the text.
    if (!isRoot || !key.values.empty() || !key.security.empty()) {
        out += '[';
        out += path;
        out += "]\n";
        if (!key.security.empty()) {
            out += "security=hex:";
            AppendHexBytes(key.security, out);
            out += '\n';
        }
        for (const RegistryValue& value : key.values) {
            AppendValue(value, out);
        }
    }
    for (const auto& [folded, subKey] : key.subKeys) {
        std::string subPath = path;
        if (!isRoot) {
            subPath += '\\';
        }
        AppendKeyName(subKey->name, subPath);
        AppendKey(*subKey, subPath, false, out);
    }
}

}  // namespace

std::string WriteRegistryHive(const RegistryKeyNode& root) {
    std::string out(kRegistryHiveHeader);
    out += '\n';
    AppendKey(root, std::string(), true, out);
    return out;
}

}  // namespace platform
