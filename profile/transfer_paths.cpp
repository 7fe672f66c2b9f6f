// The paths of the settings export and import: the operation's three files, install
// folders in full form, and data-file locations moved to another install folder.
#include <vector>

#include "foundation/paths.h"
#include "platform/errors.h"
#include "profile/import_export_settings.h"

using namespace platform;

YTransferFileNames MakeTransferFileNames(const YUnicodeString& path) {
    YTransferFileNames names;
    YUnicodeString extension;
    SplitPath(path, names.folder, names.baseName, extension);
    if (names.folder.IsEmpty()) {
        // A bare file name has no folder. The current one stands in, which also gives the look at
        // the last character below something to read.
        names.folder = u".";
    }
    YUnicodeString prefix = names.folder;
    if (prefix.GetAt(prefix.GetLength() - 1) != u'/') {
        prefix += u'/';
    }
    names.document = prefix + names.baseName + u".xml";
    names.backup = prefix + names.baseName + u".bak";
    names.log = prefix + names.baseName + u".log";
    return names;
}

YUnicodeString NormalizeFolderPath(const YUnicodeString& path) {
    if (path.IsEmpty()) {
        return path;
    }
    YUnicodeString remaining = path;
    std::vector<YUnicodeString> missing;
    // Parts are taken off the end until the rest exists. With only /opt there, "/opt/a/b" collects
    // b, then a, and putting them back in reverse gives the full form of /opt followed by a/b.
    for (;;) {
        YReportMessageParams report;
        YUnicodeString full;
        if (GetFullPath(remaining, full, report) && GetLongPath(full, full, report)) {
            for (auto part = missing.rbegin(); part != missing.rend(); ++part) {
                full = CombinePath(full, *part);
            }
            return full;
        }
        const DWORD error = report.GetCode();
        // Only a missing file or folder is a reason to go on with the parent. After any other
        // error the path is returned as it came.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return path;
        }
        YUnicodeString leaf;
        const YUnicodeString parent = SplitParent(remaining, leaf);
        // Without this the loop would not end at a root that is its own parent.
        if (parent.IsEmpty() || parent == remaining) {
            return path;
        }
        missing.push_back(leaf);
        remaining = parent;
    }
}

YUnicodeString RelocatePath(const YUnicodeString& oldFolder, const YUnicodeString& newFolder,
                            const YUnicodeString& location) {
    const int length = oldFolder.GetLength();
    // The slash must follow right after the folder, so "/opt/a" does not match "/opt/ab/x". Case
    // is ignored here, unlike in IsLocationBelow.
    if (length == 0 || location.GetLength() <= length ||
        location.Left(length).CompareNoCase(oldFolder) != 0 || location.GetAt(length) != u'/') {
        return location;
    }
    return newFolder + location.Mid(length);
}

// Compares text only, with case, and follows no links. The folder must be absolute, and the folder
// itself is not below itself.
bool IsLocationBelow(const YUnicodeString& folder, const YUnicodeString& location) {
    if (folder.IsEmpty() || folder.GetAt(0) != u'/' || location.GetLength() <= folder.GetLength() ||
        location.Left(folder.GetLength()) != folder) {
        return false;
    }
    YUnicodeString rest = location.Mid(folder.GetLength());
    if (folder.GetAt(folder.GetLength() - 1) != u'/') {
        if (rest.GetAt(0) != u'/') {
            return false;
        }
        rest = rest.Mid(1);
    }
    // Every segment of the rest is a plain name.
    int start = 0;
    for (;;) {
        const int slash = rest.Find(u'/', start);
        const YUnicodeString segment =
            rest.Mid(start, slash < 0 ? rest.GetLength() - start : slash - start);
        // ".." could lead out of the folder again. An empty segment comes from a double slash or
        // one at the end.
        if (segment.IsEmpty() || segment == u"." || segment == u"..") {
            return false;
        }
        if (slash < 0) {
            return true;
        }
        start = slash + 1;
    }
}
