// ConfigFolderDialog: the modal dialog (template 242) in which the user chooses the
// configuration folder at the first start of a product: the product's name as caption and
// in the introduction (with its trademark mark), the folder in an edit field with a "..."
// button for the folder picker, OK and Cancel.
//
// OK keeps the dialog open until the folder is usable: it is made with its missing parents
// and a temporary file "TEST...", deleted when closed, proves that it can be written. Then
// the edit field gets the folder's full path and the dialog ends; otherwise a warning says
// why (0xE1090001 when access was denied, else 0xE1090002) and the focus returns to the
// folder.
#pragma once

#include "foundation/strings.h"
#include "platform/framework/dialog.h"
#include "platform/window/window_types.h"

class ConfigFolderDialog : public platform::Dialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 242;
    static constexpr platform::UINT kIconId = 1025;
    static constexpr platform::UINT kIntroductionId = 1191;
    static constexpr platform::UINT kFolderId = 1042;
    static constexpr platform::UINT kBrowseId = 1030;

    ConfigFolderDialog(const YUnicodeString& initialFolder, const YUnicodeString& productName,
                       platform::HICON icon, platform::Wnd* parent);

    // The chosen folder (its full path once the dialog ended with OK).
    const YUnicodeString& GetPath() const { return folder_; }

    // The mark after a product's name: "™" for "Ondrel", "®" for the maker's other
    // products, a space for any other name.
    static char16_t ProductMark(const YUnicodeString& productName);

    platform::LONG_PTR DoModal() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnBrowse();

    YUnicodeString folder_;
    YUnicodeString productName_;
    platform::HICON icon_ = nullptr;
};
