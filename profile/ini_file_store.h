// The INI-file store: the configuration as a tree of folders, each key's values in one
// small text file of typed lines (profile/ini_values_file.h).
//
// A key's folder holds its sub-keys, and its values file is the folder's path with ".ini"
// appended (profile/ini_key_path.h); a key may be a folder, a values file, or both.
// Nothing is created when a key is opened: the values file, and the folders that hold it,
// are created when values are written.
//
// Values are read on the first value operation and kept by the key object (a file
// without a byte-order mark is read as UTF-8 when its bytes are UTF-8 holding more than
// ASCII, else in the ANSI code page); a file this process read before and that has not
// changed since comes from the process's copy (profile/ini_values_cache.h). The key also keeps its
// own changes (values set and deleted) until they are saved. Flush saves them (the destructor
// flushes what is left, as a last resort): under the values file's lock (profile/ini_file_lock.h)
// it reads the file as it is now, applies this key's changes to it and writes the whole file again,
// UTF-8 with its byte-order mark and CR LF line ends. So key objects of this and other processes
// that change one key keep each other's changes; of two changes to one value the last
// saved stays. After a save the key holds the file as it wrote it. The file is replaced in
// one step: a new file is written beside it, flushed and renamed over it, so a crash or a
// failed write leaves the old file whole. A failed save is recorded in the key's report
// (GetLastErrorParams) and published under topic 202.
//
// A values file that exists but cannot be read (a folder, pipe or device at its name, no
// right to read it, a read that fails part-way) is never taken for an empty one: the key
// then holds no values, the load puts its error into the key's report, and every change
// is refused with that error, so the file is left as it is. Only a missing file is an
// empty key.
//
// Value names are case-sensitive here. A name or text that the file cannot hold (a name
// that is empty or holds '"', CR or LF; a string or item holding CR or LF) is refused with
// false and ERROR_INVALID_NAME or ERROR_INVALID_DATA in the key's report; so is every
// change to a key whose path is not valid (profile/ini_key_path.h), with the path's error.
// The report holds the outcome of the last change or failed call: a change that succeeds
// resets it to 0, so it never describes an earlier call (reads leave it as it is, but for
// a failed load).
#pragma once

#include <memory>
#include <vector>

#include "foundation/file.h"
#include "foundation/security_descriptor.h"
#include "foundation/string_array.h"
#include "foundation/strings.h"
#include "profile/ini_key_path.h"
#include "profile/ini_values_file.h"
#include "profile/profile_store.h"

class YIniFileStoreFactory : public YProfileStoreFactory {
public:
    explicit YIniFileStoreFactory(const YUnicodeString& rootFolder) : rootFolder_(rootFolder) {}
    // A new YIniFileStore on the root folder.
    std::unique_ptr<YProfilePrivateStore> CreateStore() override;
    const YUnicodeString& GetRootFolder() const { return rootFolder_; }

private:
    YUnicodeString rootFolder_;
};

class YIniFileStore : public YProfilePrivateStore {
public:
    explicit YIniFileStore(const YUnicodeString& rootFolder) : rootFolder_(rootFolder) {}
    // A key on the root folder with that flag and no security descriptor.
    std::unique_ptr<YProfilePrivateKey> OpenRootKey(bool readOnly) override;

private:
    YUnicodeString rootFolder_;
};

class YIniFileKey : public YProfilePrivateKey {
public:
    class Iterator;

    // The key at `path`; a read-only key never writes its file. The descriptor (copied;
    // may be null) gives the values file and the folders the key creates their access.
    YIniFileKey(const YIniKeyPath& path, bool readOnly, const YSecurityDescriptor* descriptor);
    // The key whose folder is `folder` (its values file is that path with ".ini").
    YIniFileKey(const YUnicodeString& folder, bool readOnly, const YSecurityDescriptor* descriptor);
    // Flushes what changed.
    ~YIniFileKey() override;
    YIniFileKey(const YIniFileKey&) = delete;
    YIniFileKey& operator=(const YIniFileKey&) = delete;

    // The descriptor is built from the lines of a multi-string value; false when the
    // value is absent or its lines are not a valid access list.
    bool GetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) override;
    bool GetMultiString(const YUnicodeString& name, YStringArray& list) override;
    bool GetBinary(const YUnicodeString& name, void* buffer, platform::DWORD& size) override;
    bool GetString(const YUnicodeString& name, YUnicodeString& value) override;
    // Before the values are read, "Is Session" is 1 whenever the values file exists,
    // without reading it: the session list tells sessions from folders by the file alone.
    bool GetDword(const YUnicodeString& name, platform::DWORD& value) override;
    bool ValueExists(const YUnicodeString& name) override;

    // The descriptor's lines, stored as a multi-string value.
    bool SetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) override;
    bool SetMultiString(const YUnicodeString& name, const YStringArray& list) override;
    bool SetBinary(const YUnicodeString& name, const void* data, platform::DWORD size) override;
    bool SetString(const YUnicodeString& name, const YUnicodeString& value) override;
    bool SetDword(const YUnicodeString& name, platform::DWORD value) override;
    // The entry keeps its place, so a value set again is written where it was; true also
    // for a name that was not there.
    bool DeleteValue(const YUnicodeString& name) override;

    // Deletes the sub-key's folder tree and its values file; true when neither is left.
    // A read-only key refuses (ERROR_ACCESS_DENIED).
    bool DeleteSubKey(const YUnicodeString& name) override;
    // True when the sub-key's folder or values file exists.
    bool SubKeyExists(const YUnicodeString& name) override;
    // False for a read-only key, a values file with the read-only attribute (as it was
    // when the key first looked), or one that could not be read.
    bool IsWritable() override;
    bool IsHidden(bool asFolder) override;
    // Not supported by files: false.
    bool SetKeySecurity(const platform::SECURITY_ATTRIBUTES* attributes) override;
    const YReportMessageParams& GetLastErrorParams() override { return report_; }
    // A key at the path below this one with this key's read-only flag and the given
    // descriptor (not this key's); an empty path is this key's path.
    std::unique_ptr<YProfilePrivateKey> OpenSubKey(const YUnicodeString& path,
                                                   const YSecurityDescriptor* descriptor) override;
    std::unique_ptr<YProfilePrivateKeyIterator> CreateIterator(bool values) override;

    // Saves the key's changes when there are any (never for a read-only key; no new file
    // when no value is left to write). False, with the error in the report and published,
    // when the file could not be read again or written; the old file is then left as it
    // was and the key keeps its changes.
    bool Flush() override;
    // Forgets the changes not saved yet; the next read takes the values file as it is.
    void DiscardChanges() override;

private:
    friend class Iterator;

    // The values, read on first use (empty when the file could not be read); null for a
    // key whose path is not valid.
    YIniFileValues* Values();
    // The status of the values file, taken once.
    const YFileStatus& Status();
    // Looks the values file up now and takes its status; the file's path.
    YUnicodeString FindValuesFile();
    // Records a refusal in the report; false.
    bool Refuse(platform::DWORD error);
    // Why a value of that name cannot be stored (the path, the name, a failed load); 0 when
    // it can.
    platform::DWORD StoreError(const YUnicodeString& name);
    // Sets (or, with null, deletes) the value and keeps the change for the next save.
    bool Store(const YUnicodeString& name, std::unique_ptr<YIniFileData> data);
    const YIniFileData* FindValue(const YUnicodeString& name);
    // Applies the changes to the values file under its lock: 0, or the error.
    platform::DWORD Save();
    // The sub-key of a name given to DeleteSubKey and SubKeyExists; not valid for an empty
    // name.
    YIniKeyPath SubKeyPath(const YUnicodeString& name) const;

    YIniKeyPath path_;
    std::unique_ptr<YIniFileValues> values_;
    // Why the values file could not be read; 0 when it was, or when there is none.
    platform::DWORD loadError_ = 0;
    // The changes not saved yet, in the order of each name's first change; a null value
    // is a deletion.
    std::unique_ptr<YIniFileValues> changes_;
    bool readOnly_;
    std::unique_ptr<YFileStatus> status_;
    YReportMessageParams report_;
    std::unique_ptr<YSecurityDescriptor> descriptor_;
};

// The names of a key's values (with their kinds) or sub-keys (kind 4), taken when the
// iterator is made; listing sub-keys never reads a values file. Sub-keys are the folders
// and the "*.ini" files (the extension in any case) of the key's folder, each name once
// (compared case-sensitively), sorted without regard to case (names equal but for case in
// code-unit order). A name that would not open its entry again (one holding a backslash,
// or ".") is left out.
class YIniFileKey::Iterator : public YProfilePrivateKeyIterator {
public:
    Iterator(YIniFileKey& key, bool values);
    bool Next(YUnicodeString& name, YProfileValueKind& kind) override;
    bool Next(YUnicodeString& name) override;

private:
    std::vector<YUnicodeString> names_;
    std::vector<YProfileValueKind> kinds_;
    std::size_t position_ = 0;
};
