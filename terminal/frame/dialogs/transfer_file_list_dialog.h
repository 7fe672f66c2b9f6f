// TransferFileListDialog: the list of files a Zmodem upload sends, edited in an open-file
// dialog with several files chosen at once. The list and its buttons (template 1547) sit
// below the file dialog's own controls, whose OK button reads "&Add" and whose Cancel is
// hidden: "&Add" puts the chosen files on the list and keeps the dialog open; the list's
// own "&OK" stores "Upload files as ASCII" ("ZModem Upload ASCII") and replaces the
// caller's upload list with the list's entries, in their order; its "Cancel" leaves the
// upload list as it was.
//
// A file goes on the list once (the same text again changes nothing) and only when it can
// be opened for reading; otherwise "Insufficient privledges to add:" says so, once for a
// path refused again right after it was refused. "&Remove" (or a double click) takes the
// selected entry off and selects the one that took its place, or the new last one; it is
// disabled while nothing is selected.
#pragma once

#include <string>
#include <vector>

#include "foundation_ui/file_dialog.h"

class TransferFileListDialog : public YFileDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 1547;
    static constexpr platform::DWORD kFlags =
        platform::OFN_ALLOWMULTISELECT | platform::OFN_FILEMUSTEXIST | platform::OFN_HIDEREADONLY |
        platform::OFN_ENABLETEMPLATE | platform::OFN_ENABLESIZING;
    static constexpr char16_t kFilter[] =
        u"All Files (*.*)|*.*|Executable Files (*.exe)|*.exe|GIF Images (*.gif)|*.gif|HTML Files "
        u"(*.htm)|*.htm|JPEG Images (*.jpg)|*.jpg|Text Files (*.txt)|*.txt|Zip Files "
        u"(*.zip)|*.zip||";

    TransferFileListDialog(const std::u16string& title, const std::u16string& initialFolder,
                           std::vector<std::u16string>& uploadList,
                           platform::Wnd* parent = nullptr);

    // IDOK when the list's "&OK" replaced the upload list, else IDCANCEL.
    platform::LONG_PTR DoModal() override;
    void OnInitDone() override;
    bool OnFileNameOK() override;

private:
    void AddPath(const std::u16string& path);
    void OnSelectionChange();
    void OnRemove();
    void OnListOk();
    void OnListCancel();
    std::vector<std::u16string> Entries() const;
    void CloseFileDialog();

    std::vector<std::u16string>& uploadList_;
    // The path that could not be opened at the last attempt.
    std::u16string lastRefused_;
    bool replaced_ = false;
};
