// YIniFileKey: reading, changing and writing a key's values.
#include <algorithm>

#include "foundation/report.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "profile/ini_file_load.h"
#include "profile/ini_file_lock.h"
#include "profile/ini_file_replace.h"
#include "profile/ini_file_store.h"
#include "profile/ini_values_cache.h"

using namespace platform;

namespace {

// The topic of error reports.
constexpr LONG kErrorTopic = 202;

// One bad string refuses the whole list; an empty list passes.
bool AllStorable(const YStringArray& list) {
    for (int index = 0; index < list.GetSize(); ++index) {
        if (!IsStorableText(list[index])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The descriptor is copied, so the caller's may go away; Save hands the copy on when it creates
// the folder or replaces the file. No file is read here, and a bad path shows up only in report_
// until a later call checks it.
YIniFileKey::YIniFileKey(const YIniKeyPath& path, bool readOnly,
                         const YSecurityDescriptor* descriptor)
    : path_(path), readOnly_(readOnly) {
    if (descriptor != nullptr) {
        descriptor_ = std::make_unique<YSecurityDescriptor>(*descriptor);
    }
    report_.Reset(path_.GetError());
}

YIniFileKey::YIniFileKey(const YUnicodeString& folder, bool readOnly,
                         const YSecurityDescriptor* descriptor)
    : YIniFileKey(YIniKeyPath(folder), readOnly, descriptor) {}

// The result is lost here, though Flush still reports a failure. A caller that must know whether
// the save worked calls Flush first.
YIniFileKey::~YIniFileKey() {
    Flush();
}

const YFileStatus& YIniFileKey::Status() {
    if (status_ == nullptr) {
        FindValuesFile();
    }
    return *status_;
}

YUnicodeString YIniFileKey::FindValuesFile() {
    // A file there as spelled is the one the look-up finds: its status alone answers.
    const YUnicodeString exact = path_.ExactValuesFile();
    auto status = std::make_unique<YFileStatus>(exact);
    if (status->Exists()) {
        status_ = std::move(status);
        return exact;
    }
    const YUnicodeString file = path_.ResolveValuesFile();
    // When the look-up gives back the exact spelling, the status already taken is that file's, and
    // a second one would be wasted.
    status_ = file == exact ? std::move(status) : std::make_unique<YFileStatus>(file);
    return file;
}

// Returns null only for an invalid path. values_ and changes_ are created together, so code that
// got a list from here may use changes_ as well.
YIniFileValues* YIniFileKey::Values() {
    if (!path_.IsValid()) {
        return nullptr;
    }
    if (values_ == nullptr) {
        // The status and the values come from the file found by one look-up; a status taken
        // now also tells whether the process's copy of the file's values still holds.
        const bool statusNow = status_ == nullptr;
        // With a status from an earlier call, the process's copy is neither used nor renewed: the
        // file may have changed since, and old status would be paired with new values.
        const YUnicodeString file = statusNow ? FindValuesFile() : path_.ResolveValuesFile();
        changes_ = std::make_unique<YIniFileValues>();
        YIniValuesCache& cache = YIniValuesCache::Process();
        if (statusNow) {
            values_ = cache.Find(file, *status_);
            if (values_ != nullptr) {
                return values_.get();
            }
        }
        values_ = std::make_unique<YIniFileValues>();
        const DWORD error = ReadIniValuesFile(file, *values_);
        if (error == ERROR_SUCCESS && statusNow) {
            cache.Keep(file, *status_, *values_);
        }
        // A missing file is no error: the key starts with an empty list and can be given values.
        if (error != ERROR_SUCCESS && !IsMissingIniValuesFile(error)) {
            // Nothing of a file read in part: its values would be saved as all there is.
            values_ = std::make_unique<YIniFileValues>();
            loadError_ = error;
            report_.Reset(error);
        }
    }
    return values_.get();
}

// An entry without data counts as absent. The list owns the returned object, so the pointer must
// not be held across a set, a save or DiscardChanges.
const YIniFileData* YIniFileKey::FindValue(const YUnicodeString& name) {
    YIniFileValues* values = Values();
    const YIniFileEntry* entry = values != nullptr ? values->Find(name) : nullptr;
    return entry != nullptr ? entry->data.get() : nullptr;
}

bool YIniFileKey::Refuse(DWORD error) {
    report_.Reset(error);
    return false;
}

DWORD YIniFileKey::StoreError(const YUnicodeString& name) {
    if (!path_.IsValid()) {
        return path_.GetError();
    }
    if (!IsStorableValueName(name)) {
        return ERROR_INVALID_NAME;
    }
    // Called for its effect: it loads the file if need be and so settles loadError_. After a
    // success here both lists exist, which Store relies on without a check.
    Values();
    return loadError_;
}

bool YIniFileKey::Store(const YUnicodeString& name, std::unique_ptr<YIniFileData> data) {
    // The clone has to come first, as the next line moves the data away. values_ answers later
    // gets, while changes_ records what Save must apply, null data standing for a deletion.
    Values()->Set(name, data != nullptr ? data->Clone() : nullptr);
    changes_->Set(name, std::move(data));
    report_.Reset(ERROR_SUCCESS);
    return true;
}

// Permissions are kept as a multi-string, one line per string. False means either that there is no
// such list or that its lines did not convert.
bool YIniFileKey::GetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) {
    YStringArray lines;
    if (!GetMultiString(name, lines)) {
        return false;
    }
    YReportMessageParams conversion;
    return descriptor.FromLines(lines, conversion);
}

bool YIniFileKey::GetMultiString(const YUnicodeString& name, YStringArray& list) {
    const YIniFileData* data = FindValue(name);
    return data != nullptr && data->GetMultiString(list);
}

bool YIniFileKey::GetBinary(const YUnicodeString& name, void* buffer, DWORD& size) {
    const YIniFileData* data = FindValue(name);
    return data != nullptr && data->GetBinary(buffer, size);
}

bool YIniFileKey::GetString(const YUnicodeString& name, YUnicodeString& value) {
    const YIniFileData* data = FindValue(name);
    return data != nullptr && data->GetString(value);
}

bool YIniFileKey::GetDword(const YUnicodeString& name, DWORD& value) {
    // While the values are unread, the presence of a regular values file is answer enough, which
    // spares reading it. Once they are loaded, the list answers.
    if (values_ == nullptr && path_.IsValid() && name == u"Is Session" && Status().Exists() &&
        Status().IsFile()) {
        value = 1;
        return true;
    }
    const YIniFileData* data = FindValue(name);
    return data != nullptr && data->GetDword(value);
}

bool YIniFileKey::ValueExists(const YUnicodeString& name) {
    return FindValue(name) != nullptr;
}

bool YIniFileKey::SetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) {
    YStringArray lines;
    YReportMessageParams conversion;
    descriptor.ToLines(lines, conversion);
    return SetMultiString(name, lines);
}

// Both checks come before Store, so a refused set leaves the old value and the pending changes as
// they were.
bool YIniFileKey::SetMultiString(const YUnicodeString& name, const YStringArray& list) {
    if (const DWORD error = StoreError(name)) {
        return Refuse(error);
    }
    if (!AllStorable(list)) {
        return Refuse(ERROR_INVALID_DATA);
    }
    return Store(name, std::make_unique<YIniFileDataStringSz>(list));
}

bool YIniFileKey::SetBinary(const YUnicodeString& name, const void* data, DWORD size) {
    if (const DWORD error = StoreError(name)) {
        return Refuse(error);
    }
    // Null data with size 0 is allowed and stores an empty binary value.
    if (data == nullptr && size != 0) {
        return Refuse(ERROR_INVALID_PARAMETER);
    }
    return Store(name, std::make_unique<YIniFileDataBinary>(data, size));
}

bool YIniFileKey::SetString(const YUnicodeString& name, const YUnicodeString& value) {
    if (const DWORD error = StoreError(name)) {
        return Refuse(error);
    }
    if (!IsStorableText(value)) {
        return Refuse(ERROR_INVALID_DATA);
    }
    return Store(name, std::make_unique<YIniFileDataString>(value));
}

bool YIniFileKey::SetDword(const YUnicodeString& name, DWORD value) {
    if (const DWORD error = StoreError(name)) {
        return Refuse(error);
    }
    return Store(name, std::make_unique<YIniFileDataDword>(value));
}

bool YIniFileKey::DeleteValue(const YUnicodeString& name) {
    const DWORD error = StoreError(name);
    // The path's own error could be the same code, so the path is tested too before the name is
    // blamed.
    if (error == ERROR_INVALID_NAME && path_.IsValid()) {
        // No such value can be in the file: nothing to delete.
        return true;
    }
    if (error != ERROR_SUCCESS) {
        return Refuse(error);
    }
    return Store(name, nullptr);
}

// A read-only key returns true with its changes still in memory only. After a failed save changes_
// is kept, so the next Flush tries again.
bool YIniFileKey::Flush() {
    // Only a change is saved, and a change first reads the values.
    if (readOnly_ || changes_ == nullptr || changes_->GetEntries().empty()) {
        return true;
    }
    const DWORD error = Save();
    if (error != ERROR_SUCCESS) {
        report_.Reset(error);
        ReportMessage(kErrorTopic, report_);
        return false;
    }
    changes_ = std::make_unique<YIniFileValues>();
    report_.Reset(ERROR_SUCCESS);
    return true;
}

// Values() rebuilds both lists only when values_ is null, so they are dropped together. Clearing
// status_ and loadError_ makes the next access look at the file afresh and lets sets work again if
// it now reads well.
void YIniFileKey::DiscardChanges() {
    values_.reset();
    changes_.reset();
    status_.reset();
    loadError_ = 0;
}

// Only this key's changes are laid over a fresh read made under the lock. If another key object
// saved B while this one set A, the file ends up with both; for a value both changed, this key's
// wins.
DWORD YIniFileKey::Save() {
    // The file is looked up again: one that another key object created meanwhile under
    // another spelling is this key's file, and is replaced rather than joined by a second.
    const YUnicodeString file = path_.ResolveValuesFile();
    const bool storesValue =
        std::any_of(changes_->GetEntries().begin(), changes_->GetEntries().end(),
                    [](const YIniFileEntry& change) { return change.data != nullptr; });
    YIniFileLock lock;
    DWORD error = lock.Acquire(file);
    if (error == ERROR_PATH_NOT_FOUND) {
        // Without its folder there is no file: deleting values creates none (a values file
        // alone would make the key look like a session).
        if (!storesValue) {
            return ERROR_SUCCESS;
        }
        // The first Acquire failed for want of the folder, so the lock has to be taken again once
        // it is there.
        error =
            CreateIniValuesFolder(file, descriptor_.get()) ? lock.Acquire(file) : GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        return error;
    }
    auto saved = std::make_unique<YIniFileValues>();
    error = ReadIniValuesFile(file, *saved);
    const bool exists = !IsMissingIniValuesFile(error);
    // Stopping here keeps a file that could not be fully read from being replaced by the part that
    // was.
    if (error != ERROR_SUCCESS && exists) {
        return error;
    }
    for (const YIniFileEntry& change : changes_->GetEntries()) {
        // Cloned rather than moved, because changes_ must stay whole in case the write below
        // fails.
        saved->Set(change.name, change.data != nullptr ? change.data->Clone() : nullptr);
    }
    const YUnicodeString text = saved->Format();
    // Forgotten before the write, so the process's copy cannot outlive the old contents, however
    // the replacement ends.
    YIniValuesCache::Process().Forget(file);
    // Empty text creates no file, but an existing file is still replaced, or its deleted values
    // would remain.
    if ((!text.IsEmpty() || exists) && !ReplaceIniValuesFile(file, text, descriptor_.get())) {
        const DWORD writeError = GetLastError();
        // A failed write must not return ERROR_SUCCESS, or Flush would throw the changes away.
        return writeError != ERROR_SUCCESS ? writeError : ERROR_WRITE_FAULT;
    }
    // From here gets also see what other key objects had saved to the file.
    values_ = std::move(saved);
    return ERROR_SUCCESS;
}
