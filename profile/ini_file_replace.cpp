// Writing an INI values file beside the old one and renaming it into place.
#include "profile/ini_file_replace.h"

#include <atomic>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "foundation/security_descriptor.h"
#include "foundation/text_file.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/final_path.h"
#include "platform/process_id.h"

using namespace platform;

namespace {

// Names tried for the new file before giving up.
constexpr int kNameAttempts = 100;

// Numbers the temporary files of this process.
std::atomic<DWORD> temporaryCounter{0};

// "<name>.<process>-<n>.tmp": beside the target, never ending in ".ini", so no listing
// takes it for a key.
YUnicodeString TemporaryName(const YUnicodeString& target) {
    YUnicodeString path;
    path.Format(u"%1.%2!x!-%3!x!.tmp", target, GetCurrentProcessId(),
                temporaryCounter.fetch_add(1) + 1);
    return path;
}

// The file a path leads to: itself, or the end of its symbolic links.
YUnicodeString FinalTarget(const YUnicodeString& path) {
    YFile file;
    if (!file.Open(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                   FILE_ATTRIBUTE_NORMAL)) {
        return path;
    }
    const std::u16string final = GetFinalPathName(file.GetHandle());
    return final.empty() ? path : YUnicodeString(final.c_str(), static_cast<int>(final.size()));
}

// Creates the new file exclusively under a fresh name.
bool CreateTemporary(const YUnicodeString& target, YTextFile& file, YUnicodeString& path) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        path = TemporaryName(target);
        if (file.Open(path, GENERIC_READ | GENERIC_WRITE, CREATE_NEW)) {
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    return false;
}

bool WriteAndFlush(YTextFile& file, const YUnicodeString& text) {
    return file.Write(text) && FlushFileBuffers(file.GetHandle()) != FALSE;
}

}  // namespace

bool ReplaceIniValuesFile(const YUnicodeString& path, const YUnicodeString& text,
                          const YSecurityDescriptor* descriptor) {
    const YUnicodeString target = FinalTarget(path);
    YTextFile file;
    file.SetByteOrderMark(YTextFile::BomUtf8);
    const YFileStatus status(target);
    if (status.Exists() && status.IsFile()) {
        if (!status.IsWritable()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        }
        if (descriptor == nullptr) {
            YSecurityDescriptor current;
            if (!current.ReadFromFile(target, DACL_SECURITY_INFORMATION)) {
                SetLastError(current.GetCode());
                return false;
            }
            file.SetSecurityDescriptor(current);
        }
    }
    if (descriptor != nullptr) {
        file.SetSecurityDescriptor(*descriptor);
    }
    YUnicodeString temporary;
    if (!CreateTemporary(target, file, temporary)) {
        if (GetLastError() != ERROR_PATH_NOT_FOUND) {
            return false;
        }
        if (!CreateIniValuesFolder(target, descriptor) ||
            !CreateTemporary(target, file, temporary)) {
            return false;
        }
    }
    if (!WriteAndFlush(file, text)) {
        YFile::DeleteAfterFailure(temporary, file);
        return false;
    }
    file.Close();
    if (!ReplaceFile(temporary, target)) {
        PreserveLastError keep;
        DeleteFilePath(temporary);
        return false;
    }
    return true;
}

bool CreateIniValuesFolder(const YUnicodeString& path, const YSecurityDescriptor* descriptor) {
    YSecurityDescriptor folderDescriptor;
    if (descriptor != nullptr) {
        folderDescriptor = *descriptor;
    }
    return CreateFolderRecursive(GetParentFolder(path),
                                 descriptor != nullptr ? &folderDescriptor : nullptr);
}
