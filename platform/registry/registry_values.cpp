// Reading, writing, deleting and listing the values of a registry key.
#include <cstring>

#include "platform/registry/registry_state.h"

namespace platform {
namespace {

// Stores a value's type and data for the caller: with a null `data` only the size is
// asked for; a buffer too small gets ERROR_MORE_DATA and the size needed.
DWORD CopyValueData(const RegistryValue& value, DWORD* type, BYTE* data, DWORD* dataSize) {
    if (type != nullptr) {
        *type = value.type;
    }
    const auto size = static_cast<DWORD>(value.data.size());
    if (data == nullptr) {
        if (dataSize != nullptr) {
            *dataSize = size;
        }
        return ERROR_SUCCESS;
    }
    if (*dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    if (size > 0) {
        std::memcpy(data, value.data.data(), size);
    }
    *dataSize = size;
    return ERROR_SUCCESS;
}

std::u16string_view NameOrDefault(const char16_t* valueName) {
    return valueName == nullptr ? std::u16string_view() : std::u16string_view(valueName);
}

}  // namespace

LONG RegQueryValueExW(HKEY key, const char16_t* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize) {
    static_cast<void>(reserved);
    if (data != nullptr && dataSize == nullptr) {
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    }
    const std::u16string_view name = NameOrDefault(valueName);
    return static_cast<LONG>(
        ReadRegistryKey(key, KEY_QUERY_VALUE, [&](const RegistryKeyNode& node) -> DWORD {
            const RegistryValue* value = node.FindValue(name);
            return value == nullptr ? ERROR_FILE_NOT_FOUND
                                    : CopyValueData(*value, type, data, dataSize);
        }));
}

LONG RegSetValueExW(HKEY key, const char16_t* valueName, DWORD reserved, DWORD type,
                    const BYTE* data, DWORD dataSize) {
    static_cast<void>(reserved);
    const std::u16string_view name = NameOrDefault(valueName);
    // The size is checked before the data is read: a size beyond any value's is a wrong
    // one, not a reason to read past the caller's buffer.
    if ((data == nullptr && dataSize != 0) || dataSize > kMaxRegistryValueSize ||
        name.size() > kMaxRegistryValueNameLength) {
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    }
    return static_cast<LONG>(
        ChangeRegistryKey(key, KEY_SET_VALUE, [&](RegistryKeyNode& node, bool& modified) -> DWORD {
            RegistryValue* value = node.FindValue(name);
            if (value == nullptr) {
                // A new value goes last; a replaced one keeps its place and spelling.
                value = &node.values.emplace_back();
                value->name = name;
            }
            value->type = type;
            value->data.assign(data, data + dataSize);
            modified = true;
            return ERROR_SUCCESS;
        }));
}

LONG RegDeleteValueW(HKEY key, const char16_t* valueName) {
    const std::u16string_view name = NameOrDefault(valueName);
    return static_cast<LONG>(
        ChangeRegistryKey(key, KEY_SET_VALUE, [&](RegistryKeyNode& node, bool& modified) -> DWORD {
            const RegistryValue* value = node.FindValue(name);
            if (value == nullptr) {
                return ERROR_FILE_NOT_FOUND;
            }
            node.values.erase(node.values.begin() + (value - node.values.data()));
            modified = true;
            return ERROR_SUCCESS;
        }));
}

LONG RegEnumValueW(HKEY key, DWORD index, char16_t* valueName, DWORD* nameLength, DWORD* reserved,
                   DWORD* type, BYTE* data, DWORD* dataSize) {
    static_cast<void>(reserved);
    if (valueName == nullptr || nameLength == nullptr || (data != nullptr && dataSize == nullptr)) {
        return static_cast<LONG>(ERROR_INVALID_PARAMETER);
    }
    return static_cast<LONG>(
        ReadRegistryKey(key, KEY_QUERY_VALUE, [&](const RegistryKeyNode& node) -> DWORD {
            if (index >= node.values.size()) {
                return ERROR_NO_MORE_ITEMS;
            }
            const RegistryValue& value = node.values[index];
            const DWORD copied = CopyRegistryName(value.name, valueName, nameLength);
            return copied != ERROR_SUCCESS ? copied : CopyValueData(value, type, data, dataSize);
        }));
}

}  // namespace platform
