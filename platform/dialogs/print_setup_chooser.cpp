// The print set-up dialog.
#include "platform/dialogs/print_setup_chooser.h"

#include <algorithm>
#include <utility>

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/common_controls.h"
#include "platform/dialogs/dialog_placement.h"
#include "platform/framework/window_centring.h"
#include "platform/printing/print_backend.h"
#include "platform/printing/printer_defaults.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace platform::dialogs {
namespace {

// Lets the user pick a printer, its paper size and source, and the orientation, and writes them to
// the caller's record on OK. The printer's row drives the rest: FillPaper reads it, takes that
// printer's model into sizes_ and sources_, and fills both paper boxes from them. Rows and vector
// indices match, so ChosenValue can turn a selected row back into a value. Because of this, a box
// and its vector have to be changed together. The record stays as it was until OnOK has found a
// valid printer.
void FillChoices(HWND box, const std::vector<PaperChoice>& choices, SHORT current) {
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    // Row 0 is the choice when the current value is not among the new ones.
    WPARAM selected = 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choices[i].name.c_str()));
        if (choices[i].value == current) {
            selected = i;
        }
    }
    // An empty list has no row 0, so -1 clears the selection instead.
    SendMessageW(box, CB_SETCURSEL, choices.empty() ? static_cast<WPARAM>(-1) : selected, 0);
}

// The choices must be the ones the box was last filled from. The fallback is returned when no row
// is selected, as with an empty list.
SHORT ChosenValue(HWND box, const std::vector<PaperChoice>& choices, SHORT fallback) {
    const LRESULT index = SendMessageW(box, CB_GETCURSEL, 0, 0);
    return index >= 0 && static_cast<std::size_t>(index) < choices.size()
               ? choices[static_cast<std::size_t>(index)].value
               : fallback;
}

}  // namespace

const MessageMap* PrintSetupChooser::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&PrintSetupChooser::OnPrinterChange>(CBN_SELCHANGE, kPrinterId),
    };
    static const MessageMap map = MessageMap::Of<StandardDialog>(entries);
    return &map;
}

PrintSetupChooser::PrintSetupChooser(PrintSetupRecord& record)
    : StandardDialog(u"Print Setup", 250, 126), record_(record), printers_(EnumPrinterNames()) {
    SetOwnerWindow(record.owner);
    layout_.Group(u"Printer", Place{7, 4, 236, 34});
    layout_.Label(u"&Name:", Place{14, 19, 30, 8});
    // The height of 80 takes in the opened list, not just the closed box.
    layout_.Add(WC_COMBOBOX, u"", kPrinterId, CBS_DROPDOWNLIST | WS_TABSTOP,
                Place{48, 17, 188, 80});
    layout_.Group(u"Paper", Place{7, 42, 150, 54});
    layout_.Label(u"Si&ze:", Place{14, 57, 30, 8});
    layout_.Add(WC_COMBOBOX, u"", kPaperSizeId, CBS_DROPDOWNLIST | WS_TABSTOP,
                Place{48, 55, 102, 80});
    layout_.Label(u"&Source:", Place{14, 77, 30, 8});
    layout_.Add(WC_COMBOBOX, u"", kPaperSourceId, CBS_DROPDOWNLIST | WS_TABSTOP,
                Place{48, 75, 102, 80});
    layout_.Group(u"Orientation", Place{163, 42, 80, 54});
    // WS_GROUP starts the radio group here and the next button goes without it, so the two belong
    // together and checking one clears the other.
    layout_.Add(WC_BUTTON, u"P&ortrait", kPortraitId, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP,
                Place{170, 56, 66, 10});
    layout_.Add(WC_BUTTON, u"L&andscape", kLandscapeId, BS_AUTORADIOBUTTON, Place{170, 74, 66, 10});
    layout_.Button(u"OK", IDOK, Place{139, 105, 50, 14}, true);
    layout_.Button(u"Cancel", IDCANCEL, Place{193, 105, 50, 14});
}

bool PrintSetupChooser::OnInitDialog() {
    StandardDialog::OnInitDialog();
    const HWND printers = GetDlgItem(kPrinterId);
    // The record's printer, else the default one, which the list holds first.
    auto current = std::find(printers_.begin(), printers_.end(), record_.printerName);
    if (current == printers_.end()) {
        current = printers_.begin();
    }
    for (const std::u16string& name : printers_) {
        SendMessageW(printers, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    if (current != printers_.end()) {
        SendMessageW(printers, CB_SETCURSEL, static_cast<WPARAM>(current - printers_.begin()), 0);
    }
    // This follows the printer's selection because FillPaper reads it from the box. CB_SETCURSEL
    // sends no CBN_SELCHANGE, so OnPrinterChange would not fill the paper boxes at the start.
    FillPaper(record_.paperSize, record_.paperSource);
    // An orientation of 2 is landscape; any other value shows as portrait, and OnOK then stores 1.
    const bool landscape = record_.orientation == 2;
    SendMessageW(GetDlgItem(landscape ? kLandscapeId : kPortraitId), BM_SETCHECK, BST_CHECKED, 0);
    CenterWindow(hwnd_);
    GotoDlgCtrl(printers);
    return false;
}

void PrintSetupChooser::OnOK() {
    const LRESULT index = SendMessageW(GetDlgItem(kPrinterId), CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= printers_.size()) {
        return;  // no printer to choose
    }
    record_.printerName = printers_[static_cast<std::size_t>(index)];
    // The record's own value is the fallback, so it survives when the printer lists no paper
    // sizes.
    record_.paperSize = ChosenSize(record_.paperSize);
    record_.paperSource = ChosenSource(record_.paperSource);
    record_.orientation =
        SendMessageW(GetDlgItem(kLandscapeId), BM_GETCHECK, 0, 0) == BST_CHECKED ? 2 : 1;
    EndDialog(IDOK);
}

void PrintSetupChooser::OnPrinterChange() {
    // Both arguments are evaluated before FillPaper replaces the vectors, so they are still looked
    // up in the old printer's lists. The paper is carried over by value, not by row: a size at row
    // 2 for the old printer is found again at row 0 for the new one if it is listed there.
    FillPaper(ChosenSize(record_.paperSize), ChosenSource(record_.paperSource));
}

void PrintSetupChooser::FillPaper(SHORT paperSize, SHORT paperSource) {
    const LRESULT index = SendMessageW(GetDlgItem(kPrinterId), CB_GETCURSEL, 0, 0);
    PrinterModel model;
    if (index >= 0 && static_cast<std::size_t>(index) < printers_.size()) {
        model = CurrentPrintBackend()->ModelOf(printers_[static_cast<std::size_t>(index)]);
    }
    // The vectors are replaced before the boxes are filled, and they keep the choices for later
    // reads by ChosenSize and ChosenSource.
    sizes_ = std::move(model.paperSizes);
    sources_ = std::move(model.paperSources);
    FillChoices(GetDlgItem(kPaperSizeId), sizes_, paperSize);
    FillChoices(GetDlgItem(kPaperSourceId), sources_, paperSource);
}

SHORT PrintSetupChooser::ChosenSize(SHORT fallback) const {
    return ChosenValue(GetDlgItem(kPaperSizeId), sizes_, fallback);
}

SHORT PrintSetupChooser::ChosenSource(SHORT fallback) const {
    return ChosenValue(GetDlgItem(kPaperSourceId), sources_, fallback);
}

BOOL PrintSetupInteractively(PrintSetupRecord& record) {
    PrintSetupChooser chooser(record);
    // DoModal returns after OnOK has stored the choice, so on TRUE the record is already complete;
    // any other ending gives FALSE.
    return chooser.DoModal() == IDOK ? TRUE : FALSE;
}

}  // namespace platform::dialogs
