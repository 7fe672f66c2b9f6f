// Name and folder checks, and the program's folder.
#include "linkdesk/config/helper_paths.h"

#include "foundation/path_variables.h"
#include "foundation/paths.h"
#include "foundation/report.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/user_prompts.h"
#include "linkdesk/messages.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"

namespace {

// Checks names and folder texts and settles doubtful folders with the user. ValidateLocalDirectory
// expands the text and passes a copy to CheckLocalDirectory, which tests syntax, then emptiness,
// then the absolute form, then existence, and stops at the first failure or No. Its questions and
// errors go through one warning box.
int AskAboutFolder(platform::DWORD code, platform::UINT buttons, const char16_t* insert1 = nullptr,
                   const char16_t* insert2 = nullptr) {
    YReportMessageParams report(code, GetLinkdeskModule());
    for (const char16_t* insert : {insert1, insert2}) {
        if (insert) {
            report.AddInsert(insert);
        }
    }
    return GetUserPrompts().ShowMessage(report, buttons | platform::MB_ICONWARNING);
}

bool RefuseFolder(platform::DWORD code) {
    AskAboutFolder(code, platform::MB_OK);
    return false;
}

}  // namespace

// For "a?b:c" the result is ':', because the order of the list decides and not the position in the
// text. Null counts as empty, and `found` is left alone on false.
bool FindIllegalFileNameChar(const char16_t* text, char16_t& found) {
    const std::u16string_view name = text ? std::u16string_view(text) : std::u16string_view();
    for (const char16_t c : std::u16string_view(u"\\/:*?\"<>|")) {
        if (name.find(c) != std::u16string_view::npos) {
            found = c;
            return true;
        }
    }
    return false;
}

bool CheckPathSyntax(const YUnicodeString& path, int& index) {
    for (int i = 0; i < path.GetLength(); ++i) {
        if (path.GetAt(i) < u' ') {
            index = i;
            return false;
        }
    }
    index = -1;
    return true;
}

bool CheckLocalDirectory(YUnicodeString& folder) {
    int index = -1;
    if (!CheckPathSyntax(folder, index)) {
        return RefuseFolder(LDK_E_INVALID_PATH_SYNTAX);
    }
    if (folder.IsEmpty()) {
        return RefuseFolder(LDK_E_INVALID_DIRECTORY);
    }
    if (folder.GetAt(0) != u'/') {
        YUnicodeString full;
        YReportMessageParams error;
        if (!GetFullPath(folder, full, error)) {
            return RefuseFolder(LDK_E_INVALID_DIRECTORY);
        }
        if (AskAboutFolder(LDK_W_NOT_FULL_PATH, platform::MB_YESNO, folder, full) !=
            platform::IDYES) {
            return false;
        }
        folder = full;
    }
    if (platform::GetFileAttributesW(folder) != platform::INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    // Read at once, before another platform call can replace the error code. Only a "not found"
    // error leads to the offer to create the folder; other errors, such as denied access, are
    // refused.
    const platform::DWORD error = platform::GetLastError();
    if (error != platform::ERROR_FILE_NOT_FOUND && error != platform::ERROR_PATH_NOT_FOUND) {
        return RefuseFolder(LDK_E_INVALID_DIRECTORY);
    }
    if (AskAboutFolder(LDK_W_CREATE_DIRECTORY, platform::MB_YESNO) != platform::IDYES) {
        return false;
    }
    if (!platform::CreateDirectoryW(folder, nullptr)) {
        return RefuseFolder(LDK_E_CREATE_DIRECTORY_FAILED);
    }
    return true;
}

bool ValidateLocalDirectory(YUnicodeString& folder) {
    const YUnicodeString expanded = ExpandPath(folder);
    YUnicodeString checked = expanded;
    if (!CheckLocalDirectory(checked)) {
        return false;
    }
    // The check worked on a copy, so a refusal leaves `folder` as typed. A check that changed
    // nothing also keeps the typed text with its variables; only an accepted absolute form
    // replaces it.
    if (!(checked == expanded)) {
        folder = checked;
    }
    return true;
}

YUnicodeString GetApplicationFolder() {
    YUnicodeString folder = GetModuleDirectory();
    // An empty folder stays empty; adding the separator would turn it into the root "/".
    if (!folder.IsEmpty() && folder.GetAt(folder.GetLength() - 1) != u'/') {
        folder += u'/';
    }
    return folder;
}
