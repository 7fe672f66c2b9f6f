// The in-memory tree of a registry hive: name folding and the look-ups of keys and values.
#include "platform/registry_hive.h"

#include "platform/text.h"

namespace platform {

// Finds and adds the subkeys and values of a hive's tree. Subkeys sit in a map under their folded
// name, while each node keeps the spelling it was given, so look-ups and insertions both fold
// first. Values are compared one by one without regard to case.
std::u16string FoldRegistryName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& unit : folded) {
        unit = towlower(unit);
    }
    return folded;
}

RegistryKeyNode* RegistryKeyNode::FindSubKey(std::u16string_view subKeyName) const {
    const auto found = subKeys.find(FoldRegistryName(subKeyName));
    return found == subKeys.end() ? nullptr : found->second.get();
}

RegistryValue* RegistryKeyNode::FindValue(std::u16string_view valueName) {
    for (RegistryValue& value : values) {
        if (CompareNoCase(value.name, valueName) == 0) {
            return &value;
        }
    }
    return nullptr;
}

const RegistryValue* RegistryKeyNode::FindValue(std::u16string_view valueName) const {
    return const_cast<RegistryKeyNode*>(this)->FindValue(valueName);
}

RegistryKeyNode& RegistryKeyNode::AddSubKey(std::u16string_view subKeyName) {
    auto& slot = subKeys[FoldRegistryName(subKeyName)];
    // An empty slot means the key is new. Adding "ABC" after "Abc" returns the first node, still
    // spelled "Abc".
    if (!slot) {
        slot = std::make_unique<RegistryKeyNode>();
        slot->name = subKeyName;
    }
    return *slot;
}

}  // namespace platform
