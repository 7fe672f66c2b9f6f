// The registry back end of the configuration store, and the program's general registry
// wrapper.
//
// YRegistryStoreFactory and YRegistryStore name a hive and a base path; the store's root
// key is that path. YRegistryKey is one opened key: it serves the store (the first
// constructor: create or open, falling back to read access where the user may not write)
// and any other registry access of the program (the second constructor: an explicit
// access mask). Every system call a key makes leaves its result in the key's report
// (GetLastErrorParams), so a failure can be told apart from an absent value. The
// registry writes at once: nothing is buffered in the key.
//
// Typed reads are strict: a value of another registry type than the read expects fails
// with ERROR_DATATYPE_MISMATCH (1629). REG_EXPAND_SZ is not a string to this store.
//
// The key's handle is its own; iterators borrow it, so a key must outlive its iterators.
#pragma once

#include <memory>
#include <vector>

#include "foundation/report.h"
#include "foundation/strings.h"
#include "platform/registry/registry.h"
#include "profile/profile_store.h"

class YRegistryStoreFactory : public YProfileStoreFactory {
public:
    // `hive` is a predefined key (HKEY_CLASSES_ROOT, HKEY_CURRENT_USER or
    // HKEY_LOCAL_MACHINE); `basePath` is the backslash-separated path of the store's root.
    YRegistryStoreFactory(platform::HKEY hive, const YUnicodeString& basePath);

    std::unique_ptr<YProfilePrivateStore> CreateStore() override;

private:
    platform::HKEY hive_;
    YUnicodeString basePath_;
};

class YRegistryStore : public YProfilePrivateStore {
public:
    YRegistryStore(platform::HKEY hive, const YUnicodeString& basePath);

    // A writable store creates the base key when it is missing; a read-only one gives a key
    // without a handle then.
    std::unique_ptr<YProfilePrivateKey> OpenRootKey(bool readOnly) override;

private:
    platform::HKEY hive_;
    YUnicodeString basePath_;
};

class YRegistryKey : public YProfilePrivateKey {
public:
    class Iterator;
    class ReverseIterator;

    // The key at `path` below `parent`. Unless read-only, the key is created or opened
    // with read, create-sub-key and set-value access, with the security attributes of the
    // application's current store factory (else a plain record), whose descriptor
    // `descriptor` replaces when given. When read-only, or when that fails (no right to
    // write there), the existing key is opened for reading only; when that fails too the
    // key has no handle and every read and write fails.
    YRegistryKey(platform::HKEY parent, const YUnicodeString& path, bool readOnly,
                 const YSecurityDescriptor* descriptor);
    // The key at `path` below `parent` with exactly the given access: created (with the
    // options and attributes) when `create` is true, else opened. On failure the key has
    // no handle.
    YRegistryKey(platform::HKEY parent, const YUnicodeString& path, platform::REGSAM access,
                 platform::DWORD options, const platform::SECURITY_ATTRIBUTES* attributes,
                 bool create);
    ~YRegistryKey() override;
    YRegistryKey(const YRegistryKey&) = delete;
    YRegistryKey& operator=(const YRegistryKey&) = delete;

    // A self-relative descriptor kept in a REG_BINARY value; it is checked before it is
    // taken (ERROR_INVALID_SECURITY_DESCR for bytes that are not one).
    bool GetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) override;
    // REG_MULTI_SZ: every item, empty ones inside the data included; the walk ends at the
    // end of the data or at the empty item of the closing double NUL.
    bool GetMultiString(const YUnicodeString& name, YStringArray& list) override;
    bool GetBinary(const YUnicodeString& name, void* buffer, platform::DWORD& size) override;
    // REG_SZ, cut at its first NUL (a value stored without one is taken whole).
    bool GetString(const YUnicodeString& name, YUnicodeString& value) override;
    bool GetDword(const YUnicodeString& name, platform::DWORD& value) override;
    bool ValueExists(const YUnicodeString& name) override;

    bool SetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) override;
    // Every item (up to its first NUL) followed by a NUL, then one more NUL: an empty list
    // is a single NUL.
    bool SetMultiString(const YUnicodeString& name, const YStringArray& list) override;
    bool SetBinary(const YUnicodeString& name, const void* data, platform::DWORD size) override;
    // The characters up to the first NUL, stored with their terminating NUL.
    bool SetString(const YUnicodeString& name, const YUnicodeString& value) override;
    bool SetDword(const YUnicodeString& name, platform::DWORD value) override;

    bool DeleteValue(const YUnicodeString& name) override;
    // Deletes the sub-key and its whole tree, deepest keys first. A missing sub-key is
    // created and deleted where the user may create keys. An empty name is refused
    // (ERROR_INVALID_PARAMETER): it would name this key itself.
    bool DeleteSubKey(const YUnicodeString& name) override;
    bool SubKeyExists(const YUnicodeString& name) override;
    // True when the key is open with both create-sub-key and set-value access.
    bool IsWritable() override;
    bool IsHidden(bool asFolder) override;
    // Applies the DACL of the attributes' descriptor to the key itself (through a second
    // handle opened with WRITE_DAC). Null attributes change nothing and succeed; attributes
    // without a descriptor are refused.
    bool SetKeySecurity(const platform::SECURITY_ATTRIBUTES* attributes) override;
    const YReportMessageParams& GetLastErrorParams() override { return report_; }
    // A key below this one with this key's read-only flag.
    std::unique_ptr<YProfilePrivateKey> OpenSubKey(const YUnicodeString& path,
                                                   const YSecurityDescriptor* descriptor) override;
    std::unique_ptr<YProfilePrivateKeyIterator> CreateIterator(bool values) override;

    // What RegCreateKeyExW reported (REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY, the
    // latter also for a key that was only opened).
    platform::DWORD GetDisposition() const { return disposition_; }

private:
    // Keeps the call's result in the report; true on ERROR_SUCCESS.
    bool Record(platform::LONG result);
    // Reads a value of the expected type into `data` (resized to the stored length);
    // ERROR_DATATYPE_MISMATCH for another type.
    bool QueryTyped(const YUnicodeString& name, platform::DWORD expectedType,
                    std::vector<platform::BYTE>& data);
    bool SetValue(const YUnicodeString& name, platform::DWORD type, const void* data,
                  platform::DWORD size);

    platform::HKEY key_ = nullptr;
    bool readOnly_;
    platform::REGSAM access_;
    platform::DWORD disposition_ = platform::REG_OPENED_EXISTING_KEY;
    YReportMessageParams report_;
};

// Lists a key's values (with their kinds: REG_DWORD 0, REG_SZ 1, REG_BINARY 2,
// REG_MULTI_SZ 3, any other type -1) or its sub-keys (kind 4), from index 0 upward.
class YRegistryKey::Iterator : public YProfilePrivateKeyIterator {
public:
    Iterator(platform::HKEY key, bool values);

    bool Next(YUnicodeString& name, YProfileValueKind& kind) override;
    bool Next(YUnicodeString& name) override;

protected:
    // Starts at `first` and moves by `step` after each entry; ends below index 0.
    Iterator(platform::HKEY key, bool values, long long first, int step);

private:
    platform::HKEY key_;  // not owned
    bool values_;
    long long index_;
    int step_;
};

// The same listing from the last entry (as counted when the iterator is made) down to 0.
class YRegistryKey::ReverseIterator : public YRegistryKey::Iterator {
public:
    ReverseIterator(platform::HKEY key, bool values);
};
