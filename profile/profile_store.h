// Configuration stores: a tree of keys, each holding named, typed values and sub-keys, kept
// by one of several interchangeable back ends (INI-style files under a folder, the
// registry).
//
// The layers, from the caller down:
// 1. A YProfileStoreFactory knows where a store lives and makes a YProfilePrivateStore.
// 2. A YProfileStore is an opened store: its private store and its root key.
// 3. A YProfileKey is a handle on one key; it owns one back-end key (YProfilePrivateKey)
//    and forwards every operation to it.
// 4. A YProfileKeyIterator lists the values or the sub-keys of a key through a back-end
//    iterator (YProfilePrivateKeyIterator).
//
// Ownership runs strictly downward and nothing is counted: a store owns its private store
// and root key, each key handle its back-end key, each iterator its back-end iterator. A
// key handle built from another is independent of it: either may be destroyed first, and
// keys may outlive their store. None of these objects is locked; one thread at a time.
//
// Key paths given to OpenSubKey are one name or several names joined by backslashes,
// relative to the key. Every bool result is true on success; the system error of the last
// failing call, where the back end records one, is in GetLastErrorParams.
//
// The file back ends keep a key's changes until the key is flushed (Flush, whose result
// says whether they reached the store: every save of a configuration ends with it) or
// destroyed (a last resort whose outcome nobody learns); the registry writes at once.
#pragma once

#include <memory>

#include "foundation/report.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "platform/security_attributes.h"
#include "platform/types.h"

class YSecurityDescriptor;

// The kinds reported by YProfileKeyIterator::Next (name, kind).
enum YProfileValueKind : int {
    YProfileValueOther = -1,  // a registry value of any other type
    YProfileValueDword = 0,
    YProfileValueString = 1,
    YProfileValueBinary = 2,
    YProfileValueMultiString = 3,
    YProfileValueSubKey = 4,  // every entry of a sub-key listing
};

class YProfilePrivateKeyIterator {
public:
    virtual ~YProfilePrivateKeyIterator() = default;
    // The next name and its kind; false at the end.
    virtual bool Next(YUnicodeString& name, YProfileValueKind& kind) = 0;
    virtual bool Next(YUnicodeString& name) = 0;
};

// One back-end key. Name arguments are value names.
class YProfilePrivateKey {
public:
    // Releases the back end's resources (the INI key writes its values file here).
    virtual ~YProfilePrivateKey() = default;

    // Reads a security descriptor stored in a value of this key; false when absent or
    // unreadable.
    virtual bool GetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) = 0;
    // False when absent or of another kind.
    virtual bool GetMultiString(const YUnicodeString& name, YStringArray& list) = 0;
    // With a null buffer: stores the value's byte length in `size` and succeeds. Otherwise
    // fails when the stored length exceeds `size`, else copies the bytes and sets `size`
    // to the stored length.
    virtual bool GetBinary(const YUnicodeString& name, void* buffer, platform::DWORD& size) = 0;
    virtual bool GetString(const YUnicodeString& name, YUnicodeString& value) = 0;
    virtual bool GetDword(const YUnicodeString& name, platform::DWORD& value) = 0;
    // True when the key holds a value of that name, of whatever kind (one the getters above
    // may refuse, such as a string where a number is asked for).
    virtual bool ValueExists(const YUnicodeString& name) = 0;

    // Create or replace a value.
    virtual bool SetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) = 0;
    virtual bool SetMultiString(const YUnicodeString& name, const YStringArray& list) = 0;
    virtual bool SetBinary(const YUnicodeString& name, const void* data, platform::DWORD size) = 0;
    virtual bool SetString(const YUnicodeString& name, const YUnicodeString& value) = 0;
    virtual bool SetDword(const YUnicodeString& name, platform::DWORD value) = 0;

    virtual bool DeleteValue(const YUnicodeString& name) = 0;
    // Removes a sub-key with everything below it.
    virtual bool DeleteSubKey(const YUnicodeString& name) = 0;
    virtual bool SubKeyExists(const YUnicodeString& name) = 0;
    // True when values of this key can be written.
    virtual bool IsWritable() = 0;
    // File back ends: the hidden attribute of the key's folder (asFolder) or of its values
    // file; the registry: always false.
    virtual bool IsHidden(bool asFolder) = 0;
    // The registry: applies the access list of the attributes' descriptor to the key
    // itself; file back ends: false.
    virtual bool SetKeySecurity(const platform::SECURITY_ATTRIBUTES* attributes) = 0;
    // The result of the back end's last system call (code 0 after success).
    virtual const YReportMessageParams& GetLastErrorParams() = 0;
    // A new back-end key for a path relative to this key; the descriptor, when given, is
    // used for what the back end creates for that key. Never null: a key that cannot be
    // opened comes back in a state whose reads and writes fail.
    virtual std::unique_ptr<YProfilePrivateKey> OpenSubKey(
        const YUnicodeString& path, const YSecurityDescriptor* descriptor) = 0;
    // Lists the key's values (true) or sub-keys (false).
    virtual std::unique_ptr<YProfilePrivateKeyIterator> CreateIterator(bool values) = 0;

    // Writes the changes the back end still holds (the file back ends keep them until this
    // call or the destructor); true when there were none or they were written, false with
    // the error in GetLastErrorParams. A back end that writes every change at once (the
    // registry) has nothing to write.
    virtual bool Flush() { return true; }
    // Drops the changes not written yet, so that neither Flush nor the destructor writes
    // them; later reads see what is stored. A back end that writes at once has none.
    virtual void DiscardChanges() {}
};

class YProfilePrivateStore {
public:
    virtual ~YProfilePrivateStore() = default;
    // A new back-end key on the store's root.
    virtual std::unique_ptr<YProfilePrivateKey> OpenRootKey(bool readOnly) = 0;
};

class YProfileStoreFactory {
public:
    virtual ~YProfileStoreFactory() = default;
    virtual std::unique_ptr<YProfilePrivateStore> CreateStore() = 0;

    // The attributes that created registry keys take (null: a plain record). Nothing in the
    // system sets them; the field exists for callers that need to.
    platform::SECURITY_ATTRIBUTES* GetSecurityAttributes() const { return securityAttributes_; }
    void SetSecurityAttributes(platform::SECURITY_ATTRIBUTES* attributes) {
        securityAttributes_ = attributes;
    }

private:
    platform::SECURITY_ATTRIBUTES* securityAttributes_ = nullptr;
};

// The application's current factory: each program installs a getter (the terminal program
// answers the configuration folder's INI factory once it is known). Without a getter, or
// when it answers null, stores made without a factory have no back end: their keys fail
// every operation.
using ProfileStoreFactoryGetter = YProfileStoreFactory* (*)();
void SetProfileStoreFactoryGetter(ProfileStoreFactoryGetter getter);
YProfileStoreFactory* GetProfileStoreFactory();

class YProfileStore;

// A handle on one key, forwarding to its back-end key. A handle without a back-end key
// (a store without a factory) fails every operation.
class YProfileKey {
public:
    // The store's root: OpenRootKey with the store's read-only flag.
    explicit YProfileKey(YProfileStore& store);
    // The key at `path` below the parent; independent of the parent once built.
    YProfileKey(YProfileKey& parent, const YUnicodeString& path);
    explicit YProfileKey(std::unique_ptr<YProfilePrivateKey> key);
    virtual ~YProfileKey();
    YProfileKey(const YProfileKey&) = delete;
    YProfileKey& operator=(const YProfileKey&) = delete;

    bool GetMultiString(const YUnicodeString& name, YStringArray& list);
    bool GetBinary(const YUnicodeString& name, void* buffer, platform::DWORD& size);
    bool GetString(const YUnicodeString& name, YUnicodeString& value);
    bool GetDword(const YUnicodeString& name, platform::DWORD& value);
    bool ValueExists(const YUnicodeString& name);
    bool SetMultiString(const YUnicodeString& name, const YStringArray& list);
    bool SetBinary(const YUnicodeString& name, const void* data, platform::DWORD size);
    bool SetString(const YUnicodeString& name, const YUnicodeString& value);
    bool SetDword(const YUnicodeString& name, platform::DWORD value);
    bool DeleteValue(const YUnicodeString& name);
    bool DeleteSubKey(const YUnicodeString& name);
    bool SubKeyExists(const YUnicodeString& name);
    bool IsWritable();
    bool IsHidden(bool asFolder);
    // Code 0 for a handle without a back-end key.
    const YReportMessageParams& GetLastErrorParams();
    // Null for a handle without a back-end key.
    std::unique_ptr<YProfilePrivateKey> OpenSubKey(const YUnicodeString& path,
                                                   const YSecurityDescriptor* descriptor);
    std::unique_ptr<YProfilePrivateKeyIterator> CreateIterator(bool values);
    // The save step of the file back ends: true when every change reached the store (false
    // for a handle without a back-end key). The destructor writes what is left only as a
    // last resort, without telling anyone whether it worked.
    bool Flush();
    void DiscardChanges();

    // The back-end key (null for a handle without one), for the permission operations and
    // SetKeySecurity.
    YProfilePrivateKey* GetPrivateKey() { return key_.get(); }

private:
    std::unique_ptr<YProfilePrivateKey> key_;
};

// An opened store. The factory is asked once, at construction, and not kept.
class YProfileStore {
public:
    // Writable; a null factory means the application's current factory.
    explicit YProfileStore(YProfileStoreFactory* factory = nullptr);
    YProfileStore(bool readOnly, YProfileStoreFactory* factory);
    virtual ~YProfileStore();
    YProfileStore(const YProfileStore&) = delete;
    YProfileStore& operator=(const YProfileStore&) = delete;

    // The root key, owned by the store.
    YProfileKey& GetRootKey() { return *root_; }
    bool IsReadOnly() const { return readOnly_; }
    // Null when the store has no back end.
    YProfilePrivateStore* GetPrivateStore() { return store_.get(); }

private:
    std::unique_ptr<YProfilePrivateStore> store_;
    std::unique_ptr<YProfileKey> root_;
    bool readOnly_;
};

// Lists the values (values true: names with their kinds) or the sub-keys (false: kind 4)
// of a key, in the back end's listing order. An iterator over a key without a back end
// ends at once.
class YProfileKeyIterator {
public:
    YProfileKeyIterator(YProfileKey& key, bool values);
    virtual ~YProfileKeyIterator();

    virtual bool Next(YUnicodeString& name, YProfileValueKind& kind);
    virtual bool Next(YUnicodeString& name);

private:
    std::unique_ptr<YProfilePrivateKeyIterator> iterator_;
};
