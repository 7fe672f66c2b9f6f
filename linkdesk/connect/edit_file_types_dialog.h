// EditFileTypesDialog: "Edit File Types" (template 11429) edits one file type handed in by
// the caller: its description, transfer type, open-with program (with Browse), remote open
// action, extensions (a sorted list with Add, Remove and Load Defaults, which refills the
// other fields from the shell's association of the selected extension) and icon (through
// the Change Icon dialog, not offered for the icon of the file itself, "%1"). Only OK
// writes the edited values back into the definition; the manager is not changed.
#pragma once

#include "foundation/strings.h"
#include "foundation_ui/y_dialog.h"
#include "linkdesk/connect/file_type_definition.h"

class FileTypeManager;
class IconManager;

class EditFileTypesDialog : public YPluginDialog {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    EditFileTypesDialog(FileTypeDefinition* definition, FileTypeManager* fileTypes,
                        IconManager* icons, platform::Wnd* parent = nullptr);
    ~EditFileTypesDialog() override;

    bool OnInitDialog() override;
    void OnOK() override;

    // The working icon location while the dialog runs.
    const YUnicodeString& GetIconFile() const { return iconFile_; }
    int GetIconIndex() const { return iconIndex_; }

private:
    void OnChangeIcon();
    void OnBrowse();
    void OnAddExtension();
    void OnRemoveExtension();
    void OnLoadDefaults();
    void ShowIcon();
    // "&Remove" and "&Load Defaults" follow whether the list has items.
    void EnableExtensionButtons(bool enabled);
    void SelectTransferType(int transferType);
    void SelectRemoteOpenAction(int action);

    FileTypeDefinition* definition_;
    [[maybe_unused]] FileTypeManager* fileTypes_;  // the types the edited one belongs to
    IconManager* icons_;
    YUnicodeString iconFile_;
    int iconIndex_ = 0;
    // The large icon the icon control shows, owned here.
    platform::HICON shownIcon_ = nullptr;
};
