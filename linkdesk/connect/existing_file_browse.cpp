// Browsing for an existing file (see existing_file_browse.h).
#include "linkdesk/connect/existing_file_browse.h"

#include "linkdesk/connect/dialog_items.h"
#include "platform/files.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/message_box.h"

using namespace platform;

// Runs the Open dialog and then checks the choice itself through the file's attributes, since a
// typed name may be missing or name a directory. `path` is written only on success, so callers
// keep their old value otherwise. `parent` owns both the dialog and the warning.
bool BrowseForExistingFile(Wnd* parent, const YUnicodeString& start, const char16_t* filter,
                           YUnicodeString& path) {
    FileDialog dialog(true, {}, std::u16string(start), OFN_HIDEREADONLY, filter, parent);
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(dialog.GetPathName().c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        ShowMessage(parent->GetSafeHwnd(), u"Invalid filename.", MB_OK | MB_ICONWARNING);
        return false;
    }
    path = dialog.GetPathName().c_str();
    return true;
}
