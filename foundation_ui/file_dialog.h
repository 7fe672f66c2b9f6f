// YFileDialog: the framework's file dialog with a title, a caption for its OK button (put
// on the button when the dialog is made) and a default file name, always resizable; and
// BrowseForFile, the browse action of an edit box that holds a path.
//
// The initial file name is fixed up before the dialog opens:
//   1. an empty name becomes the default name, when there is one;
//   2. a name that ends with a folder separator ('/', or '\' or ':' as the design writes
//      folders and drives) names a folder: with a default name, after a separator the
//      default name is appended and after a ':' the name is replaced by it; without one,
//      every trailing separator and ':' is removed (nothing left: an empty name);
//   3. any other name stays.
// The name is a string of its own: no buffer size limits a long folder path.
#pragma once

#include <string>

#include "foundation/strings.h"
#include "platform/framework/common_dialogs.h"

class YFileDialog : public platform::FileDialog {
public:
    YFileDialog(bool openFileDialog, const YUnicodeString& defaultName, const YUnicodeString& title,
                const YUnicodeString& okText, const YUnicodeString& defaultExtension,
                const YUnicodeString& fileName, platform::DWORD flags, const YUnicodeString& filter,
                platform::Wnd* parent);
    YFileDialog(bool openFileDialog, const YUnicodeString& defaultExtension,
                const YUnicodeString& fileName, platform::DWORD flags, const YUnicodeString& filter,
                platform::Wnd* parent);

    const std::u16string& GetOkText() const { return okText_; }
    // Puts a given OK text on the OK button.
    void OnInitDone() override;

private:
    void FixUpFileName();

    std::u16string okText_;
    std::u16string defaultName_;
};

// Reads the edit box's path, expands its path variables (errors dropped), opens a
// YFileDialog on the expanded path, and writes the chosen path into the edit box when the
// user confirmed with OK and it differs from the expanded one. Returns the dialog's result.
platform::LONG_PTR BrowseForFile(platform::HWND edit, platform::Wnd* parent, bool openFileDialog,
                                 const YUnicodeString& defaultName, const YUnicodeString& title,
                                 const YUnicodeString& okText,
                                 const YUnicodeString& defaultExtension, platform::DWORD flags,
                                 const YUnicodeString& filter);
