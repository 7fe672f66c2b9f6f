// The command bars' snapshot: their saved layout written to a tree in memory.
#include "terminal/frame/customize/command_bars_snapshot.h"

#include <map>
#include <string>

#include "platform/commandbars/command_bars_state.h"

using namespace platform;

// Holds the command bars' saved layout as a tree of named strings, numbers and sub-keys in memory.
// MemoryKey gives that tree the interface the layout code reads and writes, so one pair of save
// and load functions fills the tree at construction and plays it back in Restore. The snapshot
// owns the root, and each node owns its children.
struct CommandBarsSnapshot::Node {
    std::map<std::u16string, std::u16string> strings;
    std::map<std::u16string, DWORD> dwords;
    std::map<std::u16string, std::unique_ptr<Node>> keys;
};

namespace {

// A key of the tree, as the layout reads and writes it.
class MemoryKey final : public CommandBarsStateKey {
public:
    using Node = CommandBarsSnapshot::Node;
    // Refers to the node without owning it, so the tree must outlive the key.
    explicit MemoryKey(Node& node) : node_(node) {}

    std::unique_ptr<CommandBarsStateKey> OpenSubKey(const std::u16string& name) override {
        // A missing sub-key is created, for reading too, so the caller gets an empty key and not
        // null.
        std::unique_ptr<Node>& child = node_.keys[name];
        if (child == nullptr) {
            child = std::make_unique<Node>();
        }
        return std::make_unique<MemoryKey>(*child);
    }
    bool GetString(const std::u16string& name, std::u16string& value) override {
        const auto found = node_.strings.find(name);
        if (found == node_.strings.end()) {
            return false;
        }
        value = found->second;
        return true;
    }
    bool SetString(const std::u16string& name, const std::u16string& value) override {
        node_.strings[name] = value;
        return true;
    }
    bool GetDword(const std::u16string& name, DWORD& value) override {
        const auto found = node_.dwords.find(name);
        if (found == node_.dwords.end()) {
            return false;
        }
        value = found->second;
        return true;
    }
    bool SetDword(const std::u16string& name, DWORD value) override {
        node_.dwords[name] = value;
        return true;
    }
    bool DeleteSubKey(const std::u16string& name) override {
        // Frees the whole branch; a key still open on it must not be used afterwards.
        node_.keys.erase(name);
        return true;
    }

private:
    Node& node_;
};

}  // namespace

CommandBarsSnapshot::CommandBarsSnapshot(const CommandBars& bars)
    : root_(std::make_unique<Node>()) {
    MemoryKey key(*root_);
    taken_ = SaveCommandBarsState(bars, key);
}

// Defined here because the unique_ptr needs the complete Node to delete it.
CommandBarsSnapshot::~CommandBarsSnapshot() = default;

bool CommandBarsSnapshot::Restore(CommandBars& bars) const {
    if (!taken_) {
        return false;
    }
    // The tree is not used up, so the same snapshot can be restored again.
    MemoryKey key(*root_);
    return LoadCommandBarsState(bars, key);
}
