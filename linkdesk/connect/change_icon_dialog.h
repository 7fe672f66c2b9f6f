// ChangeIconDialog: "Change Icon" (template 11434) picks an icon out of an icon file,
// executable or library. The icons of the file named in the edit are listed in an
// IconListBox; a change of the name (by the user: the dialog's own settings of the edit do
// not count) lists the new file's icons and picks the first. A stored negative index -n
// selects the icon group with id n and comes back unchanged unless the user picks another
// icon. Browse accepts only a file that exists ("Invalid filename." otherwise).
#pragma once

#include "foundation/strings.h"
#include "foundation_ui/y_dialog.h"
#include "linkdesk/connect/icon_list_box.h"

class ChangeIconDialog : public YPluginDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    ChangeIconDialog(YUnicodeString* iconFile, int* iconIndex, platform::Wnd* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // The working choice while the dialog runs.
    const YUnicodeString& GetFile() const { return file_; }
    int GetIndex() const { return index_; }

private:
    void OnFileChanged();
    void OnSelectionChanged();
    void OnBrowse();
    // Lists the file's icons and selects the working index's.
    void FillIconList();
    void ShowFile();

    YUnicodeString* callerFile_;
    int* callerIndex_;
    YUnicodeString file_;
    int index_;
    IconListBox icons_;
    // Set while the dialog writes the edit itself.
    bool settingControls_ = false;
};
