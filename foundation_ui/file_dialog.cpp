// The file dialog's fix-up of its initial name, and the browse action of an edit box.
#include "foundation_ui/file_dialog.h"

#include "foundation/path_variables.h"
#include "foundation_ui/framework_strings.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/wnd.h"
#include "platform/window/window.h"

namespace {

// Prepares the initial name of a file dialog and runs the dialog for an edit box. The constructor
// hands the name to the framework's dialog and then fixes it up in place, using this test to tell
// a folder or drive from a file name. BrowseForFile feeds it the box's expanded path and writes a
// changed choice back.
bool IsFolderEnd(char16_t unit) {
    return unit == u'/' || unit == u'\\' || unit == u':';
}

}  // namespace

YFileDialog::YFileDialog(bool openFileDialog, const YUnicodeString& defaultName,
                         const YUnicodeString& title, const YUnicodeString& okText,
                         const YUnicodeString& defaultExtension, const YUnicodeString& fileName,
                         platform::DWORD flags, const YUnicodeString& filter, platform::Wnd* parent)
    : FileDialog(openFileDialog, ToU16String(defaultExtension), ToU16String(fileName),
                 flags | platform::OFN_ENABLESIZING, ToU16String(filter), parent),
      okText_(ToU16String(okText)),
      defaultName_(ToU16String(defaultName)) {
    this->title = ToU16String(title);
    // Has to come last: it reads defaultName_ and rewrites the base class's fileName, so both must
    // be set by then.
    FixUpFileName();
}

// Passes empty texts for default name, title and OK caption, so the button keeps its own caption
// and a folder name just loses its trailing separators.
YFileDialog::YFileDialog(bool openFileDialog, const YUnicodeString& defaultExtension,
                         const YUnicodeString& fileName, platform::DWORD flags,
                         const YUnicodeString& filter, platform::Wnd* parent)
    : YFileDialog(openFileDialog, YUnicodeString(), YUnicodeString(), YUnicodeString(),
                  defaultExtension, fileName, flags, filter, parent) {}

void YFileDialog::OnInitDone() {
    if (!okText_.empty()) {
        SetControlText(platform::IDOK, okText_);
    }
}

void YFileDialog::FixUpFileName() {
    if (fileName.empty()) {
        fileName = defaultName_;
        return;
    }
    if (!IsFolderEnd(fileName.back())) {
        return;
    }
    if (!defaultName_.empty()) {
        // With the default name "a.txt", "C:\logs\" becomes "C:\logs\a.txt", while "C:" becomes
        // plain "a.txt" and the drive is dropped.
        if (fileName.back() == u':') {
            fileName = defaultName_;
        } else {
            fileName += defaultName_;
        }
        return;
    }
    // The loop removes a whole run of separators: "C:\logs\" becomes "C:\logs", and "C:\" loses
    // both its backslash and its colon and becomes "C". A lone "/" leaves an empty name.
    while (!fileName.empty() && IsFolderEnd(fileName.back())) {
        fileName.pop_back();
    }
}

platform::LONG_PTR BrowseForFile(platform::HWND edit, platform::Wnd* parent, bool openFileDialog,
                                 const YUnicodeString& defaultName, const YUnicodeString& title,
                                 const YUnicodeString& okText,
                                 const YUnicodeString& defaultExtension, platform::DWORD flags,
                                 const YUnicodeString& filter) {
    const YUnicodeString expanded = ExpandPath(ToYUnicodeString(platform::WindowText(edit)));
    YFileDialog dialog(openFileDialog, defaultName, title, okText, defaultExtension, expanded,
                       flags, filter, parent);
    const platform::LONG_PTR result = dialog.DoModal();
    // The comparison is with the expanded path, not the box's text: confirming the same file
    // leaves the box alone, so path variables typed there survive. Any result other than OK leaves
    // it alone too.
    if (result == platform::IDOK && dialog.GetPathName() != ToU16String(expanded)) {
        platform::SetWindowTextW(edit, dialog.GetPathName().c_str());
    }
    return result;
}
