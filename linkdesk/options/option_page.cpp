// An options page of rows: values taken from the options, shown, checked and written back.
#include "linkdesk/options/option_page.h"

#include "platform/controls/button.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog_controls.h"
#include "platform/window/window.h"

using namespace platform;

YOptionPage::YOptionPage(UINT templateId) : YPropertyTreePage(templateId) {}

void YOptionPage::Bind(OptionRecord& record, const PageRow& row) {
    bindings_.push_back(
        Binding{&record, row, ReadPageValue(record.RowOption(row.option), row.kind)});
}

void YOptionPage::TakeValues() {
    for (Binding& binding : bindings_) {
        binding.value =
            ReadPageValue(binding.record->RowOption(binding.row.option), binding.row.kind);
    }
}

void YOptionPage::StoreValues() {
    for (const Binding& binding : bindings_) {
        WritePageValue(binding.record->RowOption(binding.row.option), binding.row.kind,
                       binding.value);
    }
}

bool YOptionPage::OnSetActive() {
    TakeValues();
    const bool loaded = YPropertyTreePage::OnSetActive();
    ApplyEnableRules();
    return loaded;
}

bool YOptionPage::OnKillActive() {
    // The rows' values stay as they were unless every check passes.
    const std::vector<Binding> before = bindings_;
    if (!YPropertyTreePage::OnKillActive()) {
        bindings_ = before;
        return false;
    }
    StoreValues();
    return true;
}

void YOptionPage::DoDataExchange(DataExchange* exchange) {
    for (Binding& binding : bindings_) {
        ExchangePageRow(exchange, binding.row, binding.record->Rows()[binding.row.option],
                        binding.value);
    }
    if (!exchange->failed) {
        ExchangeExtra(exchange);
    }
    if (exchange->saveAndValidate && !exchange->failed) {
        CheckRules(exchange);
    }
}

const PageValue* YOptionPage::ValueOf(UINT controlId) const {
    for (const Binding& binding : bindings_) {
        if (binding.row.controlId == controlId) {
            return &binding.value;
        }
    }
    return nullptr;
}

bool YOptionPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const bool handled = YPropertyTreePage::OnCommand(wParam, lParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        ApplyEnableRules();
    }
    return handled;
}

void YOptionPage::ApplyEnableRules() {
    for (const Binding& binding : bindings_) {
        const PageRow& row = binding.row;
        if (row.enabledBy == 0) {
            continue;
        }
        const bool checked =
            SendMessageW(GetDlgItem(row.enabledBy), BM_GETCHECK, 0, 0) != BST_UNCHECKED;
        const BOOL enable = checked == row.enabledWhenChecked ? TRUE : FALSE;
        const int controls = row.control == PageControl::Radio ? row.radioCount : 1;
        for (int index = 0; index < controls; ++index) {
            EnableWindow(GetDlgItem(row.controlId + static_cast<UINT>(index)), enable);
        }
    }
}
