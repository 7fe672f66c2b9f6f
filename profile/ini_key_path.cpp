// Mapping INI key paths onto folders and values files, names matched without regard to
// case.
#include "profile/ini_key_path.h"

#include "foundation/file.h"
#include "foundation/folders.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/text.h"

using namespace platform;

namespace {

constexpr char16_t kValuesExtension[] = u".ini";

bool Exists(const YUnicodeString& path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

std::u16string_view View(const YUnicodeString& text) {
    return {text, static_cast<std::size_t>(text.GetLength())};
}

}  // namespace

YIniKeyPath::YIniKeyPath(const YUnicodeString& rootFolder) : root_(rootFolder) {
    while (root_.GetLength() > 1 && root_.GetAt(root_.GetLength() - 1) == u'/') {
        root_ = root_.Left(root_.GetLength() - 1);
    }
}

YIniKeyPath YIniKeyPath::Child(const YUnicodeString& relativePath) const {
    YIniKeyPath child(*this);
    if (relativePath.IsEmpty()) {
        return child;
    }
    int start = 0;
    for (;;) {
        const int separator = relativePath.Find(u'\\', start);
        const YUnicodeString name =
            separator < 0 ? relativePath.Mid(start) : relativePath.Mid(start, separator - start);
        child.valid_ = child.valid_ && IsValidName(name);
        child.names_.push_back(name);
        if (separator < 0) {
            return child;
        }
        start = separator + 1;
    }
}

bool YIniKeyPath::IsValidName(const YUnicodeString& name) {
    return !name.IsEmpty() && name != u"." && name != u".." && name.Find(u'/') < 0 &&
           name.Find(char16_t{0}) < 0;
}

YUnicodeString YIniKeyPath::ResolveParent() const {
    YUnicodeString folder = root_;
    for (std::size_t index = 0; index + 1 < names_.size(); ++index) {
        folder = FindEntryNoCase(folder, names_[index], true);
    }
    return folder;
}

YUnicodeString YIniKeyPath::ResolveFolder() const {
    if (names_.empty()) {
        return root_;
    }
    return FindEntryNoCase(ResolveParent(), names_.back(), true);
}

YUnicodeString YIniKeyPath::ResolveValuesFile() const {
    if (names_.empty()) {
        return root_ + kValuesExtension;
    }
    return FindEntryNoCase(ResolveParent(), names_.back() + kValuesExtension, false);
}

YUnicodeString FindEntryNoCase(const YUnicodeString& folder, const YUnicodeString& name,
                               bool wantFolder) {
    const YUnicodeString exact = CombinePath(folder, name);
    if (Exists(exact)) {
        return exact;
    }
    YFileFinder finder;
    if (finder.Open(folder) != ERROR_SUCCESS) {
        return exact;
    }
    YUnicodeString found;
    YUnicodeString entry;
    while (finder.GetNextName(entry)) {
        if (CompareNoCase(View(entry), View(name)) != 0 ||
            (!found.IsEmpty() && View(entry) >= View(found))) {
            continue;
        }
        if (YFileStatus(CombinePath(folder, entry)).IsDirectory() == wantFolder) {
            found = entry;
        }
    }
    return found.IsEmpty() ? exact : CombinePath(folder, found);
}
