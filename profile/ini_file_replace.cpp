// Writing an INI values file beside the old one and renaming it into place.
#include "profile/ini_file_replace.h"

#include <sys/types.h>

#include <string>
#include <string_view>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "foundation/security_descriptor.h"
#include "foundation/text_file.h"
#include "platform/errors.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/final_path.h"
#include "platform/security_attributes.h"
#include "platform/text.h"

using namespace platform;

namespace {

// The file a path leads to: itself, or the end of its symbolic links.
YUnicodeString FinalTarget(const YUnicodeString& path) {
    YFile file;
    // Desired access 0 asks for neither reading nor writing, and full sharing keeps this look-up
    // from blocking other users of the file. When nothing can be opened, as for a values file not
    // yet created, the path is used as given.
    if (!file.Open(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                   FILE_ATTRIBUTE_NORMAL)) {
        return path;
    }
    const std::u16string final = GetFinalPathName(file.GetHandle());
    return final.empty() ? path : ToYUnicodeString(final);
}

// The mode a descriptor gives a file created with it.
mode_t ModeFromDescriptor(YSecurityDescriptor& descriptor) {
    const SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor.GetDescriptor(),
                                         FALSE};
    return FileModeFromSecurityAttributes(&attributes, false);
}

}  // namespace

bool ReplaceIniValuesFile(const YUnicodeString& path, const YUnicodeString& text,
                          const YSecurityDescriptor* descriptor) {
    // Every later step works on the resolved target: a rename onto the link's own path would
    // replace the link and leave the file behind it unchanged.
    const YUnicodeString target = FinalTarget(path);
    mode_t mode = DefaultNewFileMode();
    const YFileStatus status(target);
    if (status.Exists() && status.IsFile()) {
        // A rename does not need write permission on the file it replaces, so the read-only state
        // has to be tested here.
        if (!status.IsWritable()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        // The replacement is a new file and inherits nothing from the old one, so the old access
        // is carried over as a mode. If it cannot be read, the save stops before anything is
        // written.
        if (descriptor == nullptr) {
            YSecurityDescriptor current;
            if (!current.ReadFromFile(target, DACL_SECURITY_INFORMATION)) {
                SetLastError(current.GetCode());
                return false;
            }
            mode = ModeFromDescriptor(current);
        }
    }
    if (descriptor != nullptr) {
        // The copy is needed because ModeFromDescriptor takes a non-const reference.
        YSecurityDescriptor given(*descriptor);
        mode = ModeFromDescriptor(given);
    }
    std::string bytes;
    if (!YTextFile::EncodeFile(YTextFile::BomUtf8, text, bytes)) {
        return false;
    }
    const std::string nativeTarget = FromUtf16(ToU16View(target), CP_UTF8);
    DWORD error = ReplaceFileContents(nativeTarget, bytes, mode, LeftoverSweep::All);
    // Only a missing folder leads to a second try; if that fails too, its error is reported below.
    if (error == ERROR_PATH_NOT_FOUND) {
        if (!CreateIniValuesFolder(target, descriptor)) {
            return false;
        }
        error = ReplaceFileContents(nativeTarget, bytes, mode);
    }
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return false;
    }
    return true;
}

bool CreateIniValuesFolder(const YUnicodeString& path, const YSecurityDescriptor* descriptor) {
    YSecurityDescriptor folderDescriptor;
    if (descriptor != nullptr) {
        folderDescriptor = *descriptor;
    }
    // For a values file "/c/A/B.ini" this creates "/c/A" and whatever is missing above it.
    return CreateFolderRecursive(GetParentFolder(path),
                                 descriptor != nullptr ? &folderDescriptor : nullptr);
}
