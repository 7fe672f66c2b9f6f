// The file dialog a person sees, for opening and saving: the folder to look in (its
// ancestors in a drop-down list, and an Up button), the folder's sub-folders and the files
// that match the chosen filter, a file-name box and the filter's drop-down list. The
// keyboard starts in the name box, also when another window took it before the dialog was
// first activated.
//
// Choosing: a click on a file puts its name in the name box (several with
// OFN_ALLOWMULTISELECT, as quoted names); a double click opens a folder or takes a file.
// The OK button takes what the name box says: nothing or a folder opens the selected or
// named folder; a pattern ("*.log") becomes the filter; a name or a path (relative to the
// folder, absolute, or from "~") is the choice. The choice is checked as the flags ask
// (OFN_FILEMUSTEXIST, OFN_PATHMUSTEXIST, OFN_OVERWRITEPROMPT, each with a message box),
// a save dialog adds the default extension to a name without one, and the caller's
// OnFileNameOK may keep the dialog open. A caller's child template (OFN_ENABLETEMPLATE)
// sits below the controls, bound to the caller's FileDialog object.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs/folder_listing.h"
#include "platform/dialogs/standard_dialog.h"
#include "platform/framework/common_dialogs.h"

namespace platform::dialogs {

class FileChooser : public StandardDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr UINT kUpId = 0x0480;

    explicit FileChooser(FileDialog& request);

    bool OnInitDialog() override;
    void OnOK() override;
    LONG_PTR DoModal() override;

    const std::u16string& Folder() const { return folder_; }

private:
    void Navigate(const std::u16string& folder);
    void FillList();
    void OnListChange();
    void OnListDoubleClick();
    void OnFilterChange();
    void OnLookInChange();
    void OnUp();
    LRESULT OnActivate(WPARAM state, LPARAM lParam);
    // Checks and takes the chosen paths; false when the dialog stays open.
    bool Accept(std::vector<std::u16string> paths);
    std::u16string WithDefaultExtension(const std::u16string& path) const;
    std::vector<std::u16string> SelectedNames(bool folders) const;
    void PlaceChildTemplate();

    FileDialog& request_;
    std::vector<FileFilter> filters_;
    std::vector<std::u16string> patterns_;
    std::vector<FolderEntry> entries_;
    std::u16string folder_;
    // Whether the dialog lost the keyboard from one of its items once (the framework then
    // gives it back to that item).
    bool hadKeyboard_ = false;
};

// Shows the dialog for the request: IDOK with the request's file name set, or IDCANCEL.
LONG_PTR ChooseFileInteractively(FileDialog& request);

}  // namespace platform::dialogs
