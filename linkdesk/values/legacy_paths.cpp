// FindLegacyMakerRoot and MigratePath (see legacy_paths.h).
#include "linkdesk/values/legacy_paths.h"

#include <array>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "platform/errors.h"
#include "profile/folder_tree.h"

namespace {

// Finds the registry root of an older configuration and carries stored paths over to the new one.
// MigratePath tests a path against two old folders in turn: under the first only the text changes,
// under the second the data is copied too. MatchOldFolder gives the length of the matched part,
// and Repoint puts the new folder in its place. A path whose file is gone becomes empty, and a
// failed copy leaves the old path in force.
struct LegacyRoot {
    platform::HKEY hive;
    const char16_t* path;
};

// The length of the old folder when the path lies under it, else -1.
int MatchOldFolder(const YUnicodeString& path, const YUnicodeString& folder) {
    int length = folder.GetLength();
    // Trailing slashes don't count: "/old/" is matched as "/old", length 4. A lone "/" is kept,
    // and an empty folder matches nothing.
    while (length > 1 && folder.GetAt(length - 1) == u'/') {
        --length;
    }
    if (length == 0 || path.GetLength() < length ||
        path.Left(length).CompareNoCase(folder.Left(length)) != 0) {
        return -1;
    }
    if (path.GetLength() == length || path.GetAt(length) == u'/' ||
        folder.GetAt(length - 1) == u'/') {
        return length;
    }
    return -1;
}

// The rest keeps its leading slash: "/old/x" with 4 matched and "/new" gives "/new/x".
YUnicodeString Repoint(const YUnicodeString& path, int matched, const YUnicodeString& folder) {
    return folder + path.Mid(matched);
}

bool CopyIntoPlace(const YUnicodeString& path, const YFileStatus& status,
                   const YUnicodeString& target) {
    if (status.IsDirectory()) {
        return CopyFolderTree(path, target);
    }
    YFile source;
    return source.Open(path, platform::GENERIC_READ, platform::FILE_SHARE_READ,
                       platform::OPEN_EXISTING, platform::FILE_ATTRIBUTE_NORMAL) &&
           source.CopyTo(target, true);
}

}  // namespace

void FindLegacyMakerRoot(platform::HKEY& hive, YUnicodeString& path) {
    const std::array<LegacyRoot, 4> roots{{
        {platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith"},
        {platform::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith"},
        {platform::HKEY_CURRENT_USER, u"SOFTWARE\\Yorlith Systems"},
        {platform::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yorlith Systems"},
    }};
    for (const LegacyRoot& root : roots) {
        platform::HKEY key = nullptr;
        if (platform::RegOpenKeyExW(root.hive, root.path, 0, platform::KEY_READ, &key) ==
            static_cast<platform::LONG>(platform::ERROR_SUCCESS)) {
            platform::RegCloseKey(key);
            hive = root.hive;
            path = root.path;
            return;
        }
    }
    // The caller gets a usable root even when none opened, and can't tell this case from a real
    // match.
    hive = platform::HKEY_CURRENT_USER;
    path = roots[0].path;
}

YUnicodeString MigratePath(const PathMigration& migration, const YUnicodeString& path) {
    if (path.IsEmpty()) {
        return YUnicodeString();
    }
    // The first old folder wins when a path lies under both.
    if (const int matched = MatchOldFolder(path, migration.firstOld); matched > 0) {
        if (!YFileStatus(path).Exists()) {
            return YUnicodeString();
        }
        return Repoint(path, matched, migration.firstNew);
    }
    const int matched = MatchOldFolder(path, migration.secondOld);
    if (matched <= 0) {
        return path;
    }
    const YFileStatus status(path);
    if (!status.Exists()) {
        return YUnicodeString();
    }
    const YUnicodeString target = Repoint(path, matched, migration.secondNew);
    CreateFolderRecursive(GetParentFolder(target));
    const YUnicodeString backup = target + u".bak";
    // Moved aside before the copy, because a tree copy doesn't overwrite files already there.
    const bool movedAside = YFileStatus(target).Exists() && ReplaceFile(target, backup);
    if (CopyIntoPlace(path, status, target)) {
        return target;
    }
    // The copy failed: keep the options on the old place, which still holds the data.
    if (movedAside && !YFileStatus(target).Exists()) {
        // Reached only when nothing stands at the target, so a partly made copy is not replaced by
        // the backup.
        ReplaceFile(backup, target);
    }
    return path;
}
