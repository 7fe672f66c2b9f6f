// YIniFileKey: its sub-keys, attributes and listings.
#include <algorithm>

#include "foundation/folders.h"
#include "foundation/paths.h"
#include "platform/errors.h"
#include "platform/text.h"
#include "profile/folder_tree.h"
#include "profile/ini_file_store.h"

using namespace platform;

namespace {

constexpr char16_t kValuesExtension[] = u".ini";
constexpr int kValuesExtensionLength = 4;

std::u16string_view View(const YUnicodeString& text) {
    return {text, static_cast<std::size_t>(text.GetLength())};
}

// The sub-key a folder entry stands for: a folder's name, or a values file's name without
// its extension (in any case); empty for anything else.
YUnicodeString SubKeyName(const YUnicodeString& folder, const YUnicodeString& entry) {
    if (YFileStatus(CombinePath(folder, entry)).IsDirectory()) {
        return entry;
    }
    const int stem = entry.GetLength() - kValuesExtensionLength;
    if (stem > 0 && entry.Mid(stem).CompareNoCase(kValuesExtension) == 0) {
        return entry.Left(stem);
    }
    return YUnicodeString();
}

}  // namespace

YIniKeyPath YIniFileKey::SubKeyPath(const YUnicodeString& name) const {
    // An empty name would be the key itself.
    return path_.Child(name.IsEmpty() ? YUnicodeString(u".") : name);
}

bool YIniFileKey::DeleteSubKey(const YUnicodeString& name) {
    const YIniKeyPath subKey = SubKeyPath(name);
    if (!subKey.IsValid()) {
        return Refuse(ERROR_INVALID_NAME);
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
        return Refuse(ERROR_INVALID_NAME);
    }
    if (YFileStatus(subKey.ResolveFolder()).IsDirectory()) {
        return true;
    }
    const YFileStatus file(subKey.ResolveValuesFile());
    return file.Exists() && file.IsFile();
}

bool YIniFileKey::IsWritable() {
    if (readOnly_ || !path_.IsValid()) {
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
    const YUnicodeString folder = key.path_.ResolveFolder();
    YFileFinder finder;
    if (finder.Open(folder) != ERROR_SUCCESS) {
        return;
    }
    YUnicodeString entry;
    while (finder.GetNextName(entry)) {
        if (entry == u"." || entry == u"..") {
            continue;
        }
        const YUnicodeString name = SubKeyName(folder, entry);
        if (!name.IsEmpty() && std::find(names_.begin(), names_.end(), name) == names_.end()) {
            names_.push_back(name);
        }
    }
    std::stable_sort(names_.begin(), names_.end(),
                     [](const YUnicodeString& a, const YUnicodeString& b) {
                         return CompareNoCase(View(a), View(b)) < 0;
                     });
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
