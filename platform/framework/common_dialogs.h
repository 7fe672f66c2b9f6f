// The common dialogs: open and save file, browse for folder, colour, font, print set-up and
// the modeless find dialog, with the platform's records and flags.
//
// Each modal one asks the responder first (modal_responder.h) with a CommonDialog prompt:
// `templateId` tells the kind, `caption` the title, `type` the flags and `text` the
// current values; an answer of IDOK takes the user's choice from `reply`, in the same form
// as `text`. A prompt the responder leaves to the user goes to the installed dialogs
// (standard_dialogs.h); without them the dialog is cancelled.
//
// The values as text, one field per line ('\n'); a reply may stop after any field, and the
// fields it leaves out keep their values:
//   file:    the path; for a multiple selection the paths, one per line
//   folder:  the path
//   colour:  the colour, then the 16 custom colours (decimal COLORREFs)
//   font:    the face, the size in tenths of a point, the weight, italic (0 or 1)
//   printer: the printer's name, the orientation, the paper size, the paper source
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/framework/dialog.h"
#include "platform/types.h"
#include "platform/window/stored_records.h"
#include "platform/window/window_types.h"

namespace platform {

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
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// The file dialog's controls, by the platform's ids, for SetControlText and HideControl.
constexpr UINT kFileNameLabelId = 0x0442;  // stc3
constexpr UINT kFileNameBoxId = 0x047C;    // cmb13
constexpr UINT kFileTypeLabelId = 0x0441;  // stc2
constexpr UINT kFileTypeBoxId = 0x0470;    // cmb1
constexpr UINT kLookInLabelId = 0x0443;    // stc4
constexpr UINT kLookInBoxId = 0x0471;      // cmb2
constexpr UINT kFileListId = 0x0460;       // lst1
constexpr UINT kReadOnlyBoxId = 0x0410;    // chx1

constexpr UINT BIF_RETURNONLYFSDIRS = 0x00000001;
constexpr UINT BIF_NEWDIALOGSTYLE = 0x00000040;

// The file dialog. The file name is a string of its own, so no length limits a path.
//
// With OFN_ENABLETEMPLATE the dialog template `childTemplateId` is placed below the file
// dialog's own controls as a child dialog bound to this object: its controls' commands
// come to this object's message map (the file dialog's window is its parent window).
class FileDialog : public Dialog {
public:
    FileDialog(bool openFileDialog, std::u16string defaultExtension = {},
               std::u16string fileName = {}, DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
               std::u16string filter = {}, Wnd* parent = nullptr);

    // IDOK with the chosen path (the default extension added to a name without one), or
    // IDCANCEL.
    LONG_PTR DoModal() override;
    // Called when the dialog has been made, before it shows (the place to adjust its
    // controls).
    virtual void OnInitDone() {}
    // Called when the user confirmed a choice, with the dialog's file name set: true keeps
    // the dialog open (the choice was not taken).
    virtual bool OnFileNameOK() { return false; }

    // A caption for one of the file dialog's controls (IDOK, IDCANCEL, the ids above),
    // kept for the dialog and shown at once while it runs; and controls hidden the same way.
    void SetControlText(UINT id, const std::u16string& text);
    void HideControl(UINT id);
    // The caption given to a control, or nothing.
    std::optional<std::u16string> GetControlText(UINT id) const;
    bool IsControlHidden(UINT id) const;
    // The running dialog's window (the parent of a child template), or null.
    HWND GetFileDialogWindow() const { return host_; }
    void SetFileDialogWindow(HWND host) { host_ = host; }

    bool IsOpenDialog() const { return open_; }
    Wnd* GetParentWnd() const { return parentWnd_; }
    const std::u16string& GetPathName() const { return fileName; }
    std::vector<std::u16string> GetPathNames() const;

    DWORD flags;
    std::u16string title;
    std::u16string fileName;
    std::u16string defaultExtension;
    // Pairs of a description and its patterns: "Text Files (*.txt)|*.txt|All Files|*.*||".
    std::u16string filter;
    UINT childTemplateId = 0;

private:
    bool open_;
    HWND host_ = nullptr;
    std::map<UINT, std::u16string> controlTexts_;
    std::vector<UINT> hiddenControls_;
};

// The folder picker: true with the chosen folder in `path` (empty when the choice has no
// file-system path); false when cancelled.
bool BrowseForFolderDialog(HWND owner, const std::u16string& title, std::u16string& path,
                           UINT flags);

// The colour dialog: the basic colours and 16 custom colours, which the user may edit and
// which come back in `lpCustColors` on OK.
constexpr DWORD CC_RGBINIT = 0x00000001;
constexpr DWORD CC_FULLOPEN = 0x00000002;
constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
constexpr DWORD CC_ANYCOLOR = 0x00000100;

struct CHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    COLORREF rgbResult;      // the start colour with CC_RGBINIT, and the choice
    COLORREF* lpCustColors;  // 16 colours, or null
    DWORD Flags;
};

BOOL ChooseColorW(CHOOSECOLORW* record);

// The font dialog: the families of the system's fonts (fixed-pitch ones only with
// CF_FIXEDPITCHONLY), their styles and sizes. On OK the font record holds the face, the
// weight, italic and the height for the size at 96 dots per inch (the screen's), and
// `iPointSize` the size in tenths of a point.
constexpr DWORD CF_SCREENFONTS = 0x00000001;
constexpr DWORD CF_PRINTERFONTS = 0x00000002;
constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
constexpr DWORD CF_EFFECTS = 0x00000100;
constexpr DWORD CF_LIMITSIZE = 0x00002000;
constexpr DWORD CF_FIXEDPITCHONLY = 0x00004000;
constexpr DWORD CF_FORCEFONTEXIST = 0x00010000;
constexpr DWORD CF_NOVERTFONTS = 0x01000000;

struct CHOOSEFONTW {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;              // a printer's context with CF_PRINTERFONTS, else null
    LOGFONTW* lpLogFont;  // the start font with CF_INITTOLOGFONTSTRUCT, and the choice
    INT iPointSize;       // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    INT nSizeMin;  // with CF_LIMITSIZE, in points
    INT nSizeMax;
};

BOOL ChooseFontW(CHOOSEFONTW* record);
// The height of a font record for a size in tenths of a point at 96 dots per inch.
LONG FontHeightOfPointSize(INT tenths);

// The print set-up: a printer of the spooler and its page settings (the device mode's
// orientation, paper size and paper source, DMORIENT_..., DMPAPER_..., DMBIN_...).
using SHORT = std::int16_t;

struct PrintSetupRecord {
    HWND owner = nullptr;
    std::u16string printerName;
    SHORT orientation = 1;
    SHORT paperSize = 1;
    SHORT paperSource = 7;
};

BOOL PrintSetupDialog(PrintSetupRecord* record);

// The modeless find dialog. It writes the text to find into `lpstrFindWhat` (at most
// `wFindWhatLen` - 1 units and a 0) and the choices into `Flags`, and tells the owner by
// sending it the registered message FINDMSGSTRINGW with the record as lParam: FR_FINDNEXT
// when the user asks for the next match, FR_DIALOGTERM when the dialog closes. The record
// and its buffer must outlive the dialog.
constexpr DWORD FR_DOWN = 0x00000001;
constexpr DWORD FR_WHOLEWORD = 0x00000002;
constexpr DWORD FR_MATCHCASE = 0x00000004;
constexpr DWORD FR_FINDNEXT = 0x00000008;
constexpr DWORD FR_DIALOGTERM = 0x00000040;
constexpr DWORD FR_NOUPDOWN = 0x00000400;
constexpr DWORD FR_NOMATCHCASE = 0x00000800;
constexpr DWORD FR_NOWHOLEWORD = 0x00001000;
constexpr DWORD FR_HIDEUPDOWN = 0x00004000;
constexpr DWORD FR_HIDEMATCHCASE = 0x00008000;
constexpr DWORD FR_HIDEWHOLEWORD = 0x00010000;
inline constexpr const char16_t* FINDMSGSTRINGW = u"commdlg_FindReplace";

struct FINDREPLACEW {
    DWORD lStructSize;
    HWND hwndOwner;
    DWORD Flags;
    char16_t* lpstrFindWhat;
    WORD wFindWhatLen;
    LPARAM lCustData;
};

// The dialog's window, or null (ERROR_NOT_SUPPORTED without the installed dialogs,
// ERROR_INVALID_PARAMETER for a record without an owner or a buffer).
HWND FindTextW(FINDREPLACEW* record);

}  // namespace platform
