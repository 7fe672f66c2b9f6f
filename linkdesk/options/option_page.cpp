// An options page of rows: values taken from the options, shown, checked and written back.
#include "linkdesk/options/option_page.h"

#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/edit.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/dialog_controls.h"
#include "platform/window/window.h"

using namespace platform;

// Moves values between option records and controls through bindings, each of which holds the
// page's own copy of one value. Activating the page refreshes the copies from the records and
// shows them; leaving it reads the controls into the copies, and only a complete success writes
// them back. Enable rules look at the controls themselves, so they are applied again whenever the
// controls have been filled or changed.
YOptionPage::YOptionPage(UINT templateId) : YPropertyTreePage(templateId) {}

void YOptionPage::Bind(OptionRecord& record, const PageRow& row) {
    // The row is copied, but the record is kept by address and must outlive the page's use of it.
    bindings_.push_back(
        Binding{&record, row, ReadPageValue(record.RowOption(row.option), row.kind)});
    if (row.enabledBy != 0) {
        // A radio group covers radioCount consecutive control IDs: a group of three starting at
        // 100 puts 100 to 102 under the rule.
        const int controls = row.control == PageControl::Radio ? row.radioCount : 1;
        const EnableRule rule = row.enabledWhenChecked
                                    ? EnabledWhenChecked(row.controlId, row.enabledBy)
                                    : EnabledWhenUnchecked(row.controlId, row.enabledBy);
        rules_.push_back(rule.Controls(controls));
    }
}

void YOptionPage::AddEnableRules(std::span<const EnableRule> rules) {
    rules_.insert(rules_.end(), rules.begin(), rules.end());
}

void YOptionPage::TakeValues() {
    for (Binding& binding : bindings_) {
        binding.value =
            ReadPageValue(binding.record->RowOption(binding.row.option), binding.row.kind);
    }
    TakeExtra();
}

void YOptionPage::StoreValues() {
    for (const Binding& binding : bindings_) {
        WritePageValue(binding.record->RowOption(binding.row.option), binding.row.kind,
                       binding.value);
    }
    StoreExtra();
}

bool YOptionPage::OnInitDialog() {
    const bool focus = YPropertyTreePage::OnInitDialog();
    ApplyEnableRules();
    return focus;
}

bool YOptionPage::OnSetActive() {
    // Taken before the base class loads the controls, so that changes made to the same options
    // elsewhere since the last visit are shown.
    TakeValues();
    const bool loaded = YPropertyTreePage::OnSetActive();
    ApplyEnableRules();
    return loaded;
}

bool YOptionPage::OnKillActive() {
    // Nothing is read or checked on a read-only page, so leaving it cannot fail.
    if (readOnly_) {
        return true;
    }
    // The rows' values stay as they were unless every check passes.
    const std::vector<Binding> before = bindings_;
    if (!YPropertyTreePage::OnKillActive()) {
        // The exchange writes into the bindings as it goes: if a later row or CheckRules fails,
        // earlier rows already hold new values, which this undoes.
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
    // The failure flag is tested again because ExchangeExtra may have set it.
    if (exchange->saveAndValidate && !exchange->failed) {
        CheckRules(exchange);
    }
}

// The pointer leads into bindings_, so it must not be kept across a later Bind, which may move the
// elements.
const PageValue* YOptionPage::ValueOf(UINT controlId) const {
    for (const Binding& binding : bindings_) {
        if (binding.row.controlId == controlId) {
            return &binding.value;
        }
    }
    return nullptr;
}

void YOptionPage::RefillList(UINT controlId) {
    for (Binding& binding : bindings_) {
        if (binding.row.controlId != controlId || GetSafeHwnd() == nullptr) {
            continue;
        }
        // The first pass reads the current choice into the binding, and the second fills the list
        // from it. Without the first, a choice not yet stored would fall back to the older value.
        DataExchange reading(this, true);
        ExchangePageRow(&reading, binding.row, binding.record->Rows()[binding.row.option],
                        binding.value);
        DataExchange filling(this, false);
        ExchangePageRow(&filling, binding.row, binding.record->Rows()[binding.row.option],
                        binding.value);
        // A selection set by code sends no CBN_SELCHANGE, so rules that depend on this list are
        // applied here.
        ApplyEnableRules();
    }
}

void YOptionPage::Browse(Binding& binding) {
    const HWND edit = GetDlgItem(binding.row.controlId);
    std::u16string path = WindowText(edit);
    bool chosen = false;
    if (binding.row.browse == PathBrowse::Folder) {
        chosen = BrowseForFolderDialog(GetSafeHwnd(), {}, path,
                                       BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE);
    } else {
        FileDialog dialog(false, {}, path, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, {}, this);
        chosen = dialog.DoModal() == IDOK;
        path = dialog.GetPathName();
    }
    // Only the control's text changes; the option receives the path when the page is left
    // successfully.
    if (chosen) {
        SetWindowTextW(edit, path.c_str());
    }
}

bool YOptionPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    const bool handled = YPropertyTreePage::OnCommand(wParam, lParam);
    const WORD code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        for (Binding& binding : bindings_) {
            // Zero marks a row without a browse button; unchecked, a command with ID 0 would match
            // such rows.
            if (binding.row.browseId != 0 && binding.row.browseId == LOWORD(wParam)) {
                Browse(binding);
            }
            if (binding.row.refillId != 0 && binding.row.refillId == LOWORD(wParam)) {
                RefillList(binding.row.controlId);
            }
        }
    }
    if (code == BN_CLICKED || code == CBN_SELCHANGE || code == EN_CHANGE) {
        ApplyEnableRules();
    }
    return handled;
}

void YOptionPage::ApplyEnableRules() {
    for (const EnableRule& rule : rules_) {
        EnableRuleControls(*this, rule, !readOnly_ && RuleHolds(*this, rule, locked_));
    }
    if (!readOnly_) {
        return;
    }
    // The rules reach only the controls they name. This pass also disables bound controls without
    // a rule, and their spin and browse buttons.
    for (const Binding& binding : bindings_) {
        const PageRow& row = binding.row;
        const int controls = row.control == PageControl::Radio ? row.radioCount : 1;
        // The rule serves here only to name the controls; its condition is not evaluated, as false
        // is passed directly.
        EnableRuleControls(*this, EnabledWhenUnlocked(row.controlId).Controls(controls), false);
        for (UINT buddy : {row.spinId, row.browseId}) {
            if (buddy != 0) {
                EnableWindow(GetDlgItem(buddy), FALSE);
            }
        }
    }
}
