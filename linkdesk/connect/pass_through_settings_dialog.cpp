// The pass-through printer port's settings (see pass_through_settings_dialog.h).
#include "linkdesk/connect/pass_through_settings_dialog.h"

#include <iterator>
#include <string>
#include <vector>

#include "linkdesk/connect/connect_resources.h"
#include "linkdesk/connect/connect_resources_setup.h"
#include "linkdesk/connect/dialog_items.h"
#include "linkdesk/options/pass_through_settings.h"
#include "linkdesk/values/serial_device_config.h"
#include "platform/framework/message_box.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"

using namespace platform;

namespace {

// Edits a serial port's settings through four lists and three check boxes. The constructor turns
// the stored values into list positions, OnInitDialog shows them, and OnOK turns the positions
// back into values once every list has a selection. Until then the caller's settings are
// untouched, so cancelling needs no undo. The dialog is installed as the editor that the printing
// options call.
constexpr int kBaudRateCount = static_cast<int>(std::size(PassThroughSettingsDialog::kBaudRates));
// Links list positions to stored values: 8 data bits is position 3, and position 0 is 5 bits.
constexpr int kFewestDataBits = 5;
const std::vector<YUnicodeString> kDataBitsEntries = {u"5", u"6", u"7", u"8"};
// Here and in the stop bits the position is itself the stored value, so "Even" is kept as 2 and
// "1.5" as 1. Reordering the entries would change the meaning of settings already saved.
const std::vector<YUnicodeString> kParityEntries = {u"None", u"Odd", u"Even", u"Mark", u"Space"};
const std::vector<YUnicodeString> kStopBitsEntries = {u"1", u"1.5", u"2"};

// The position of a stored value in a list of `count` entries, -1 outside it.
int PositionIn(int value, std::size_t count) {
    return value >= 0 && value < static_cast<int>(count) ? value : -1;
}

YUnicodeString NumberText(int value) {
    YUnicodeString text;
    text.Format(u"%1!d!", value);
    return text;
}

}  // namespace

// The settings are borrowed and read at once, so the pointer must not be null and must stay valid
// until the dialog closes. Values outside a list become -1: 4 data bits gives 4 - 5 = -1, and OnOK
// then asks for a choice.
PassThroughSettingsDialog::PassThroughSettingsDialog(YSerialDeviceConfig* settings, Wnd* parent)
    : YPluginDialog(IDD_PASS_THROUGH_SETTINGS, parent),
      settings_(settings),
      storedBaudRate_(settings->baudRate.GetValue()),
      baudIndex_(kBaudRateCount),
      dataBitsIndex_(
          PositionIn(settings->dataBits.GetValue() - kFewestDataBits, kDataBitsEntries.size())),
      parityIndex_(PositionIn(settings->parity.GetValue(), kParityEntries.size())),
      stopBitsIndex_(PositionIn(settings->stopBits.GetValue(), kStopBitsEntries.size())),
      dtrDsr_(settings->dsrFlow.GetValue()),
      rtsCts_(settings->ctsFlow.GetValue()),
      xonXoff_(settings->xonFlow.GetValue()) {
    RegisterConnectResources();
    // baudIndex_ starts one past the table and keeps that position when no standard rate matches,
    // which marks the stored rate as an unlisted one.
    for (int i = 0; i < kBaudRateCount; ++i) {
        if (kBaudRates[i] == storedBaudRate_) {
            baudIndex_ = i;
        }
    }
}

bool PassThroughSettingsDialog::OnInitDialog() {
    YPluginDialog::OnInitDialog();
    std::vector<YUnicodeString> rates;
    for (const int rate : kBaudRates) {
        rates.push_back(NumberText(rate));
    }
    // An unlisted rate gets a row of its own at the end, at exactly the position baudIndex_
    // already holds, so it can be shown and kept.
    if (baudIndex_ == kBaudRateCount) {
        rates.push_back(NumberText(storedBaudRate_));
    }
    FillList(hwnd_, IDC_PASS_THROUGH_BAUD, rates);
    FillList(hwnd_, IDC_PASS_THROUGH_DATA_BITS, kDataBitsEntries);
    FillList(hwnd_, IDC_PASS_THROUGH_PARITY, kParityEntries);
    FillList(hwnd_, IDC_PASS_THROUGH_STOP_BITS, kStopBitsEntries);
    SetListSelection(hwnd_, IDC_PASS_THROUGH_BAUD, baudIndex_);
    SetListSelection(hwnd_, IDC_PASS_THROUGH_DATA_BITS, dataBitsIndex_);
    SetListSelection(hwnd_, IDC_PASS_THROUGH_PARITY, parityIndex_);
    SetListSelection(hwnd_, IDC_PASS_THROUGH_STOP_BITS, stopBitsIndex_);
    SetItemChecked(hwnd_, IDC_PASS_THROUGH_DTR_DSR, dtrDsr_);
    SetItemChecked(hwnd_, IDC_PASS_THROUGH_RTS_CTS, rtsCts_);
    SetItemChecked(hwnd_, IDC_PASS_THROUGH_XON_XOFF, xonXoff_);
    return true;
}

void PassThroughSettingsDialog::OnOK() {
    const struct {
        int id;
        int* index;
        const char16_t* refusal;
    } lists[] = {
        {IDC_PASS_THROUGH_BAUD, &baudIndex_, u"Please choose a baud rate."},
        {IDC_PASS_THROUGH_DATA_BITS, &dataBitsIndex_, u"Please choose the number of data bits."},
        {IDC_PASS_THROUGH_PARITY, &parityIndex_, u"Please choose the parity."},
        {IDC_PASS_THROUGH_STOP_BITS, &stopBitsIndex_, u"Please choose the number of stop bits."},
    };
    // Stops at the first list without a selection, names it and moves the focus there. The
    // positions live in members of the dialog, so nothing has reached the settings at that point.
    for (const auto& list : lists) {
        *list.index = GetListSelection(hwnd_, list.id);
        if (*list.index < 0) {
            ShowMessage(hwnd_, list.refusal, MB_OK | MB_ICONWARNING);
            SetFocus(GetDlgItem(static_cast<UINT>(list.id)));
            return;
        }
    }
    dtrDsr_ = IsItemChecked(hwnd_, IDC_PASS_THROUGH_DTR_DSR);
    rtsCts_ = IsItemChecked(hwnd_, IDC_PASS_THROUGH_RTS_CTS);
    xonXoff_ = IsItemChecked(hwnd_, IDC_PASS_THROUGH_XON_XOFF);
    // The position one past the table is the extra row, so the stored rate is written back
    // unchanged.
    settings_->baudRate = baudIndex_ < kBaudRateCount ? kBaudRates[baudIndex_] : storedBaudRate_;
    settings_->parity = parityIndex_;
    settings_->stopBits = stopBitsIndex_;
    settings_->dataBits = dataBitsIndex_ + kFewestDataBits;
    settings_->dsrFlow = dtrDsr_;
    // Follows the same check box as dsrFlow, 2 when checked and 1 when clear; the two must change
    // together, as must ctsFlow and rtsFlowControl below.
    settings_->dtrFlowControl = dtrDsr_ ? 2 : 1;
    settings_->ctsFlow = rtsCts_;
    settings_->rtsFlowControl = rtsCts_ ? 2 : 1;
    settings_->xonFlow = xonXoff_;
    EndDialog(IDOK);
}

namespace {

// The printing pages of the options dialogs open this dialog through their editor hook.
bool EditWithPassThroughDialog(YSerialDeviceConfig& settings, Wnd* parent) {
    // The dialog writes into the caller's object itself, so true means it has been updated and
    // false that it was left alone.
    PassThroughSettingsDialog dialog(&settings, parent);
    return dialog.DoModal() == IDOK;
}

// The constant exists for its initialiser: it runs the registration during static initialisation,
// so no other code has to call it.
[[maybe_unused]] const PassThroughSettingsEditor previousPassThroughEditor =
    SetPassThroughSettingsEditor(&EditWithPassThroughDialog);

}  // namespace
