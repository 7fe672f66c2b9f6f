// The in-memory configuration back end of the tests (see memory_key.h).
#include "profile/tests/memory_key.h"

#include <cstring>

#include "foundation/security_descriptor.h"
#include "platform/errors.h"
#include "platform/registry/registry.h"
#include "platform/security.h"
#include "platform/security_memory.h"

namespace memory_store {

namespace {

// The non-empty names of a backslash-separated path.
void AppendPath(std::vector<YUnicodeString>& components, const YUnicodeString& path) {
    // Each pass takes the text up to the next backslash, or to the end when none is left. For
    // "a\b" it adds "a" (start 0, end 1), then "b" (start 2, end 3), and stops at start 4. Leading
    // or doubled backslashes give end equal to start and add nothing, as does an empty path.
    int start = 0;
    while (start <= path.GetLength()) {
        int end = path.Find(u'\\', start);
        if (end < 0) {
            end = path.GetLength();
        }
        if (end > start) {
            components.push_back(path.Mid(start, end - start));
        }
        start = end + 1;
    }
}

// Walks a list of names and kinds that it owns, so writes and deletions in the tree during a walk
// neither disturb it nor show up in it.
class MemoryIterator final : public YProfilePrivateKeyIterator {
public:
    struct Entry {
        YUnicodeString name;
        YProfileValueKind kind;
    };
    explicit MemoryIterator(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    // At the end both outputs keep their former contents.
    bool Next(YUnicodeString& name, YProfileValueKind& kind) override {
        if (next_ >= entries_.size()) {
            return false;
        }
        name = entries_[next_].name;
        kind = entries_[next_].kind;
        ++next_;
        return true;
    }
    // Shares the position with the other overload, so mixed calls continue one walk.
    bool Next(YUnicodeString& name) override {
        YProfileValueKind kind;
        return Next(name, kind);
    }

private:
    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

}  // namespace

// The result points into the vector itself, so adding or erasing a value of this node can
// invalidate it.
MemoryValue* MemoryNode::FindValue(const YUnicodeString& valueName) {
    for (MemoryValue& value : values) {
        if (value.name.CompareNoCase(valueName) == 0) {
            return &value;
        }
    }
    return nullptr;
}

// Nodes are held by pointer, so the result survives the adding of sibling keys and ends only when
// its own key is deleted.
MemoryNode* MemoryNode::FindSubKey(const YUnicodeString& keyName) {
    for (const std::unique_ptr<MemoryNode>& subKey : subKeys) {
        if (subKey->name.CompareNoCase(keyName) == 0) {
            return subKey.get();
        }
    }
    return nullptr;
}

MemoryKey::MemoryKey(std::shared_ptr<MemoryTree> tree, std::vector<YUnicodeString> path,
                     bool readOnly)
    : tree_(std::move(tree)), path_(std::move(path)), readOnly_(readOnly) {}

// Walks from the root on every call, which is how a handle notices keys deleted or created
// elsewhere. An empty path gives the root, and with `create` set the result is never null. Created
// nodes take the spelling in the path; existing ones keep theirs.
MemoryNode* MemoryKey::Node(bool create) {
    MemoryNode* node = &tree_->root;
    for (const YUnicodeString& name : path_) {
        MemoryNode* next = node->FindSubKey(name);
        if (!next) {
            if (!create) {
                return nullptr;
            }
            node->subKeys.push_back(std::make_unique<MemoryNode>());
            next = node->subKeys.back().get();
            next->name = name;
        }
        node = next;
    }
    return node;
}

// Records success as well as failure, so a later success replaces an old error. Returning whether
// the code is success lets callers record and return in one statement.
bool MemoryKey::Result(platform::DWORD code) {
    lastError_.Reset(code);
    return code == platform::ERROR_SUCCESS;
}

// A missing key and a missing value report the same error. The getters copy out of the result at
// once, because it points into the tree.
const MemoryValue* MemoryKey::Read(const YUnicodeString& name, YProfileValueKind kind) {
    MemoryNode* node = Node(false);
    const MemoryValue* value = node ? node->FindValue(name) : nullptr;
    if (!value) {
        Result(platform::ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (value->kind != kind) {
        Result(platform::ERROR_DATATYPE_MISMATCH);
        return nullptr;
    }
    Result(platform::ERROR_SUCCESS);
    return value;
}

MemoryValue* MemoryKey::Write(const YUnicodeString& name, YProfileValueKind kind) {
    // Checked before Node(true), so a refused write leaves no empty key behind.
    if (!IsWritable()) {
        Result(platform::ERROR_ACCESS_DENIED);
        return nullptr;
    }
    MemoryNode* node = Node(true);
    MemoryValue* value = node->FindValue(name);
    if (value) {
        // Keeps the spelling it was created with.
        const YUnicodeString spelling = value->name;
        *value = MemoryValue{};
        value->name = spelling;
    } else {
        node->values.emplace_back();
        // Taken only after the new element is in place, since growing the vector may move its
        // elements.
        value = &node->values.back();
        value->name = name;
    }
    value->kind = kind;
    // Counted here, before the caller fills in the contents; deletions do not pass through this
    // method and are not counted.
    ++tree_->writes;
    Result(platform::ERROR_SUCCESS);
    return value;
}

bool MemoryKey::GetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) {
    const MemoryValue* value = Read(name, YProfileValueBinary);
    if (!value) {
        return false;
    }
    return descriptor.AssignSelfRelative(value->bytes.data(),
                                         static_cast<platform::DWORD>(value->bytes.size()));
}

bool MemoryKey::GetMultiString(const YUnicodeString& name, YStringArray& list) {
    const MemoryValue* value = Read(name, YProfileValueMultiString);
    if (value) {
        list = value->list;
    }
    return value != nullptr;
}

bool MemoryKey::GetBinary(const YUnicodeString& name, void* buffer, platform::DWORD& size) {
    const MemoryValue* value = Read(name, YProfileValueBinary);
    if (!value) {
        return false;
    }
    const auto stored = static_cast<platform::DWORD>(value->bytes.size());
    // With a null buffer only the stored size is reported. Otherwise `size` is the buffer's
    // capacity on entry: 16 stored bytes against a capacity of 8 fail, with nothing copied and
    // `size` unchanged.
    if (buffer) {
        if (stored > size) {
            return Result(platform::ERROR_MORE_DATA);
        }
        // An empty vector may have a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (stored) {
            std::memcpy(buffer, value->bytes.data(), stored);
        }
    }
    size = stored;
    return true;
}

// On failure the caller's text is left as it was, so a default put there beforehand survives.
bool MemoryKey::GetString(const YUnicodeString& name, YUnicodeString& text) {
    const MemoryValue* value = Read(name, YProfileValueString);
    if (value) {
        text = value->text;
    }
    return value != nullptr;
}

bool MemoryKey::GetDword(const YUnicodeString& name, platform::DWORD& number) {
    const MemoryValue* value = Read(name, YProfileValueDword);
    if (value) {
        number = value->dword;
    }
    return value != nullptr;
}

// Accepts a value of any kind and leaves the last error alone, unlike the getters.
bool MemoryKey::ValueExists(const YUnicodeString& name) {
    MemoryNode* node = Node(false);
    return node != nullptr && node->FindValue(name) != nullptr;
}

bool MemoryKey::SetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) {
    platform::PSECURITY_DESCRIPTOR selfRelative = descriptor.MakeSelfRelative();
    if (!selfRelative) {
        return Result(descriptor.GetCode());
    }
    // The self-relative form is one contiguous block, so its length is enough to store it as a
    // binary value, which GetPermissions reads back.
    const platform::DWORD length = platform::GetSecurityDescriptorLength(selfRelative);
    const bool written = SetBinary(name, selfRelative, length);
    // SetBinary has copied the bytes by now, so the block is released whether or not the write
    // succeeded.
    platform::LocalFree(selfRelative);
    return written;
}

bool MemoryKey::SetMultiString(const YUnicodeString& name, const YStringArray& list) {
    MemoryValue* value = Write(name, YProfileValueMultiString);
    if (value) {
        value->list = list;
    }
    return value != nullptr;
}

bool MemoryKey::SetBinary(const YUnicodeString& name, const void* data, platform::DWORD size) {
    MemoryValue* value = Write(name, YProfileValueBinary);
    // With size 0 `data` is not read, and the value stays an empty binary one because Write has
    // already cleared it.
    if (value && size) {
        const auto* bytes = static_cast<const platform::BYTE*>(data);
        value->bytes.assign(bytes, bytes + size);
    }
    return value != nullptr;
}

bool MemoryKey::SetString(const YUnicodeString& name, const YUnicodeString& text) {
    MemoryValue* value = Write(name, YProfileValueString);
    if (value) {
        value->text = text;
    }
    return value != nullptr;
}

bool MemoryKey::SetDword(const YUnicodeString& name, platform::DWORD number) {
    MemoryValue* value = Write(name, YProfileValueDword);
    if (value) {
        value->dword = number;
    }
    return value != nullptr;
}

bool MemoryKey::DeleteValue(const YUnicodeString& name) {
    if (!IsWritable()) {
        return Result(platform::ERROR_ACCESS_DENIED);
    }
    // Looked up without creating, so deleting from an absent key does not bring that key into
    // being.
    MemoryNode* node = Node(false);
    if (!node) {
        return Result(platform::ERROR_FILE_NOT_FOUND);
    }
    for (auto value = node->values.begin(); value != node->values.end(); ++value) {
        if (value->name.CompareNoCase(name) == 0) {
            // Erasing invalidates the loop's iterator, so the method returns straight away.
            node->values.erase(value);
            return Result(platform::ERROR_SUCCESS);
        }
    }
    return Result(platform::ERROR_FILE_NOT_FOUND);
}

bool MemoryKey::DeleteSubKey(const YUnicodeString& name) {
    if (!IsWritable()) {
        return Result(platform::ERROR_ACCESS_DENIED);
    }
    MemoryNode* node = Node(false);
    if (node) {
        for (auto subKey = node->subKeys.begin(); subKey != node->subKeys.end(); ++subKey) {
            if ((*subKey)->name.CompareNoCase(name) == 0) {
                // Destroys the node with everything below it. The name is compared whole with
                // direct children and is not split at backslashes.
                node->subKeys.erase(subKey);
                break;
            }
        }
    }
    // A missing sub-key is already gone.
    return Result(platform::ERROR_SUCCESS);
}

bool MemoryKey::SubKeyExists(const YUnicodeString& name) {
    MemoryNode* node = Node(false);
    return node && node->FindSubKey(name);
}

bool MemoryKey::IsWritable() {
    // readOnly_ is fixed for each handle, while failWrites lives in the shared tree and is read on
    // every call, so setting it also affects handles already open.
    return !readOnly_ && !tree_->failWrites;
}

bool MemoryKey::IsHidden(bool) {
    return false;
}

bool MemoryKey::SetKeySecurity(const platform::SECURITY_ATTRIBUTES*) {
    return false;
}

const YReportMessageParams& MemoryKey::GetLastErrorParams() {
    return lastError_;
}

std::unique_ptr<YProfilePrivateKey> MemoryKey::OpenSubKey(const YUnicodeString& path,
                                                          const YSecurityDescriptor*) {
    // Opening only extends the path and leaves the tree untouched, so it succeeds for an absent
    // key too. From a key at "A", the path "B\C" gives A, B, C, and an empty path gives another
    // handle to the same key. The new handle inherits the read-only state.
    std::vector<YUnicodeString> subPath = path_;
    AppendPath(subPath, path);
    return std::make_unique<MemoryKey>(tree_, std::move(subPath), readOnly_);
}

std::unique_ptr<YProfilePrivateKeyIterator> MemoryKey::CreateIterator(bool values) {
    std::vector<MemoryIterator::Entry> entries;
    // An absent key gives an iterator that ends at once, not a null one.
    if (MemoryNode* node = Node(false)) {
        if (values) {
            for (const MemoryValue& value : node->values) {
                entries.push_back({value.name, value.kind});
            }
        } else {
            for (const std::unique_ptr<MemoryNode>& subKey : node->subKeys) {
                entries.push_back({subKey->name, YProfileValueSubKey});
            }
        }
    }
    return std::make_unique<MemoryIterator>(std::move(entries));
}

std::unique_ptr<YProfilePrivateKey> MemoryStore::OpenRootKey(bool readOnly) {
    // The empty path stands for the root node.
    return std::make_unique<MemoryKey>(tree_, std::vector<YUnicodeString>{}, readOnly);
}

std::unique_ptr<YProfilePrivateStore> MemoryStoreFactory::CreateStore() {
    // Each store shares the factory's tree, so what was written through one store can be read
    // through the next.
    return std::make_unique<MemoryStore>(tree_);
}

}  // namespace memory_store
