// What the file and folder dialogs show of the file system: a folder's entries, the
// dialogs' filters and their patterns, and paths taken apart and joined.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::dialogs {

struct FolderEntry {
    std::u16string name;
    bool folder;
};

// A folder's sub-folders, then its files whose names match one of the patterns (none: no
// files), each group sorted without regard to case (CompareNoCase). Names that start with '.' are
// hidden.
std::vector<FolderEntry> ListFolder(const std::u16string& folder,
                                    const std::vector<std::u16string>& patterns);

// One entry of a file dialog's filter: "Text Files (*.txt)|*.txt;*.log|All Files|*.*||"
// gives two, each with its description and patterns (matched without regard to case).
struct FileFilter {
    std::u16string description;
    std::vector<std::u16string> patterns;
};
std::vector<FileFilter> ParseFilter(std::u16string_view filter);
bool HasWildcard(std::u16string_view text);

bool IsFolder(const std::u16string& path);
bool PathExists(const std::u16string& path);
// "/a/b" for "/a/b/c" and "/" for "/a"; the root stays the root.
std::u16string ParentFolder(const std::u16string& folder);
std::u16string JoinPath(const std::u16string& folder, std::u16string_view name);
// The folder and its ancestors, the root first.
std::vector<std::u16string> FolderChain(const std::u16string& folder);
// A typed path as a full path: "~" and "~/..." in the home folder, a relative path in
// `folder`; "." and ".." segments resolved, repeated '/' dropped.
std::u16string ResolvePath(const std::u16string& folder, const std::u16string& typed);

// The user's home folder (platform::UserHomeFolder), or "/" when none is known.
std::u16string HomeFolder();

}  // namespace platform::dialogs
