// GetDriveLetter, IsDriveRoot and GetDriveRootFindData (see drive_roots.h).
#include "linkdesk/values/drive_roots.h"

#include "foundation/paths.h"
#include "foundation/report.h"
#include "platform/files.h"

// Recognizes drive roots and fills a folder-search record for them. GetDriveRootFindData asks
// IsDriveRoot, which expands the path and passes the full form to GetDriveLetter, which in turn
// narrows the text for the narrow overload. Output parameters are written only once the path has
// been accepted.
bool GetDriveLetter(const char16_t* path, char16_t& letter) {
    if (path == nullptr) {
        return false;
    }
    const YString narrow(path);
    char narrowLetter = 0;
    if (!::GetDriveLetter(narrow, narrowLetter)) {
        return false;
    }
    letter = static_cast<char16_t>(narrowLetter);
    return true;
}

bool IsDriveRoot(const YUnicodeString& path, bool& exists) {
    YUnicodeString fullPath;
    YReportMessageParams report;
    char16_t letter = 0;
    // The order matters, since GetDriveLetter reads the full path that GetFullPath has just
    // formed. The report is dropped, so a caller sees only false.
    if (path.IsEmpty() || !GetFullPath(path, fullPath, report) ||
        !GetDriveLetter(fullPath, letter)) {
        return false;
    }
    exists = platform::GetFileAttributesW(fullPath) != platform::INVALID_FILE_ATTRIBUTES;
    return true;
}

bool GetDriveRootFindData(const YUnicodeString& path, bool& exists,
                          platform::WIN32_FIND_DATAW& findData) {
    if (!IsDriveRoot(path, exists)) {
        return false;
    }
    findData = platform::WIN32_FIND_DATAW{};
    findData.dwFileAttributes = platform::FILE_ATTRIBUTE_DIRECTORY;
    // Copying at most MAX_PATH - 1 characters leaves the last place of the cleared name at zero,
    // so a cut name is still terminated.
    const int count = path.GetLength() < static_cast<int>(platform::MAX_PATH)
                          ? path.GetLength()
                          : static_cast<int>(platform::MAX_PATH) - 1;
    for (int i = 0; i < count; ++i) {
        findData.cFileName[i] = path.GetAt(i);
    }
    return true;
}
