// YRegistryKey: typed reads and writes of values, and security descriptors kept in
// binary values. A key without a handle fails every read and write without a call, so
// its report keeps the error of the failed open.
#include <cstring>
#include <limits>
#include <string>

#include "foundation/security_descriptor.h"
#include "platform/security_memory.h"
#include "profile/registry_store.h"

using namespace platform;

namespace {

// The characters of UTF-16 data, without a trailing odd byte.
std::u16string CharactersOf(const std::vector<BYTE>& data) {
    std::u16string characters(data.size() / sizeof(char16_t), u'\0');
    if (!characters.empty()) {
        std::memcpy(characters.data(), data.data(), characters.size() * sizeof(char16_t));
    }
    return characters;
}

DWORD TextBytes(std::size_t characters) {
    return static_cast<DWORD>(characters * sizeof(char16_t));
}

// A read of a value whose type is not the expected one fails with ERROR_DATATYPE_MISMATCH,
// also where the buffer was too small for it.
LONG CheckType(LONG result, DWORD type, DWORD expectedType) {
    const bool found =
        result == static_cast<LONG>(ERROR_SUCCESS) || result == static_cast<LONG>(ERROR_MORE_DATA);
    return found && type != expectedType ? static_cast<LONG>(ERROR_DATATYPE_MISMATCH) : result;
}

}  // namespace

bool YRegistryKey::QueryTyped(const YUnicodeString& name, DWORD expectedType,
                              std::vector<BYTE>& data) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    // The type is read after each call has set it.
    LONG result = RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size);
    if (!Record(CheckType(result, type, expectedType))) {
        return false;
    }
    data.assign(size, 0);
    result = RegQueryValueExW(key_, name, nullptr, &type, data.data(), &size);
    if (!Record(CheckType(result, type, expectedType))) {
        return false;
    }
    data.resize(size);
    return true;
}

bool YRegistryKey::SetValue(const YUnicodeString& name, DWORD type, const void* data, DWORD size) {
    if (key_ == nullptr) {
        return false;
    }
    return Record(RegSetValueExW(key_, name, 0, type, static_cast<const BYTE*>(data), size));
}

bool YRegistryKey::GetDword(const YUnicodeString& name, DWORD& value) {
    if (key_ == nullptr) {
        return false;
    }
    DWORD type = REG_NONE;
    DWORD data = 0;
    DWORD size = sizeof(data);
    const LONG result =
        RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    if (!Record(CheckType(result, type, REG_DWORD))) {
        return false;
    }
    value = data;
    return true;
}

bool YRegistryKey::ValueExists(const YUnicodeString& name) {
    if (key_ == nullptr) {
        return false;
    }
    DWORD type = REG_NONE;
    DWORD size = 0;
    return Record(RegQueryValueExW(key_, name, nullptr, &type, nullptr, &size));
}

bool YRegistryKey::GetString(const YUnicodeString& name, YUnicodeString& value) {
    std::vector<BYTE> data;
    if (key_ == nullptr || !QueryTyped(name, REG_SZ, data)) {
        return false;
    }
    const std::u16string characters = CharactersOf(data);
    value = YUnicodeString(characters.c_str());  // up to the first NUL
    return true;
}

bool YRegistryKey::GetBinary(const YUnicodeString& name, void* buffer, DWORD& size) {
    if (key_ == nullptr) {
        return false;
    }
    DWORD type = REG_NONE;
    const LONG result =
        RegQueryValueExW(key_, name, nullptr, &type, static_cast<BYTE*>(buffer), &size);
    return Record(CheckType(result, type, REG_BINARY));
}

bool YRegistryKey::GetMultiString(const YUnicodeString& name, YStringArray& list) {
    std::vector<BYTE> data;
    if (key_ == nullptr || !QueryTyped(name, REG_MULTI_SZ, data)) {
        return false;
    }
    const std::u16string characters = CharactersOf(data);
    list.RemoveAll();
    std::size_t start = 0;
    while (start < characters.size()) {
        std::size_t end = characters.find(u'\0', start);
        if (end == std::u16string::npos) {
            end = characters.size();
        }
        // An empty item in the last place is the closing double NUL, not an item.
        if (end == start && start + 1 >= characters.size()) {
            break;
        }
        list.Add(YUnicodeString(characters.data() + start, static_cast<int>(end - start)));
        start = end + 1;
    }
    return true;
}

bool YRegistryKey::GetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) {
    std::vector<BYTE> data;
    if (key_ == nullptr || !QueryTyped(name, REG_BINARY, data)) {
        return false;
    }
    if (data.empty()) {
        return Record(static_cast<LONG>(ERROR_INVALID_SECURITY_DESCR));
    }
    // Taken only after the bytes were checked to hold one whole descriptor.
    if (!descriptor.AssignSelfRelative(data.data(), static_cast<DWORD>(data.size()))) {
        report_.Reset(descriptor.GetCode());
        return false;
    }
    return true;
}

bool YRegistryKey::SetDword(const YUnicodeString& name, DWORD value) {
    return SetValue(name, REG_DWORD, &value, sizeof(value));
}

bool YRegistryKey::SetString(const YUnicodeString& name, const YUnicodeString& value) {
    const char16_t* text = value;
    const std::size_t length = std::char_traits<char16_t>::length(text);
    return SetValue(name, REG_SZ, text, TextBytes(length + 1));
}

bool YRegistryKey::SetBinary(const YUnicodeString& name, const void* data, DWORD size) {
    return SetValue(name, REG_BINARY, data, size);
}

bool YRegistryKey::SetMultiString(const YUnicodeString& name, const YStringArray& list) {
    std::u16string data;
    for (int i = 0; i < list.GetSize(); ++i) {
        data += static_cast<const char16_t*>(list[i]);  // up to the item's first NUL
        data += u'\0';
    }
    data += u'\0';
    if (data.size() > std::numeric_limits<DWORD>::max() / sizeof(char16_t)) {
        return Record(static_cast<LONG>(ERROR_INVALID_PARAMETER));
    }
    return SetValue(name, REG_MULTI_SZ, data.data(), TextBytes(data.size()));
}

bool YRegistryKey::DeleteValue(const YUnicodeString& name) {
    if (key_ == nullptr) {
        return false;
    }
    return Record(RegDeleteValueW(key_, name));
}

bool YRegistryKey::SetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) {
    if (key_ == nullptr) {
        return false;
    }
    PSECURITY_DESCRIPTOR relative = descriptor.MakeSelfRelative();
    if (relative == nullptr) {
        report_.Reset(descriptor.GetCode());
        return false;
    }
    const bool stored = SetValue(name, REG_BINARY, relative, GetSecurityDescriptorLength(relative));
    LocalFree(relative);
    return stored;
}
