// The library's dialogs as the framework's standard dialogs.
#include "platform/dialogs/install_dialogs.h"

#include <memory>

#include "platform/controls/common_controls.h"
#include "platform/dialogs/color_chooser.h"
#include "platform/dialogs/file_chooser.h"
#include "platform/dialogs/find_dialog.h"
#include "platform/dialogs/folder_chooser.h"
#include "platform/dialogs/font_chooser.h"
#include "platform/dialogs/message_box_dialog.h"
#include "platform/dialogs/print_setup_chooser.h"
#include "platform/framework/standard_dialogs.h"

namespace platform {
namespace {

// Connects the framework's standard dialog interface to this library's dialogs: each override
// passes its arguments to one function in the dialogs namespace and returns its result. The class
// has no state, so one shared instance serves every caller.
class LibraryDialogs : public StandardDialogs {
public:
    int MessageBox(HWND owner, const std::u16string& text, const std::u16string& caption,
                   UINT type) override {
        return dialogs::ShowMessageBox(owner, text, caption, type);
    }
    LONG_PTR ChooseFile(FileDialog& dialog) override {
        return dialogs::ChooseFileInteractively(dialog);
    }
    // The unnamed flags argument is not passed on, so it has no effect on the folder dialog.
    bool BrowseForFolder(HWND owner, const std::u16string& title, std::u16string& path,
                         UINT) override {
        return dialogs::BrowseForFolderInteractively(owner, title, path);
    }
    BOOL ChooseColor(CHOOSECOLORW& record) override {
        return dialogs::ChooseColorInteractively(record);
    }
    BOOL ChooseFont(CHOOSEFONTW& record) override {
        return dialogs::ChooseFontInteractively(record);
    }
    BOOL PrintSetup(PrintSetupRecord& record) override {
        return dialogs::PrintSetupInteractively(record);
    }
    HWND FindText(FINDREPLACEW& record) override { return dialogs::ShowFindDialog(record); }
};

}  // namespace

void InstallStandardDialogs() {
    InitCommonControls();
    // The cast gives null both when nothing is installed and when the installed object is of
    // another class, so in either case a LibraryDialogs takes its place. If one is already there,
    // it is kept.
    if (std::dynamic_pointer_cast<LibraryDialogs>(InstalledStandardDialogs()) == nullptr) {
        SetStandardDialogs(std::make_shared<LibraryDialogs>());
    }
}

}  // namespace platform
