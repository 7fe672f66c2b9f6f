// The common dialogs: open and save file, browse for folder, colour, font and print set-up.
//
// Each is answered through the responder (modal_responder.h) with a CommonDialog prompt:
// `templateId` tells the kind, `caption` the title, `text` the initial value and `type`
// the flags; an answer of IDOK takes the result from `reply`. Their interactive forms are
// dialogs of the controls layer; without a responder answer a common dialog is cancelled.
//
// Results as text in `reply`: a path; for a multi-selection the paths separated by '\n';
// a colour as a decimal COLORREF; a font as "face,points"; a printer by its name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

class Wnd;

enum CommonDialogKind : UINT {
    kOpenFileDialog = 1,
    kSaveFileDialog = 2,
    kBrowseFolderDialog = 3,
    kColorDialog = 4,
    kFontDialog = 5,
    kPrintSetupDialog = 6,
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x00000001;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x00000040;

using COLORREF = DWORD;

// Asks the responder; the reply when it answered IDOK.
std::optional<std::u16string> RunCommonDialog(CommonDialogKind kind, HWND owner,
                                              const std::u16string& title,
                                              const std::u16string& initial, DWORD flags);

// The file dialog. The file name is a string of its own, so no length limits a path.
class FileDialog {
public:
    FileDialog(bool openFileDialog, std::u16string defaultExtension = {},
               std::u16string fileName = {}, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
               std::u16string filter = {}, Wnd* parent = nullptr);
    virtual ~FileDialog() = default;

    // IDOK with the chosen path (the default extension added to a name without one), or
    // IDCANCEL.
    virtual LONG_PTR DoModal();
    // Called before the dialog shows (the place to adjust its buttons).
    virtual void OnInitDone() {}

    bool IsOpenDialog() const { return open_; }
    const std::u16string& GetPathName() const { return fileName; }
    std::vector<std::u16string> GetPathNames() const;

    DWORD flags;
    std::u16string title;
    std::u16string fileName;
    std::u16string defaultExtension;
    std::u16string filter;
    Wnd* parent;

private:
    bool open_;
};

// The folder picker: true with the chosen folder in `path` (empty when the choice has no
// file-system path); false when cancelled.
bool BrowseForFolderDialog(HWND owner, const std::u16string& title, std::u16string& path,
                           UINT flags);
bool ChooseColorDialog(HWND owner, COLORREF& color);
bool ChooseFontDialog(HWND owner, std::u16string& face, int& points);
bool PrintSetupDialog(HWND owner, std::u16string& printer);

}  // namespace platform
