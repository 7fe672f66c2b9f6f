// Mapping INI key paths onto folders and values files, names matched without regard to
// case.
#include "profile/ini_key_path.h"

#include "foundation/file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/find_files.h"
#include "platform/text.h"

using namespace platform;

namespace {

constexpr char16_t kValuesExtension[] = u".ini";

bool Exists(const YUnicodeString& path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

// A search pattern that every name equal to `name` without regard to case matches: '?' for
// each character whose case may differ (and for the wildcards themselves), the others as
// they are.
YUnicodeString CandidatePattern(const YUnicodeString& name) {
    YUnicodeString pattern;
    for (int index = 0; index < name.GetLength(); ++index) {
        const char16_t c = name.GetAt(index);
        const bool fixed = c < 0x80 && c != u'*' && c != u'?' && platform::towlower(c) == c &&
                           platform::towupper(c) == c;
        pattern += fixed ? c : u'?';
    }
    return pattern;
}

// Calls visit(name, isFolder) for each entry of the folder search `pattern`, with the
// attributes the search took; nothing when the search finds nothing.
template <class Visit>
void ForEachEntry(const YUnicodeString& pattern, Visit visit) {
    WIN32_FIND_DATAW data{};
    const HANDLE search = FindFirstFileW(pattern, &data);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        visit(std::u16string_view(data.cFileName),
              (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileW(search, &data));
    FindClose(search);
}

}  // namespace

YIniKeyPath::YIniKeyPath(const YUnicodeString& rootFolder) : root_(rootFolder) {
    while (root_.GetLength() > 1 && root_.GetAt(root_.GetLength() - 1) == u'/') {
        root_ = root_.Left(root_.GetLength() - 1);
    }
}

YIniKeyPath YIniKeyPath::Child(const YUnicodeString& relativePath) const {
    YIniKeyPath child(*this);
    if (relativePath.IsEmpty() || !IsValid()) {
        return child;
    }
    // A path beyond the limits is refused before it is taken apart.
    const int separator = names_.empty() ? 0 : 1;
    if (relativePath.GetLength() > kMaxIniKeyPathLength - length_ - separator) {
        child.error_ = ERROR_FILENAME_EXCED_RANGE;
        return child;
    }
    child.length_ += separator + relativePath.GetLength();
    int start = 0;
    for (;;) {
        const int end = relativePath.Find(u'\\', start);
        const YUnicodeString name =
            end < 0 ? relativePath.Mid(start) : relativePath.Mid(start, end - start);
        if (child.error_ == 0 && !IsValidName(name)) {
            child.error_ = ERROR_INVALID_NAME;
        }
        child.names_.push_back(name);
        if (child.names_.size() > kMaxIniKeyDepth) {
            child.error_ = ERROR_FILENAME_EXCED_RANGE;
            return child;
        }
        if (end < 0) {
            return child;
        }
        start = end + 1;
    }
}

bool YIniKeyPath::IsValidName(const YUnicodeString& name) {
    return !name.IsEmpty() && name != u"." && name != u".." && name.Find(u'/') < 0 &&
           name.Find(char16_t{0}) < 0;
}

YUnicodeString YIniKeyPath::ExactPath(std::size_t count) const {
    YUnicodeString path = root_;
    for (std::size_t index = 0; index < count; ++index) {
        path = CombinePath(path, names_[index]);
    }
    return path;
}

// Each resolution first looks for the whole path as spelled: when it exists, every folder on
// the way exists as spelled too, which is what the walk below would find one name at a time
// (one look-up instead of one per name). Only a path that is not there as spelled is walked.
YUnicodeString YIniKeyPath::ResolveParent() const {
    if (names_.size() <= 1) {
        return root_;
    }
    const YUnicodeString exact = ExactPath(names_.size() - 1);
    if (Exists(exact)) {
        return exact;
    }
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
    const YUnicodeString exact = ExactPath(names_.size());
    if (Exists(exact)) {
        return exact;
    }
    return FindEntryNoCase(ResolveParent(), names_.back(), true);
}

YUnicodeString YIniKeyPath::ExactValuesFile() const {
    return ExactPath(names_.size()) + kValuesExtension;
}

YUnicodeString YIniKeyPath::ResolveValuesFile() const {
    if (names_.empty()) {
        return root_ + kValuesExtension;
    }
    const YUnicodeString exact = ExactValuesFile();
    if (Exists(exact)) {
        return exact;
    }
    return FindEntryNoCase(ResolveParent(), names_.back() + kValuesExtension, false);
}

std::vector<YUnicodeString> ListSubKeyNames(const YUnicodeString& folder) {
    std::vector<YUnicodeString> names;
    ForEachEntry(CombinePath(folder, u"*"), [&](std::u16string_view entry, bool isFolder) {
        if (!isFolder) {
            const std::u16string_view extension(kValuesExtension);
            if (entry.size() <= extension.size() ||
                CompareNoCase(entry.substr(entry.size() - extension.size()), extension) != 0) {
                return;
            }
            entry.remove_suffix(extension.size());
        }
        // "." and ".." are not valid names; a name holding a backslash would be taken for
        // a path of several keys.
        const YUnicodeString name(entry.data(), static_cast<int>(entry.size()));
        if (YIniKeyPath::IsValidName(name) && name.Find(u'\\') < 0) {
            names.push_back(name);
        }
    });
    return names;
}

bool CodeUnitsBefore(const YUnicodeString& a, const YUnicodeString& b) {
    return ToU16View(a) < ToU16View(b);
}

YUnicodeString FindEntryNoCase(const YUnicodeString& folder, const YUnicodeString& name,
                               bool wantFolder) {
    const YUnicodeString exact = CombinePath(folder, name);
    if (Exists(exact)) {
        return exact;
    }
    // The search hands out (and looks up the attributes of) only the entries of the same
    // length that agree with the name wherever case cannot differ, never the whole folder:
    // the session list asks this of every session folder.
    YUnicodeString found;
    ForEachEntry(CombinePath(folder, CandidatePattern(name)),
                 [&](std::u16string_view entry, bool isFolder) {
                     if (isFolder == wantFolder && CompareNoCase(entry, ToU16View(name)) == 0 &&
                         (found.IsEmpty() || entry < ToU16View(found))) {
                         found = ToYUnicodeString(entry);
                     }
                 });
    return found.IsEmpty() ? exact : CombinePath(folder, found);
}
