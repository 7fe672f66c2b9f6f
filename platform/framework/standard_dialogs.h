// The seam between the framework's calls for message boxes and common dialogs and the
// dialogs a person sees. The framework asks the responder first (modal_responder.h); what
// the responder leaves to the user goes to the installed StandardDialogs, which the
// dialogs library (platform/dialogs) provides. Without one installed a message box is not
// shown (0, ERROR_NOT_SUPPORTED) and a common dialog is cancelled.
//
// Every call comes on the thread that opens the dialog and returns when the user closed
// it (the find dialog, which is modeless, returns once it is shown).
#pragma once

#include <memory>
#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

class FileDialog;
struct CHOOSECOLORW;
struct CHOOSEFONTW;
struct FINDREPLACEW;
struct PrintSetupRecord;

class StandardDialogs {
public:
    virtual ~StandardDialogs() = default;

    // The id of the pressed button.
    virtual int MessageBox(HWND owner, const std::u16string& text, const std::u16string& caption,
                           UINT type) = 0;
    // IDOK with the dialog's file name set (its paths, '\n'-separated, for a multiple
    // selection), or IDCANCEL.
    virtual LONG_PTR ChooseFile(FileDialog& dialog) = 0;
    // True with the chosen folder in `path`.
    virtual bool BrowseForFolder(HWND owner, const std::u16string& title, std::u16string& path,
                                 UINT flags) = 0;
    // TRUE with the record filled in as ChooseColorW, ChooseFontW and PrintSetupDialog
    // describe (common_dialogs.h).
    virtual BOOL ChooseColor(CHOOSECOLORW& record) = 0;
    virtual BOOL ChooseFont(CHOOSEFONTW& record) = 0;
    virtual BOOL PrintSetup(PrintSetupRecord& record) = 0;
    // The modeless find dialog's window, or null.
    virtual HWND FindText(FINDREPLACEW& record) = 0;
};

// Installs the dialogs for the process (null: none) and returns the ones before.
std::shared_ptr<StandardDialogs> SetStandardDialogs(std::shared_ptr<StandardDialogs> dialogs);
// The installed dialogs, or null.
std::shared_ptr<StandardDialogs> InstalledStandardDialogs();

}  // namespace platform
