// The global printing pages: the margins, font and print set-up of "Printing", and the
// pass-through port of its "Advanced" child, as custom rows beside plain check-box rows.
#include "linkdesk/options/pages/global_printing_pages.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "linkdesk/config/global_config.h"
#include "linkdesk/global_printing_transfer_pages.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/pages/global_terminal_pages.h"
#include "linkdesk/options/pass_through_settings.h"
#include "linkdesk/options/print_margins.h"
#include "linkdesk/options/printer_selection.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/drawing/gdi_contexts.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/cursor.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/message_box.h"
#include "platform/printing/printer_dc.h"
#include "platform/printing/printer_defaults.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

// Serves two pages, margins with font and set-up, and pass-through printing with its port. Each
// page attaches one control object through a custom row: Take copies options into members,
// Exchange moves them between members and dialog, and Store writes them back. Margins must pass
// the checks in Exchange before Store will write them, while the font and the set-up go straight
// to the configuration from OnCommand. The port control leaves the plain check boxes beside it to
// descriptor rows. Both descriptors use the predicate below to turn read-only when the records
// report no printer.
bool NoPrinter(const PageRecords& records) {
    return !records.printerAvailable;
}

// --- Printing: margins --------------------------------------------------------------------

// The margin edits in the order of YMarginData: left, right, top, bottom.
constexpr std::array<UINT, 4> kMarginEdits = {IDC_PRINT_LEFT, IDC_PRINT_RIGHT, IDC_PRINT_TOP,
                                              IDC_PRINT_BOTTOM};
// Every control of the Printing page but its group boxes.
constexpr UINT kPrintingControls[] = {
    IDC_PRINT_LEFT,       IDC_PRINT_TOP,       IDC_PRINT_RIGHT,       IDC_PRINT_BOTTOM,
    IDC_PRINT_LEFT_LABEL, IDC_PRINT_TOP_LABEL, IDC_PRINT_RIGHT_LABEL, IDC_PRINT_BOTTOM_LABEL,
    IDC_PRINT_FONT_LABEL, IDC_PRINT_UNITS,     IDC_PRINT_CHOOSE_FONT, IDC_PRINT_SETUP,
};

// Returns a reference into the caller's margins, so assigning through it changes them; the pointer
// array is local, but what it points at is not. The index follows kMarginEdits, 0 to 3, and is not
// range checked.
double& Side(YMarginData& margins, std::size_t side) {
    const std::array<double*, 4> sides = {&margins.left, &margins.right, &margins.top,
                                          &margins.bottom};
    return *sides[side];
}

// Turns the texts into margins without judging them; the checks are the caller's. The narrow
// strings are kept in a named array because the constructor receives bare pointers into them,
// which must stay valid until it returns.
YMarginData MarginsOf(const std::array<std::u16string, 4>& texts) {
    std::array<std::string, 4> narrow;
    for (std::size_t side = 0; side < texts.size(); ++side) {
        narrow[side] = FromUtf16(texts[side], CP_UTF8);
    }
    return YMarginData(narrow[0].c_str(), narrow[1].c_str(), narrow[2].c_str(), narrow[3].c_str());
}

// The four margin edits, the font label with "C&hoose..." and "Print Set&up...". The margins
// are stored with the page; the font and the set-up's choice at once.
class PrintingControls : public PageCustomControl {
public:
    PrintingControls(GlobalConfig& config, bool printerAvailable)
        : config_(config), printerAvailable_(printerAvailable) {}

    // Loads the margin texts and the font label from the options. Side lets one loop fill the
    // texts in the order of the edits.
    void Take() override {
        YMarginData margins = config_.Get(opt::global::PageMargins);
        for (std::size_t side = 0; side < texts_.size(); ++side) {
            texts_[side] = ThreeDecimals(Side(margins, side));
        }
        const YLogFont font = config_.Get(opt::global::PrinterFont);
        fontLabel_ = PrinterFontLabel(font.GetFaceName(), font.lfPointSize);
        // Freshly taken margins have not been through a saving exchange, so Store has nothing to
        // write until one succeeds.
        checked_.reset();
    }

    // Loading sets the enabling, the edits and the font label. Saving reads the edits and then
    // validates them, and sets checked_ only when every check has passed. The DDX_Text loop serves
    // both directions.
    void Exchange(DataExchange* exchange) override {
        if (!exchange->saveAndValidate) {
            for (const UINT id : kPrintingControls) {
                EnableWindow(exchange->dialog->GetDlgItem(id), printerAvailable_ ? TRUE : FALSE);
            }
        }
        for (std::size_t side = 0; side < texts_.size(); ++side) {
            DDX_Text(exchange, kMarginEdits[side], texts_[side]);
        }
        if (!exchange->saveAndValidate) {
            SetWindowTextW(exchange->dialog->GetDlgItem(IDC_PRINT_FONT_LABEL), fontLabel_.c_str());
            return;
        }
        // The earlier result is dropped first, so that each early return below leaves Store with
        // nothing to write rather than with margins from a previous exchange.
        checked_.reset();
        // While CheckMinimum has armed_ off, the texts are still refreshed above, but no page-wide
        // check runs in the middle of the user's typing.
        if (!printerAvailable_ || !armed_) {
            return;
        }
        const YMarginData margins = MarginsOf(texts_);
        YValidateMargins checker;
        if (!checker.Init(margins)) {
            return;  // told already; the margins stay as they were
        }
        // Zero means the margins overlap. The left edit stands for all four in the failure, as an
        // overlap belongs to a pair of sides and not to one field.
        if (checker.CheckOverlap() == 0) {
            exchange->PrepareCtrl(IDC_PRINT_LEFT);
            exchange->Fail(ToU16String(checker.GetMessage()));
            return;
        }
        checked_ = margins;
    }

    // An empty checked_ means no printer, a refused set or no saving exchange since Take; the
    // stored margins then stay untouched.
    void Store() override {
        if (checked_) {
            config_.Set(opt::global::PageMargins, *checked_);
        }
    }

    // Returns true for the commands handled here: a margin edit losing the focus, and clicks on
    // the two buttons. The focus case is tested first because its code differs from BN_CLICKED and
    // would otherwise be turned away below.
    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        const UINT id = LOWORD(wParam);
        const WORD code = HIWORD(wParam);
        if (code == EN_KILLFOCUS) {
            for (std::size_t side = 0; side < kMarginEdits.size(); ++side) {
                if (kMarginEdits[side] == id) {
                    CheckMinimum(page, side);
                    return true;
                }
            }
            return false;
        }
        if (code != BN_CLICKED) {
            return false;
        }
        if (id == IDC_PRINT_CHOOSE_FONT) {
            ChooseFont(page);
            return true;
        }
        if (id == IDC_PRINT_SETUP) {
            // The configuration itself is handed over, so the set-up's choices do not pass through
            // Store.
            DoPrintSetup(&config_, nullptr, page.GetSafeHwnd());
            return true;
        }
        return false;
    }

private:
    // The margin of the field that lost the focus against its side's unprintable strip: the
    // other sides stand at margins that cannot reach into theirs, so the message and the least
    // margin are this side's.
    void CheckMinimum(YOptionPage& page, std::size_t side) {
        if (!printerAvailable_) {
            return;
        }
        // UpdateData runs the whole page's exchange, this control's Exchange included. Switching
        // armed_ off around it brings texts_ up to date without the overlap check; it must be on
        // again afterwards, or leaving the page would never fill checked_.
        armed_ = false;
        page.UpdateData(true);
        armed_ = true;
        YMarginData typed = MarginsOf(texts_);
        // With the top field (side 2) typed as 0.1, alone becomes left 100, right 100, top 0.1,
        // bottom 100, so only the top can fall below its minimum.
        YMarginData alone(kClearOfStrip, kClearOfStrip, kClearOfStrip, kClearOfStrip);
        Side(alone, side) = Side(typed, side);
        YValidateMargins checker;
        if (!checker.Init(alone)) {
            return;
        }
        double minimum = 0;
        // Zero means the margin is too small, and minimum then holds the least one allowed. Member
        // and edit are both rewritten, so they agree before the next exchange.
        if (checker.CheckMinimumMargins(&minimum) == 0) {
            AfxMessageBox(ToU16String(checker.GetMessage()));
            texts_[side] = ThreeDecimals(minimum);
            SetWindowTextW(page.GetDlgItem(kMarginEdits[side]), texts_[side].c_str());
        }
    }

    // Opens the font dialog against the default printer and stores an accepted font at once. A
    // failure to get the defaults or the device context is reported and ends the method with the
    // option unchanged.
    void ChooseFont(YOptionPage& page) {
        const WaitCursor wait;
        PrinterDefaults defaults;
        if (!GetPrinterDefaults(&defaults)) {
            AfxMessageBox(u"Cannot get printer defaults.");
            return;
        }
        // CF_BOTH lists printer fonts beside screen fonts, and the dialog needs a device context
        // of the printer to find them.
        const HDC printer =
            CreateDCW(nullptr, defaults.printerName.c_str(), nullptr, &defaults.mode);
        if (printer == nullptr) {
            AfxMessageBox(u"Cannot get device context.");
            return;
        }
        // The dialog edits this local copy, which also supplies its first selection through
        // CF_INITTOLOGFONTSTRUCT. Cancelling therefore leaves the option as it was.
        YLogFont font = config_.Get(opt::global::PrinterFont);
        CHOOSEFONTW record{};
        record.lStructSize = sizeof record;
        record.hwndOwner = page.GetSafeHwnd();
        record.hDC = printer;
        record.lpLogFont = &font;
        record.iPointSize = static_cast<INT>(font.lfPointSize);
        record.Flags = CF_BOTH | CF_INITTOLOGFONTSTRUCT;
        if (ChooseFontW(&record) != FALSE) {
            // The dialog gives the size in tenths of a point, so 105 means 10.5 points. It is kept
            // beside the font record, and the label is built from the same number.
            font.lfPointSize = record.iPointSize;
            config_.Set(opt::global::PrinterFont, font);
            fontLabel_ = PrinterFontLabel(font.GetFaceName(), font.lfPointSize);
            SetWindowTextW(page.GetDlgItem(IDC_PRINT_FONT_LABEL), fontLabel_.c_str());
        }
        // Reached whether the dialog was accepted or cancelled; the earlier returns come before a
        // context exists.
        DeleteDC(printer);
    }

    // A margin far inside any page's printable area.
    static constexpr double kClearOfStrip = 100.0;

    GlobalConfig& config_;
    // When false, the controls are disabled and neither the margin checks nor the minimum check
    // run.
    bool printerAvailable_;
    // While a field's own minimum check reads the fields, the page's exchange checks nothing.
    bool armed_ = true;
    // Margin texts as shown in the edits, indexed like kMarginEdits.
    std::array<std::u16string, 4> texts_;
    std::u16string fontLabel_;
    // The margins that passed the last saving exchange, or empty; the only source Store writes
    // from.
    std::optional<YMarginData> checked_;
};

// The control keeps a reference to the configuration, so records.global must not be null and must
// outlive the page's controls.
std::unique_ptr<PageCustomControl> MakePrintingControls(const PageRecords& records,
                                                        const CustomRow&) {
    return std::make_unique<PrintingControls>(*records.global, records.printerAvailable);
}

// One row stands for the whole group: the left edit's id and the margins' option index identify
// it, while the control itself handles all four edits, the label and both buttons.
constexpr CustomRow kPrintingCustomRows[] = {
    {IDC_PRINT_LEFT, opt::global::PageMargins.index, &MakePrintingControls},
};

// --- Advanced printing: pass-through --------------------------------------------------------

constexpr PageRowOf<GlobalScope> kAdvancedPrintingRows[] = {
    CheckRow(IDC_PASS_THROUGH_DISABLE, opt::global::DisablePassThroughPrinting),
    CheckRow(IDC_PASS_THROUGH_BUFFER, opt::global::BufferPassThroughPrinting),
    CheckRow(IDC_PASS_THROUGH_RAW, opt::global::UseRawMode),
    CheckRow(IDC_PRINT_BLACK_ON_WHITE, opt::global::ForceBlackOnWhite),
};

// Raw mode and printing straight to a port exclude each other: each box is enabled while the
// other is unchecked, and the port with its settings while printing to a port is checked.
constexpr EnableRule kAdvancedPrintingRules[] = {
    EnabledWhenUnchecked(IDC_PASS_THROUGH_TO_PORT, IDC_PASS_THROUGH_RAW),
    EnabledWhenUnchecked(IDC_PASS_THROUGH_RAW, IDC_PASS_THROUGH_TO_PORT),
    EnabledWhenChecked(IDC_PASS_THROUGH_PORT, IDC_PASS_THROUGH_TO_PORT),
    EnabledWhenChecked(IDC_PASS_THROUGH_SETTINGS, IDC_PASS_THROUGH_TO_PORT),
};

constexpr const char16_t* kPorts[] = {u"COM1", u"COM2", u"COM3", u"COM4",
                                      u"LPT1", u"LPT2", u"LPT3"};

// "Use Printer Port" (shown unchecked while raw mode is stored on), the port's name typed or
// chosen, and its serial settings, which "&Settings..." edits in place.
class PrinterPortControls : public PageCustomControl {
public:
    explicit PrinterPortControls(GlobalConfig& config) : config_(config) {}

    // Raw mode wins: with both options stored as 1, toPort_ becomes 0. Showing both boxes checked
    // would let the enabling rules disable each by the other, leaving the user unable to clear
    // either. Storing the page then writes the port option as 0.
    void Take() override {
        toPort_ = config_.Get(opt::global::UseRawMode) != 0
                      ? 0
                      : (config_.Get(opt::global::UsePrinterPort) != 0 ? 1 : 0);
        port_ = ToU16String(config_.Option(opt::global::PrinterPortSettings).port.GetValue());
    }

    void Exchange(DataExchange* exchange) override {
        const HWND combo = exchange->dialog->GetDlgItem(IDC_PASS_THROUGH_PORT);
        // The list is filled only while empty, since the page may be loaded more than once and
        // each pass would otherwise add the seven names again.
        if (!exchange->saveAndValidate && SendMessageW(combo, CB_GETCOUNT, 0, 0) == 0) {
            for (const char16_t* port : kPorts) {
                SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(port));
            }
        }
        DDX_Check(exchange, IDC_PASS_THROUGH_TO_PORT, toPort_);
        // The port travels as text and not as a list index, so a name outside the list is kept as
        // typed.
        DDX_Text(exchange, IDC_PASS_THROUGH_PORT, port_);
    }

    void Store() override {
        config_.Set(opt::global::UsePrinterPort, toPort_ != 0 ? 1 : 0);
        // This is a reference to the configuration's own settings object, so the port is changed
        // in place and its other serial settings are kept. It is set only when the text differs.
        YSerialDeviceConfig& settings = config_.Option(opt::global::PrinterPortSettings);
        if (ToU16String(settings.port.GetValue()) != port_) {
            settings.port.SetValue(ToYUnicodeString(port_));
        }
    }

    bool OnCommand(YOptionPage& page, WPARAM wParam, LPARAM) override {
        if (LOWORD(wParam) != IDC_PASS_THROUGH_SETTINGS || HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        EditPassThroughSettings(config_.Option(opt::global::PrinterPortSettings), &page);
        return true;
    }

private:
    GlobalConfig& config_;
    // An int and not a bool, because DDX_Check exchanges the box's state as a number.
    int toPort_ = 0;
    std::u16string port_;
};

std::unique_ptr<PageCustomControl> MakePrinterPortControls(const PageRecords& records,
                                                           const CustomRow&) {
    return std::make_unique<PrinterPortControls>(*records.global);
}

constexpr CustomRow kAdvancedPrintingCustomRows[] = {
    {IDC_PASS_THROUGH_TO_PORT, opt::global::UsePrinterPort.index, &MakePrinterPortControls},
};

constexpr PageRowGroup kAdvancedPrintingGroups[] = {RowsOf<kAdvancedPrintingRows>()};

}  // namespace

// It has no plain rows: everything on the page goes through the one custom row. The extern
// declaration in the header gives this constexpr object external linkage; without it the name
// would be local to this file.
constexpr PageDescriptor kGlobalPrintingPage{.templateId = IDD_GLOBAL_PRINTING,
                                             .customRows = kPrintingCustomRows,
                                             .parent = &kGlobalTerminalPage,
                                             .readOnly = NoPrinter};
// Its parent is the Printing page, itself a child of Terminal, so it sits two levels below the
// Terminal page.
constexpr PageDescriptor kGlobalAdvancedPrintingPage{.templateId = IDD_GLOBAL_ADVANCED_PRINTING,
                                                     .rows = kAdvancedPrintingGroups,
                                                     .rules = kAdvancedPrintingRules,
                                                     .customRows = kAdvancedPrintingCustomRows,
                                                     .parent = &kGlobalPrintingPage,
                                                     .readOnly = NoPrinter};
