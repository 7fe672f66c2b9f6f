// An in-memory configuration back end for tests: a tree of keys with typed values, shared
// by every store and key made from one factory, with a switch that makes writes fail and
// a count of the writes that succeeded.
//
// Keys hold the tree and their path, not a node: a key handle stays valid after its
// parent, its store and its factory are gone, and sees sub-keys deleted or created through
// other handles. Names compare without regard to case; values and sub-keys are listed in
// the order they were first created. A missing key reads as empty; writing a value creates
// the key and its parents.
#pragma once

#include <memory>
#include <vector>

#include "foundation/report.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "profile/profile_store.h"

namespace memory_store {

struct MemoryValue {
    YUnicodeString name;
    YProfileValueKind kind = YProfileValueOther;
    platform::DWORD dword = 0;
    YUnicodeString text;
    std::vector<platform::BYTE> bytes;
    YStringArray list;
};

struct MemoryNode {
    YUnicodeString name;
    std::vector<MemoryValue> values;
    std::vector<std::unique_ptr<MemoryNode>> subKeys;

    MemoryValue* FindValue(const YUnicodeString& valueName);
    MemoryNode* FindSubKey(const YUnicodeString& keyName);
};

struct MemoryTree {
    MemoryNode root;
    // Every write (set, delete) fails with ERROR_ACCESS_DENIED while this is set.
    bool failWrites = false;
    // Value writes that succeeded.
    int writes = 0;
};

class MemoryKey : public YProfilePrivateKey {
public:
    MemoryKey(std::shared_ptr<MemoryTree> tree, std::vector<YUnicodeString> path, bool readOnly);

    bool GetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) override;
    bool GetMultiString(const YUnicodeString& name, YStringArray& list) override;
    bool GetBinary(const YUnicodeString& name, void* buffer, platform::DWORD& size) override;
    bool GetString(const YUnicodeString& name, YUnicodeString& value) override;
    bool GetDword(const YUnicodeString& name, platform::DWORD& value) override;
    bool ValueExists(const YUnicodeString& name) override;
    bool SetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) override;
    bool SetMultiString(const YUnicodeString& name, const YStringArray& list) override;
    bool SetBinary(const YUnicodeString& name, const void* data, platform::DWORD size) override;
    bool SetString(const YUnicodeString& name, const YUnicodeString& value) override;
    bool SetDword(const YUnicodeString& name, platform::DWORD value) override;
    bool DeleteValue(const YUnicodeString& name) override;
    bool DeleteSubKey(const YUnicodeString& name) override;
    bool SubKeyExists(const YUnicodeString& name) override;
    bool IsWritable() override;
    bool IsHidden(bool asFolder) override;
    bool SetKeySecurity(const platform::SECURITY_ATTRIBUTES* attributes) override;
    const YReportMessageParams& GetLastErrorParams() override;
    std::unique_ptr<YProfilePrivateKey> OpenSubKey(const YUnicodeString& path,
                                                   const YSecurityDescriptor* descriptor) override;
    std::unique_ptr<YProfilePrivateKeyIterator> CreateIterator(bool values) override;

private:
    // The key's node, or null when it does not exist and `create` is false.
    MemoryNode* Node(bool create);
    // The value of the expected kind, recording the error when it is absent or of
    // another kind.
    const MemoryValue* Read(const YUnicodeString& name, YProfileValueKind kind);
    // The value to overwrite (new or existing, its old contents cleared), or null with the
    // error recorded when writes are refused.
    MemoryValue* Write(const YUnicodeString& name, YProfileValueKind kind);
    bool Result(platform::DWORD code);

    std::shared_ptr<MemoryTree> tree_;
    std::vector<YUnicodeString> path_;
    bool readOnly_;
    YReportMessageParams lastError_;
};

class MemoryStore final : public YProfilePrivateStore {
public:
    explicit MemoryStore(std::shared_ptr<MemoryTree> tree) : tree_(std::move(tree)) {}
    std::unique_ptr<YProfilePrivateKey> OpenRootKey(bool readOnly) override;

private:
    std::shared_ptr<MemoryTree> tree_;
};

class MemoryStoreFactory final : public YProfileStoreFactory {
public:
    MemoryStoreFactory() : tree_(std::make_shared<MemoryTree>()) {}
    std::unique_ptr<YProfilePrivateStore> CreateStore() override;

    MemoryTree& Tree() { return *tree_; }

private:
    std::shared_ptr<MemoryTree> tree_;
};

}  // namespace memory_store
