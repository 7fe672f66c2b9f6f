// The file-type tests' store and classes hive (see file_types_test_support.h).
#include "file_types_test_support.h"

#include <filesystem>
#include <fstream>

#include "connect_test_support.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_test_hooks.h"

namespace {

// Gives each file-type test its own classes hive and a profile store whose writes are counted and
// can be refused. SetUp publishes the running test through Current(), since the factory getter's
// lambda captures nothing. The stores and keys made from then on hold references to that test's
// storeWrites and refuseWrites, so they must not outlive it. StoredTypes and StoreType build their
// own factory on the same configuration folder, so what they do is neither counted nor refused.
// The hive is a text file below a registry root named by an environment variable, and it is put in
// place between registry resets.
FileTypesTest*& Current() {
    static FileTypesTest* test = nullptr;
    return test;
}

// A back-end key that forwards to the configuration folder's and counts the writes.
class CountingKey : public YProfilePrivateKey {
public:
    // The counter and the flag are references, so a test that flips refuseWrites changes the
    // answer of keys that are already open.
    CountingKey(std::unique_ptr<YProfilePrivateKey> inner, int& writes, bool& refuse)
        : inner_(std::move(inner)), writes_(writes), refuse_(refuse) {}

    bool GetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) override {
        return inner_->GetPermissions(name, descriptor);
    }
    bool GetMultiString(const YUnicodeString& name, YStringArray& list) override {
        return inner_->GetMultiString(name, list);
    }
    bool GetBinary(const YUnicodeString& name, void* buffer, platform::DWORD& size) override {
        return inner_->GetBinary(name, buffer, size);
    }
    bool GetString(const YUnicodeString& name, YUnicodeString& value) override {
        return inner_->GetString(name, value);
    }
    bool GetDword(const YUnicodeString& name, platform::DWORD& value) override {
        return inner_->GetDword(name, value);
    }
    bool ValueExists(const YUnicodeString& name) override { return inner_->ValueExists(name); }
    // Written() stands on the left so that a refused write is still counted: with refuse_ set, the
    // count goes up by one, && stops before inner_ is called, and the caller gets false.
    bool SetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) override {
        return Written() && inner_->SetPermissions(name, descriptor);
    }
    bool SetMultiString(const YUnicodeString& name, const YStringArray& list) override {
        return Written() && inner_->SetMultiString(name, list);
    }
    bool SetBinary(const YUnicodeString& name, const void* data, platform::DWORD size) override {
        return Written() && inner_->SetBinary(name, data, size);
    }
    bool SetString(const YUnicodeString& name, const YUnicodeString& value) override {
        return Written() && inner_->SetString(name, value);
    }
    bool SetDword(const YUnicodeString& name, platform::DWORD value) override {
        return Written() && inner_->SetDword(name, value);
    }
    bool DeleteValue(const YUnicodeString& name) override {
        return Written() && inner_->DeleteValue(name);
    }
    bool DeleteSubKey(const YUnicodeString& name) override {
        return Written() && inner_->DeleteSubKey(name);
    }
    bool SubKeyExists(const YUnicodeString& name) override { return inner_->SubKeyExists(name); }
    // Asking is not a write and leaves the count alone, but while writes are refused the key also
    // reports that it cannot be written.
    bool IsWritable() override { return !refuse_ && inner_->IsWritable(); }
    bool IsHidden(bool asFolder) override { return inner_->IsHidden(asFolder); }
    bool SetKeySecurity(const platform::SECURITY_ATTRIBUTES* attributes) override {
        return inner_->SetKeySecurity(attributes);
    }
    const YReportMessageParams& GetLastErrorParams() override {
        return inner_->GetLastErrorParams();
    }
    // The sub key is wrapped too, with the same counter and flag. Without this, writes below the
    // root key would be neither counted nor refused.
    std::unique_ptr<YProfilePrivateKey> OpenSubKey(const YUnicodeString& path,
                                                   const YSecurityDescriptor* descriptor) override {
        return std::make_unique<CountingKey>(inner_->OpenSubKey(path, descriptor), writes_,
                                             refuse_);
    }
    std::unique_ptr<YProfilePrivateKeyIterator> CreateIterator(bool values) override {
        return inner_->CreateIterator(values);
    }
    bool Flush() override { return inner_->Flush(); }
    void DiscardChanges() override { inner_->DiscardChanges(); }

private:
    bool Written() {
        ++writes_;
        return !refuse_;
    }

    std::unique_ptr<YProfilePrivateKey> inner_;
    int& writes_;
    bool& refuse_;
};

class CountingStore : public YProfilePrivateStore {
public:
    CountingStore(std::unique_ptr<YProfilePrivateStore> inner, int& writes, bool& refuse)
        : inner_(std::move(inner)), writes_(writes), refuse_(refuse) {}
    std::unique_ptr<YProfilePrivateKey> OpenRootKey(bool readOnly) override {
        return std::make_unique<CountingKey>(inner_->OpenRootKey(readOnly), writes_, refuse_);
    }

private:
    std::unique_ptr<YProfilePrivateStore> inner_;
    int& writes_;
    bool& refuse_;
};

}  // namespace

void FileTypesTest::SetUp() {
    ConfigFolderTest::SetUp();
    Current() = this;
    // The configuration folder's store, counted.
    SetProfileStoreFactoryGetter([]() -> YProfileStoreFactory* {
        struct Counting : YProfileStoreFactory {
            std::unique_ptr<YProfilePrivateStore> CreateStore() override {
                // The factory is a function static and outlives each test, so it looks the test up
                // at every call instead of keeping a pointer to the first one.
                FileTypesTest& test = *Current();
                YIniFileStoreFactory folder(test.Path("config"));
                return std::make_unique<CountingStore>(folder.CreateStore(), test.storeWrites,
                                                       test.refuseWrites);
            }
        };
        static Counting counting;
        return &counting;
    });
    registryRoot_ = std::make_unique<ScopedEnvironment>("ONDREL_REGISTRY_ROOT", Native("registry"));
    // Comes after the variable is set, so that the registry starts afresh from the test's own root
    // before WriteClasses asks for the hive folder.
    platform::ResetRegistryForTesting();
    WriteClasses(Fixture("classes_hive.txt"));
}

void FileTypesTest::TearDown() {
    // Resets on both sides of dropping the variable: once while the test's root is still in force,
    // and once more afterwards, so that nothing read from that root carries over into the next
    // test.
    platform::ResetRegistryForTesting();
    registryRoot_.reset();
    platform::ResetRegistryForTesting();
    Current() = nullptr;
    ConfigFolderTest::TearDown();
}

void FileTypesTest::WriteClasses(const std::string& text) {
    namespace fs = std::filesystem;
    // One reset before the file changes and one after it, so the next registry read takes the new
    // text and not what was held from the old hive. That lets a test call this again midway.
    platform::ResetRegistryForTesting();
    const std::string folder = platform::GetHiveFolderForTesting(platform::HKEY_CLASSES_ROOT);
    fs::create_directories(folder);
    {
        // The inner block closes the stream, and so writes its buffer out, before the permissions
        // are set and the registry is reset. Binary mode keeps the text's line ends as given.
        std::ofstream file(folder + "/hive.txt", std::ios::binary | std::ios::trunc);
        file << text;
    }
    fs::permissions(Native("registry"), fs::perms::owner_all);
    fs::permissions(folder, fs::perms::owner_all);
    fs::permissions(folder + "/hive.txt", fs::perms::owner_read | fs::perms::owner_write);
    platform::ResetRegistryForTesting();
}

std::map<std::string, std::vector<std::string>> FileTypesTest::StoredTypes() {
    std::map<std::string, std::vector<std::string>> types;
    YIniFileStoreFactory folder(Path("config"));
    YProfileStore store(true, &folder);
    YProfileKey key(store.GetRootKey(), u"File Types");
    YProfileKeyIterator values(key, true);
    YUnicodeString name;
    YProfileValueKind kind = YProfileValueOther;
    while (values.Next(name, kind)) {
        YStringArray strings;
        key.GetMultiString(name, strings);
        // Indexing creates the entry even when no strings were read, so such a value shows up as a
        // name with an empty list instead of being missing.
        std::vector<std::string>& texts = types[ConnectText(name)];
        for (int i = 0; i < strings.GetSize(); ++i) {
            texts.push_back(ConnectText(strings[i]));
        }
    }
    return types;
}

void FileTypesTest::StoreType(const std::u16string& name,
                              const std::vector<std::u16string>& strings) {
    YIniFileStoreFactory folder(Path("config"));
    YProfileStore store(&folder);
    YProfileKey key(store.GetRootKey(), u"File Types");
    YStringArray list;
    for (const std::u16string& text : strings) {
        list.Add(text.c_str());
    }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(key.SetMultiString(name.c_str(), list));
    ASSERT_TRUE(key.Flush());
}
