// Reading file types from the classes hive (see file_type_associations.h).
#include "linkdesk/connect/file_type_associations.h"

#include <vector>

#include "foundation/string_numbers.h"
#include "linkdesk/config/helper_commands.h"
#include "platform/registry/registry.h"
#include "platform/text.h"

namespace {

// The text of a string value of the classes hive, without its terminator; empty when the
// key or value is missing, unreadable or holds no text.
YUnicodeString ClassesText(const YUnicodeString& keyPath, const char16_t* valueName) {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyExW(platform::HKEY_CLASSES_ROOT, keyPath, 0, platform::KEY_QUERY_VALUE,
                                &key) != 0) {
        return {};
    }
    YUnicodeString text;
    platform::DWORD type = 0;
    platform::DWORD size = 0;
    // The first query passes no buffer and only learns type and size. Fewer than two bytes cannot
    // hold a single UTF-16 unit.
    if (platform::RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size) == 0 &&
        (type == platform::REG_SZ || type == platform::REG_EXPAND_SZ) && size >= 2) {
        std::vector<platform::BYTE> bytes(size);
        if (platform::RegQueryValueExW(key, valueName, nullptr, &type, bytes.data(), &size) == 0) {
            std::u16string units;
            // Units are put together from byte pairs, low byte first, so 41 00 becomes "A". The
            // bound i + 1 < size drops an odd last byte.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                const auto unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
                // Registry text may lack its terminator or have more after it, so the copy ends at
                // the first zero unit or at the end of the data.
                if (unit == 0) {
                    break;
                }
                units.push_back(unit);
            }
            text = units.c_str();
        }
    }
    // Every path after a successful open comes through here, so the key is closed once whatever
    // the queries returned.
    platform::RegCloseKey(key);
    return text;
}

bool KeyExists(const YUnicodeString& keyPath) {
    platform::HKEY key = nullptr;
    if (platform::RegOpenKeyExW(platform::HKEY_CLASSES_ROOT, keyPath, 0, platform::KEY_QUERY_VALUE,
                                &key) != 0) {
        return false;
    }
    platform::RegCloseKey(key);
    return true;
}

// ParseLong's result is ignored; text without a number leaves the index at 0, the file's first
// icon.
int IndexAfterComma(const YUnicodeString& text) {
    platform::LONG value = 0;
    ParseLong(static_cast<const char16_t*>(text), &value, nullptr);
    return static_cast<int>(value);
}

// The length is tested first, because the view below covers prefix.size() units and must not reach
// past the text.
bool StartsWithNoCase(const YUnicodeString& text, std::u16string_view prefix) {
    return text.GetLength() >= static_cast<int>(prefix.size()) &&
           platform::CompareNoCase(
               std::u16string_view(static_cast<const char16_t*>(text), prefix.size()), prefix) == 0;
}

}  // namespace

// Both outputs are cleared first, so a refused value leaves an empty file name and index 0.
bool ParseDefaultIcon(const YUnicodeString& value, YUnicodeString& iconFile, int& iconIndex) {
    iconFile.Empty();
    iconIndex = 0;
    if (value.GetLength() > 0 && value.GetAt(0) == u'"') {
        const int closing = value.Find(u'"', 1);
        if (closing < 0) {
            return false;
        }
        // For "a.dll",3 with its quotes, the closing quote is at 6, Mid(1, 5) gives a.dll, and the
        // index is read from the rest, ",3". A comma inside the quotes therefore stays part of the
        // path.
        iconFile = value.Mid(1, closing - 1);
        const YUnicodeString rest = value.Mid(closing + 1);
        const int comma = rest.Find(u',');
        if (!iconFile.IsEmpty() && comma >= 0) {
            iconIndex = IndexAfterComma(rest.Mid(comma + 1));
        }
        return true;
    }
    iconFile = value;
    const int comma = iconFile.Find(u',');
    if (!iconFile.IsEmpty() && comma >= 0) {
        // The index is read before the cut, which drops it: shell32.dll,4 has its comma at 11,
        // giving index 4 and the file shell32.dll.
        iconIndex = IndexAfterComma(iconFile.Mid(comma + 1));
        iconFile = iconFile.Left(comma);
    }
    return true;
}

bool ReadProgIdAssociation(const char16_t* progId, FileTypeDefinition* definition) {
    if (progId == nullptr || progId[0] == 0 || definition == nullptr) {
        return false;
    }
    const YUnicodeString classKey(progId);
    if (!KeyExists(classKey)) {
        return false;
    }
    const YUnicodeString description = ClassesText(classKey, nullptr);
    // A class without a description goes by its own key name.
    definition->typeName = description.IsEmpty() ? classKey : description;

    definition->program = ClassesText(classKey + u"\\shell\\open\\command", nullptr);
    ExpandEnvironmentVariables(definition->program);

    const YUnicodeString icon = ClassesText(classKey + u"\\DefaultIcon", nullptr);
    // Name and program are already filled in when an unclosed quote makes this fail, and they stay
    // in the definition.
    if (!ParseDefaultIcon(icon, definition->iconFile, definition->iconIndex)) {
        return false;
    }
    ExpandEnvironmentVariables(definition->iconFile);
    return true;
}

bool ReadExtensionAssociation(const char16_t* extension, FileTypeDefinition* definition) {
    if (extension == nullptr || definition == nullptr) {
        return false;
    }
    definition->Reset();
    YUnicodeString bare(extension);
    if (bare.GetLength() > 0 && bare.GetAt(0) == u'.') {
        bare = bare.Mid(1);
    }
    // Added before the first lookup, so even a definition whose read fails carries its extension.
    definition->extensions.Add(bare);
    const YUnicodeString extensionKey = YUnicodeString(u".") + bare;
    if (!KeyExists(extensionKey)) {
        return false;
    }
    const YUnicodeString className = ClassesText(extensionKey, nullptr);
    // An extension without a class gets a made-up description: "log" becomes "LOG File".
    if (className.IsEmpty()) {
        YUnicodeString upper = bare;
        upper.MakeUpper();
        definition->typeName = upper + u" File";
    } else if (StartsWithNoCase(className, u"CLSID\\")) {
        return false;
    } else if (!ReadProgIdAssociation(className, definition)) {
        // The class is missing or its icon value is malformed. The class name becomes the type
        // name, and any program already read is kept.
        definition->typeName = className;
    }
    // The command under the extension's own key is only a fallback for a class that gave none.
    if (definition->program.IsEmpty()) {
        definition->program = ClassesText(extensionKey + u"\\shell\\open\\command", nullptr);
        ExpandEnvironmentVariables(definition->program);
    }
    const YUnicodeString contentType = ClassesText(extensionKey, u"Content Type");
    if (contentType.IsEmpty()) {
        definition->transferType = kTransferUseGlobal;
    } else {
        // "text/plain" gives ASCII and "image/png" gives binary; without a content type the global
        // setting decides.
        definition->transferType =
            StartsWithNoCase(contentType, u"text") ? kTransferAscii : kTransferBinary;
    }
    return true;
}
