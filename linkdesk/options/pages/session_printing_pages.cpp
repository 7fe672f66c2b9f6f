// The session printing pages: the margins with their checks against the printer's page,
// the printer font and set-up, and the pass-through choices with their enabling chain.
#include "linkdesk/options/pages/session_printing_pages.h"

#include <array>
#include <charconv>
#include <string>

#include "foundation/messages.h"
#include "foundation/report.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/session_terminal_pages.h"
#include "linkdesk/options/pass_through_settings.h"
#include "linkdesk/options/print_margins.h"
#include "linkdesk/options/printer_selection.h"
#include "linkdesk/options/session_log_print_transfer_resources.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/cursor.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/message_box.h"
#include "platform/printing/printer_defaults.h"
#include "platform/window/window.h"

using namespace platform;

namespace printing_pages {

// Two dialog pages are built here as descriptor tables: plain check boxes are table rows, and one
// custom control per page holds what a row cannot express. Each control copies its options in
// Take, moves them to and from the dialog in Exchange, and in Store writes back those that differ.
// In between, OnCommand answers clicks and focus changes. Which controls are enabled is worked out
// from the boxes as they stand on screen, not from the stored options, so a click shows its effect
// before anything is saved.
bool IsChecked(const Wnd& page, UINT id) {
    return SendMessageW(page.GetDlgItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Enable(const Wnd& page, UINT id, bool enable) {
    EnableWindow(page.GetDlgItem(id), enable ? TRUE : FALSE);
}

void WarnPrinter(DWORD messageId) {
    AfxMessageBox(ToU16String(YReportMessageParams(messageId).GetText()),
                  MB_OK | MB_ICONEXCLAMATION);
}

// The margin edits in the order of the sides of YMarginData, with their labels.
struct MarginEdit {
    UINT edit;
    UINT label;
    MarginSide side;
};
// The order is relied on by position: MarginsOnPage passes texts 0 to 3 to YMarginData as left,
// right, top, bottom, and Exchange lists the stored sides in the same order. Moving an entry
// without changing both places would swap margins silently.
constexpr std::array<MarginEdit, 4> kMarginEdits = {{
    {IDC_SESSION_PRINT_LEFT, IDC_SESSION_PRINT_LEFT_LABEL, MarginSide::Left},
    {IDC_SESSION_PRINT_RIGHT, IDC_SESSION_PRINT_RIGHT_LABEL, MarginSide::Right},
    {IDC_SESSION_PRINT_TOP, IDC_SESSION_PRINT_TOP_LABEL, MarginSide::Top},
    {IDC_SESSION_PRINT_BOTTOM, IDC_SESSION_PRINT_BOTTOM_LABEL, MarginSide::Bottom},
}};

bool IsMarginEdit(UINT id) {
    for (const MarginEdit& margin : kMarginEdits) {
        if (margin.edit == id) {
            return true;
        }
    }
    return false;
}

// A margin's text as the narrow text a number is read from; other characters than ASCII
// end the number.
std::string AsciiOf(const std::u16string& text) {
    std::string ascii;
    for (char16_t c : text) {
        // Casting alone would keep the low byte of a wider character, so U+0131 would turn into
        // 0x31, the digit 1. The question mark stops the number instead.
        ascii += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return ascii;
}

// The margins as the four edits hold them, read as numbers in the C locale.
YMarginData MarginsOnPage(const Wnd& page) {
    std::array<std::string, 4> texts;
    for (std::size_t index = 0; index < kMarginEdits.size(); ++index) {
        texts[index] = AsciiOf(WindowText(page.GetDlgItem(kMarginEdits[index].edit)));
    }
    return YMarginData(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str());
}

// The margins, the printer font and the print set-up of the Printing page, and the
// enabling of everything but "Use global print settings" (a row of its own).
class PrintingControl : public PageCustomControl {
public:
    explicit PrintingControl(const PageRecords& records)
        : session_(*records.session), printerAvailable_(records.printerAvailable) {}

    void Take() override {
        margins_ = session_.Get(opt::PageMargins);
        font_ = session_.Get(opt::PrinterFont);
    }

    void Exchange(DataExchange* exchange) override {
        Wnd& page = *exchange->dialog;
        if (!exchange->saveAndValidate) {
            const std::array<double, 4> sides = {margins_.left, margins_.right, margins_.top,
                                                 margins_.bottom};
            for (std::size_t index = 0; index < kMarginEdits.size(); ++index) {
                SetWindowTextW(page.GetDlgItem(kMarginEdits[index].edit),
                               ThreeDecimals(sides[index]).c_str());
            }
            ShowFontLabel(page);
            ApplyEnabling(page);
            return;
        }
        if (!printerAvailable_) {
            return;
        }
        const YMarginData margins = MarginsOnPage(page);
        YValidateMargins checker;
        // Returning here leaves marginsChecked_ unset and raises no failure, so Store skips the
        // margins but still writes a newly chosen font.
        if (!checker.Init(margins)) {
            return;  // no page to check against: the stored margins stay
        }
        // CheckOverlap reports trouble with 0. The failure is put on the left edit whichever sides
        // are at odds, and margins_ keeps its former value because the assignment comes after this
        // return.
        if (checker.CheckOverlap() == 0) {
            exchange->PrepareCtrl(IDC_SESSION_PRINT_LEFT);
            exchange->Fail(ToU16String(checker.GetMessage()));
            return;
        }
        margins_ = margins;
        marginsChecked_ = true;
    }

    // marginsChecked_ lets margins through only after a save that passed the checks, and it is
    // cleared here so that the next Store needs a new successful Exchange. The font has no such
    // gate: font_ equals the stored font unless the font dialog has replaced it.
    void Store() override {
        if (marginsChecked_ && session_.Get(opt::PageMargins) != margins_) {
            session_.Set(opt::PageMargins, margins_);
        }
        marginsChecked_ = false;
        if (session_.Get(opt::PrinterFont) != font_) {
            session_.Set(opt::PrinterFont, font_);
        }
    }

    // The low word of wParam is the control's id and the high word its notification code. The two
    // buttons return true. The global box returns false: its value belongs to a plain row of the
    // page, and this control only adjusts the enabling after the click.
    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (code == EN_KILLFOCUS && IsMarginEdit(id) && printerAvailable_) {
            PutMinimumMargin(page);
            return false;
        }
        if (code != BN_CLICKED) {
            return false;
        }
        switch (id) {
            case IDC_SESSION_PRINT_USE_GLOBAL:
                ApplyEnabling(page);
                return false;
            case IDC_SESSION_PRINT_CHOOSE_FONT:
                ChooseFont(page);
                return true;
            case IDC_SESSION_PRINT_SETUP:
                DoPrintSetup(nullptr, &session_, page.GetSafeHwnd());
                return true;
            default:
                return false;
        }
    }

private:
    void ApplyEnabling(const Wnd& page) const {
        const bool enable = printerAvailable_ && !IsChecked(page, IDC_SESSION_PRINT_USE_GLOBAL);
        for (const MarginEdit& margin : kMarginEdits) {
            Enable(page, margin.edit, enable);
            Enable(page, margin.label, enable);
        }
        for (UINT id : {IDC_SESSION_PRINT_UNITS, IDC_SESSION_PRINT_FONT_LABEL,
                        IDC_SESSION_PRINT_CHOOSE_FONT, IDC_SESSION_PRINT_SETUP}) {
            Enable(page, id, enable);
        }
        // The global box depends on the printer alone. If it followed enable as well, checking it
        // would disable it and the user could not clear it again.
        Enable(page, IDC_SESSION_PRINT_USE_GLOBAL, printerAvailable_);
    }

    void ShowFontLabel(const Wnd& page) const {
        SetWindowTextW(page.GetDlgItem(IDC_SESSION_PRINT_FONT_LABEL),
                       PrinterFontLabel(font_.GetFaceName(), font_.lfPointSize).c_str());
    }

    // A margin below the printer's least margin gets the least margin, in the edit of the
    // side that broke it.
    static void PutMinimumMargin(const Wnd& page) {
        YValidateMargins checker;
        double minimum = 0;
        // A non-zero result means that the margins are large enough, so nothing is written.
        // Otherwise minimum and the failed side describe one margin, and the loop corrects that
        // one edit. It need not be the edit that just lost the focus, since all four are read and
        // checked.
        if (!checker.Init(MarginsOnPage(page)) || checker.CheckMinimumMargins(&minimum) != 0) {
            return;
        }
        for (const MarginEdit& margin : kMarginEdits) {
            if (margin.side == checker.GetFailedSide()) {
                SetWindowTextW(page.GetDlgItem(margin.edit), ThreeDecimals(minimum).c_str());
            }
        }
    }

    // The font dialog over the screen's and the printer's fonts, on the page's font.
    void ChooseFont(const Wnd& page) {
        HDC printer = nullptr;
        {
            // The inner block ends the wait cursor before the font dialog opens. Both early
            // returns in it are taken while no device context exists, so the single DeleteDC at
            // the end is enough.
            const WaitCursor waiting;
            PrinterDefaults defaults;
            if (!GetPrinterDefaults(&defaults)) {
                WarnPrinter(YRK_E_PRINTER_DEFAULTS_FAILED);
                return;
            }
            printer = CreateDCW(nullptr, defaults.printerName.c_str(), nullptr, &defaults.mode);
            if (printer == nullptr) {
                WarnPrinter(YRK_E_PRINTER_DEVICE_CONTEXT_FAILED);
                return;
            }
        }
        // The dialog edits this copy, so Cancel leaves font_ as it was. The device context must
        // stay open until ChooseFontW returns, because CF_BOTH lists the printer's fonts from it
        // beside the screen's.
        LOGFONTW font = font_;
        CHOOSEFONTW record{};
        record.lStructSize = sizeof record;
        record.hwndOwner = page.GetSafeHwnd();
        record.hDC = printer;
        record.lpLogFont = &font;
        record.iPointSize = font_.lfPointSize;
        record.Flags = CF_BOTH | CF_INITTOLOGFONTSTRUCT;
        if (ChooseFontW(&record)) {
            // ChooseFontW returns the size in tenths of a point, so 10.5 points arrive as 105. The
            // session itself is not touched until Store.
            font_ = YLogFont(font, record.iPointSize);
            ShowFontLabel(page);
        }
        DeleteDC(printer);
    }

    SessionConfig& session_;
    bool printerAvailable_;
    YMarginData margins_;
    // True between a save that accepted the margins and the next Store.
    bool marginsChecked_ = false;
    YLogFont font_;
};

constexpr std::array<const char16_t*, 7> kPorts = {u"COM1", u"COM2", u"COM3", u"COM4",
                                                   u"LPT1", u"LPT2", u"LPT3"};

// The port of pass-through printing ("Use Printer Port", read as off in raw mode, and the
// port's name), its serial settings, and the enabling of the Advanced page.
class PassThroughControl : public PageCustomControl {
public:
    explicit PassThroughControl(const PageRecords& records)
        : session_(*records.session), printerAvailable_(records.printerAvailable) {}

    // Raw mode wins over a stored port choice. With both options on, usePort_ starts as false, and
    // a save then has Store turn UsePrinterPort off unless the user clears raw mode and checks the
    // port box again.
    void Take() override {
        usePort_ = session_.Get(opt::UsePrinterPort) && !session_.Get(opt::UseRawMode);
        port_ = session_.Option(opt::PrinterPortSettings).port.GetValue();
    }

    void Exchange(DataExchange* exchange) override {
        Wnd& page = *exchange->dialog;
        const HWND usePort = page.GetDlgItem(IDC_PASS_USE_PORT);
        const HWND port = exchange->PrepareCtrl(IDC_PASS_PORT);
        if (exchange->saveAndValidate) {
            usePort_ = SendMessageW(usePort, BM_GETCHECK, 0, 0) == BST_CHECKED;
            port_ = ToYUnicodeString(WindowText(port));
            return;
        }
        SendMessageW(usePort, BM_SETCHECK, usePort_ ? BST_CHECKED : BST_UNCHECKED, 0);
        // Resetting first keeps the ports from being listed twice when the page is loaded again.
        // It also empties the combo box's text, so the port name is set after the list is filled.
        SendMessageW(port, CB_RESETCONTENT, 0, 0);
        for (const char16_t* name : kPorts) {
            SendMessageW(port, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
        SetWindowTextW(port, ToU16String(port_).c_str());
        // This comes last because it reads the port box set above, and clears it again if raw mode
        // is checked.
        ApplyEnabling(page);
    }

    void Store() override {
        if (session_.Get(opt::UsePrinterPort) != usePort_) {
            session_.Set(opt::UsePrinterPort, usePort_);
        }
        auto& port = session_.Option(opt::PrinterPortSettings).port;
        if (port.GetValue() != port_) {
            port.SetValue(port_);
        }
    }

    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        if (HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        switch (LOWORD(wParam)) {
            case IDC_PASS_USE_GLOBAL:
            case IDC_PASS_USE_PORT:
            case IDC_PASS_RAW_MODE:
                ApplyEnabling(page);
                return false;
            case IDC_PASS_SETTINGS:
                EditPassThroughSettings(session_.Option(opt::PrinterPortSettings), &page);
                return true;
            default:
                return false;
        }
    }

private:
    void ApplyEnabling(const Wnd& page) const {
        const bool raw = IsChecked(page, IDC_PASS_RAW_MODE);
        // Clearing the port box before it is read below makes the box and the enabling agree with
        // raw mode. BM_SETCHECK sends no BN_CLICKED, so this does not lead back into OnCommand.
        // Turning raw mode off later does not bring the port choice back.
        if (raw) {
            SendMessageW(page.GetDlgItem(IDC_PASS_USE_PORT), BM_SETCHECK, BST_UNCHECKED, 0);
        }
        const PassThroughEnabling enabling =
            AdvancedPrintingEnabling(printerAvailable_, IsChecked(page, IDC_PASS_USE_GLOBAL), raw,
                                     IsChecked(page, IDC_PASS_USE_PORT));
        Enable(page, IDC_PASS_USE_GLOBAL, enabling.useGlobal);
        Enable(page, IDC_PASS_DISABLE, enabling.disable);
        Enable(page, IDC_PASS_BUFFER, enabling.buffer);
        Enable(page, IDC_PASS_RAW_MODE, enabling.rawMode);
        Enable(page, IDC_PASS_USE_PORT, enabling.usePort);
        Enable(page, IDC_PASS_PORT, enabling.port);
        Enable(page, IDC_PASS_SETTINGS, enabling.port);
        Enable(page, IDC_PASS_BLACK_ON_WHITE, enabling.blackOnWhite);
    }

    SessionConfig& session_;
    bool printerAvailable_;
    bool usePort_ = false;
    YUnicodeString port_;
};

constexpr PageRowOf<SessionScope> kPrintingRows[] = {
    CheckRow(IDC_SESSION_PRINT_USE_GLOBAL, opt::UseGlobalPrintSettings),
};
// One custom row, registered under the left edit, stands for the whole PrintingControl, which also
// looks after the other three edits, the font and the set-up button.
const CustomRow kPrintingCustomRows[] = {
    {IDC_SESSION_PRINT_LEFT, opt::PageMargins.index, &MakePageControl<PrintingControl>},
};
constexpr PageRowGroup kPrintingGroups[] = {RowsOf<kPrintingRows>()};

constexpr PageRowOf<SessionScope> kAdvancedRows[] = {
    CheckRow(IDC_PASS_USE_GLOBAL, opt::UseGlobalAdvancedPrintSettings),
    CheckRow(IDC_PASS_DISABLE, opt::DisablePassThroughPrinting),
    CheckRow(IDC_PASS_BUFFER, opt::BufferPassThroughPrinting),
    CheckRow(IDC_PASS_RAW_MODE, opt::UseRawMode),
    CheckRow(IDC_PASS_BLACK_ON_WHITE, opt::ForceBlackOnWhite),
};
// UsePrinterPort has no check row above: PassThroughControl loads and stores that box itself,
// together with the port's name.
const CustomRow kAdvancedCustomRows[] = {
    {IDC_PASS_PORT, opt::UsePrinterPort.index, &MakePageControl<PassThroughControl>},
};
constexpr PageRowGroup kAdvancedGroups[] = {RowsOf<kAdvancedRows>()};

}  // namespace printing_pages

// The conditions run from the widest to the narrowest, and an early return leaves the remaining
// flags at their false defaults. With a printer and no global settings, raw mode off and a port
// chosen give port true and rawMode false; raw mode on gives rawMode true and usePort false,
// whatever usePort was. With neither chosen both boxes are enabled, so at least one of the two can
// be clicked in each case.
PassThroughEnabling AdvancedPrintingEnabling(bool printerAvailable, bool useGlobal, bool rawMode,
                                             bool usePort) {
    PassThroughEnabling enabling;
    if (!printerAvailable) {
        return enabling;
    }
    enabling.useGlobal = true;
    if (useGlobal) {
        return enabling;
    }
    enabling.disable = true;
    enabling.buffer = true;
    enabling.blackOnWhite = true;
    // Raw mode clears the port choice; a port choice keeps raw mode off.
    const bool port = usePort && !rawMode;
    enabling.rawMode = !port;
    enabling.usePort = !rawMode;
    enabling.port = port;
    return enabling;
}

const PageDescriptor kSessionPrintingPage{.templateId = IDD_SESSION_PRINTING,
                                          .rows = printing_pages::kPrintingGroups,
                                          .customRows = printing_pages::kPrintingCustomRows,
                                          .parent = &kSessionTerminalPage};
const PageDescriptor kSessionAdvancedPrintingPage{.templateId = IDD_SESSION_ADVANCED_PRINTING,
                                                  .rows = printing_pages::kAdvancedGroups,
                                                  .customRows = printing_pages::kAdvancedCustomRows,
                                                  .parent = &kSessionPrintingPage};
