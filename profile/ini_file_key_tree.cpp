// YIniFileKey: its sub-keys, attributes and listings.
#include <algorithm>

#include "foundation/paths.h"
#include "platform/errors.h"
#include "profile/folder_tree.h"
#include "profile/ini_file_store.h"

using namespace platform;

YIniKeyPath YIniFileKey::SubKeyPath(const YUnicodeString& name) const {
    // An empty name would be the key itself.
    return path_.Child(name.IsEmpty() ? YUnicodeString(u".") : name);
}

bool YIniFileKey::DeleteSubKey(const YUnicodeString& name) {
    const YIniKeyPath subKey = SubKeyPath(name);
    if (!subKey.IsValid()) {
        return Refuse(subKey.GetError());
    }
    // A read-only key never changes the files; its other changes stay in memory, but a
    // deletion has nothing to keep in memory.
    if (readOnly_) {
        return Refuse(ERROR_ACCESS_DENIED);
    }
    const bool folderGone = DeleteFolderTree(subKey.ResolveFolder()) ||
                            GetLastError() == ERROR_PATH_NOT_FOUND ||
                            GetLastError() == ERROR_FILE_NOT_FOUND;
    const DWORD folderError = GetLastError();
    const bool fileGone =
        DeleteFilePath(subKey.ResolveValuesFile()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    if (!folderGone || !fileGone) {
        return Refuse(!folderGone ? folderError : GetLastError());
    }
    report_.Reset(ERROR_SUCCESS);
    return true;
}

bool YIniFileKey::SubKeyExists(const YUnicodeString& name) {
    const YIniKeyPath subKey = SubKeyPath(name);
    if (!subKey.IsValid()) {
        return Refuse(subKey.GetError());
    }
    // The values file first: a session's key has one, and its look-up is the cheaper (a
    // folder that is not there is searched for without regard to case).
    const YFileStatus file(subKey.ResolveValuesFile());
    if (file.Exists() && file.IsFile()) {
        return true;
    }
    return YFileStatus(subKey.ResolveFolder()).IsDirectory();
}

bool YIniFileKey::IsWritable() {
    if (readOnly_ || !path_.IsValid() || loadError_ != 0) {
        return false;
    }
    return !Status().Exists() || Status().IsWritable();
}

bool YIniFileKey::IsHidden(bool asFolder) {
    if (!path_.IsValid()) {
        return false;
    }
    const YFileStatus status(asFolder ? path_.ResolveFolder() : path_.ResolveValuesFile());
    return status.Exists() && status.IsHidden();
}

bool YIniFileKey::SetKeySecurity(const SECURITY_ATTRIBUTES*) {
    return false;
}

std::unique_ptr<YProfilePrivateKey> YIniFileKey::OpenSubKey(const YUnicodeString& path,
                                                            const YSecurityDescriptor* descriptor) {
    return std::make_unique<YIniFileKey>(path_.Child(path), readOnly_, descriptor);
}

std::unique_ptr<YProfilePrivateKeyIterator> YIniFileKey::CreateIterator(bool values) {
    return std::make_unique<Iterator>(*this, values);
}

YIniFileKey::Iterator::Iterator(YIniFileKey& key, bool values) {
    if (values) {
        if (const YIniFileValues* list = key.Values()) {
            for (const YIniFileEntry& entry : list->GetEntries()) {
                if (entry.data != nullptr && !entry.name.IsEmpty()) {
                    names_.push_back(entry.name);
                    kinds_.push_back(entry.data->GetKind());
                }
            }
        }
        return;
    }
    if (!key.path_.IsValid()) {
        return;
    }
    names_ = ListSubKeyNames(key.path_.ResolveFolder());
    // Sorted without regard to case; names equal but for case in code-unit order, so the
    // order never depends on the folder's. The same name from a folder and a values file
    // is then adjacent and listed once.
    std::sort(names_.begin(), names_.end(), [](const YUnicodeString& a, const YUnicodeString& b) {
        const int order = a.CompareNoCase(b);
        return order != 0 ? order < 0 : CodeUnitsBefore(a, b);
    });
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
    kinds_.assign(names_.size(), YProfileValueSubKey);
}

bool YIniFileKey::Iterator::Next(YUnicodeString& name, YProfileValueKind& kind) {
    if (position_ >= names_.size()) {
        return false;
    }
    name = names_[position_];
    kind = kinds_[position_];
    ++position_;
    return true;
}

bool YIniFileKey::Iterator::Next(YUnicodeString& name) {
    YProfileValueKind kind = YProfileValueOther;
    return Next(name, kind);
}
