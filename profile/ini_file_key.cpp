// YIniFileKey: reading, changing and writing a key's values.
#include "foundation/report.h"
#include "foundation/text_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "profile/ini_file_replace.h"
#include "profile/ini_file_store.h"

using namespace platform;

namespace {

// The topic of error reports.
constexpr LONG kErrorTopic = 202;

// The lines of an open values file.
class TextFileLines final : public IIniLineSource {
public:
    explicit TextFileLines(YTextFile& file) : file_(file) {}
    bool ReadLine(YUnicodeString& line) override { return file_.ReadLine(line); }

private:
    YTextFile& file_;
};

bool AllStorable(const YStringArray& list) {
    for (int index = 0; index < list.GetSize(); ++index) {
        if (!IsStorableText(list[index])) {
            return false;
        }
    }
    return true;
}

}  // namespace

YIniFileKey::YIniFileKey(const YIniKeyPath& path, bool readOnly,
                         const YSecurityDescriptor* descriptor)
    : path_(path), readOnly_(readOnly) {
    if (descriptor != nullptr) {
        descriptor_ = std::make_unique<YSecurityDescriptor>(*descriptor);
    }
    if (!path_.IsValid()) {
        report_.Reset(ERROR_INVALID_NAME);
    }
}

YIniFileKey::YIniFileKey(const YUnicodeString& folder, bool readOnly,
                         const YSecurityDescriptor* descriptor)
    : YIniFileKey(YIniKeyPath(folder), readOnly, descriptor) {}

YIniFileKey::~YIniFileKey() {
    Flush();
}

const YFileStatus& YIniFileKey::Status() {
    if (status_ == nullptr) {
        status_ = std::make_unique<YFileStatus>(path_.ResolveValuesFile());
    }
    return *status_;
}

YIniFileValues* YIniFileKey::Values() {
    if (!path_.IsValid()) {
        return nullptr;
    }
    if (values_ == nullptr) {
        values_ = std::make_unique<YIniFileValues>();
        Status();
        YTextFile file;
        file.SetShareMode(FILE_SHARE_READ);
        if (file.Open(path_.ResolveValuesFile(), GENERIC_READ, OPEN_EXISTING)) {
            TextFileLines lines(file);
            ReadIniValues(lines, *values_);
        }
        dirty_ = false;
    }
    return values_.get();
}

const YIniFileData* YIniFileKey::FindValue(const YUnicodeString& name) {
    YIniFileValues* values = Values();
    const YIniFileEntry* entry = values != nullptr ? values->Find(name) : nullptr;
    return entry != nullptr ? entry->data.get() : nullptr;
}

bool YIniFileKey::Refuse(DWORD error) {
    report_.Reset(error);
    return false;
}

bool YIniFileKey::CanStore(const YUnicodeString& name) {
    return path_.IsValid() && IsStorableValueName(name);
}

bool YIniFileKey::Store(const YUnicodeString& name, std::unique_ptr<YIniFileData> data) {
    Values()->Set(name, std::move(data));
    dirty_ = true;
    report_.Reset(ERROR_SUCCESS);
    return true;
}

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
    if (values_ == nullptr && path_.IsValid() && name == u"Is Session" && Status().Exists() &&
        Status().IsFile()) {
        value = 1;
        return true;
    }
    const YIniFileData* data = FindValue(name);
    return data != nullptr && data->GetDword(value);
}

bool YIniFileKey::SetPermissions(const YUnicodeString& name, YSecurityDescriptor& descriptor) {
    YStringArray lines;
    YReportMessageParams conversion;
    descriptor.ToLines(lines, conversion);
    return SetMultiString(name, lines);
}

bool YIniFileKey::SetMultiString(const YUnicodeString& name, const YStringArray& list) {
    if (!CanStore(name)) {
        return Refuse(ERROR_INVALID_NAME);
    }
    if (!AllStorable(list)) {
        return Refuse(ERROR_INVALID_DATA);
    }
    return Store(name, std::make_unique<YIniFileDataStringSz>(list));
}

bool YIniFileKey::SetBinary(const YUnicodeString& name, const void* data, DWORD size) {
    if (!CanStore(name)) {
        return Refuse(ERROR_INVALID_NAME);
    }
    if (data == nullptr && size != 0) {
        return Refuse(ERROR_INVALID_PARAMETER);
    }
    return Store(name, std::make_unique<YIniFileDataBinary>(data, size));
}

bool YIniFileKey::SetString(const YUnicodeString& name, const YUnicodeString& value) {
    if (!CanStore(name)) {
        return Refuse(ERROR_INVALID_NAME);
    }
    if (!IsStorableText(value)) {
        return Refuse(ERROR_INVALID_DATA);
    }
    return Store(name, std::make_unique<YIniFileDataString>(value));
}

bool YIniFileKey::SetDword(const YUnicodeString& name, DWORD value) {
    if (!CanStore(name)) {
        return Refuse(ERROR_INVALID_NAME);
    }
    return Store(name, std::make_unique<YIniFileDataDword>(value));
}

bool YIniFileKey::DeleteValue(const YUnicodeString& name) {
    if (!path_.IsValid()) {
        return Refuse(ERROR_INVALID_NAME);
    }
    if (!IsStorableValueName(name)) {
        // No such value can be in the file: nothing to delete.
        return true;
    }
    return Store(name, nullptr);
}

bool YIniFileKey::Flush() {
    // Only a change marks the key dirty, and a change first reads the values.
    if (readOnly_ || !dirty_) {
        return true;
    }
    // The file is looked up again: one that another key object created meanwhile under
    // another spelling is this key's file, and is replaced rather than joined by a second.
    const YUnicodeString file = path_.ResolveValuesFile();
    const YUnicodeString text = values_->Format();
    // Deleting values that were never there creates no file: a values file alone would
    // make the key look like a session.
    if (text.IsEmpty() && !YFileStatus(file).Exists()) {
        dirty_ = false;
        return true;
    }
    if (!ReplaceIniValuesFile(file, text, descriptor_.get())) {
        const DWORD error = GetLastError();
        report_.Reset(error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT);
        ReportMessage(kErrorTopic, report_);
        return false;
    }
    dirty_ = false;
    report_.Reset(ERROR_SUCCESS);
    return true;
}
