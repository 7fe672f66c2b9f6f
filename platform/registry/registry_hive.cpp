// The in-memory tree of a registry hive: key ids, name folding, the look-ups of keys and
// values, and copies and counts of whole trees.
#include "platform/registry/registry_hive.h"

#include <atomic>

#include "platform/text.h"

namespace platform {

// Keeps registry keys as a tree in which each node owns its subkeys in a map by folded name, so
// look-ups ignore case while the node keeps the spelling it was created with. Ids are drawn from a
// process-wide atomic counter starting at 1; relaxed ordering is enough because only uniqueness
// matters. Copying a tree preserves its ids, and AdoptRegistryKeyIds carries them over to a
// separately built tree.
std::uint64_t NewRegistryKeyId() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::u16string FoldRegistryName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& unit : folded) {
        unit = towlower(unit);
    }
    return folded;
}

// Takes a single key name, not a path, and looks at direct children only.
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

// Returns the existing key if there is one, with its first spelling unchanged. Nodes are held by
// pointer, so references to them survive later additions.
RegistryKeyNode& RegistryKeyNode::AddSubKey(std::u16string_view subKeyName) {
    auto& slot = subKeys[FoldRegistryName(subKeyName)];
    if (!slot) {
        slot = std::make_unique<RegistryKeyNode>();
        slot->name = subKeyName;
    }
    return *slot;
}

RegistryKeyNode CopyRegistryTree(const RegistryKeyNode& root) {
    RegistryKeyNode copy;
    copy.id = root.id;
    copy.name = root.name;
    copy.security = root.security;
    copy.values = root.values;
    for (const auto& [folded, subKey] : root.subKeys) {
        // The source map is already sorted, so the end is always the right hint.
        copy.subKeys.emplace_hint(copy.subKeys.end(), folded,
                                  std::make_unique<RegistryKeyNode>(CopyRegistryTree(*subKey)));
    }
    return copy;
}

// Keys are matched by folded name, level by level; a key without a counterpart in `old` keeps the
// id it has.
void AdoptRegistryKeyIds(RegistryKeyNode& fresh, const RegistryKeyNode& old) {
    fresh.id = old.id;
    for (const auto& [folded, subKey] : fresh.subKeys) {
        if (const auto found = old.subKeys.find(folded); found != old.subKeys.end()) {
            AdoptRegistryKeyIds(*subKey, *found->second);
        }
    }
}

// Counts the keys below `root` but not `root` itself.
std::size_t CountRegistryKeys(const RegistryKeyNode& root) {
    std::size_t count = root.subKeys.size();
    for (const auto& entry : root.subKeys) {
        count += CountRegistryKeys(*entry.second);
    }
    return count;
}

}  // namespace platform
