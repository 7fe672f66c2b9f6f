// YOptionPage: an options page made of rows (option_page_rows.h). The page takes its
// options' values when it is made, shows them when it becomes the selected page, and when it
// is left or OK is pressed reads its controls back with the standard number and range
// checks, runs its own rules over several rows, and only when all of them pass writes the
// values into the options (in memory: the dialog's caller saves). A failure shows its
// message and leaves the focus on the control at fault, and the options keep their values.
//
// A page's controls are enabled by its enable rules (option_page_enable.h), applied when the
// page is created and after every change that can move them. A read-only page shows its
// values with every bound control disabled and stores nothing.
//
// A page's own code is what is special about it: ExchangeExtra for members of its own,
// CheckRules for rules that span rows, and its buttons and dialogs.
#pragma once

#include <span>
#include <vector>

#include "linkdesk/config/option_record.h"
#include "linkdesk/options/option_page_enable.h"
#include "linkdesk/options/option_page_rows.h"
#include "linkdesk/options/option_page_values.h"
#include "linkdesk/options/property_tree_page.h"

class YOptionPage : public YPropertyTreePage {
public:
    explicit YOptionPage(platform::UINT templateId);

    // Adds rows that show options of `record` and takes their values from it; a page may
    // show options of several records.
    template <class Scope>
    void BindRows(ScopedOptionRecord<Scope>& record, std::span<const PageRowOf<Scope>> rows) {
        for (const PageRow& row : rows) {
            Bind(record, row);
        }
    }

    // Rules over any control of the page, beside the rows' own EnabledBy.
    void AddEnableRules(std::span<const EnableRule> rules);
    // A read-only page disables its rows and stores nothing; a locked page disables the
    // controls of its EnabledWhenUnlocked rules. Set before the page is created.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    void SetLocked(bool locked) { locked_ = locked; }
    bool IsReadOnly() const { return readOnly_; }
    bool IsLocked() const { return locked_; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    // The value a row's control holds as last read or shown, or null for no row of that
    // control.
    const PageValue* ValueOf(platform::UINT controlId) const;

    // Fills a run-time list again from its source, keeping the chosen text selected (or
    // shown as an extra entry when the source no longer offers it).
    void RefillList(platform::UINT controlId);

protected:
    // The rows, then ExchangeExtra, then (saving) CheckRules.
    void DoDataExchange(platform::DataExchange* exchange) final;
    // The page's members of its own: taken from the options when the page becomes current,
    // exchanged after the rows, stored once every check passed.
    virtual void TakeExtra() {}
    virtual void ExchangeExtra(platform::DataExchange* /*exchange*/) {}
    virtual void StoreExtra() {}
    // Rules over several rows once each row has passed its checks, with ValueOf giving what
    // the controls hold: a broken rule prepares its control and fails the exchange.
    virtual void CheckRules(platform::DataExchange* /*exchange*/) {}

    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;

private:
    struct Binding {
        OptionRecord* record;
        PageRow row;
        PageValue value;
    };

    void Bind(OptionRecord& record, const PageRow& row);
    // The values from the options, and back into them.
    void TakeValues();
    void StoreValues();
    // Lets the user pick the path of a row with a Browse button.
    void Browse(Binding& binding);
    // Enables the controls as the rules say; a read-only page disables every bound control.
    void ApplyEnableRules();

    std::vector<Binding> bindings_;
    std::vector<EnableRule> rules_;
    bool readOnly_ = false;
    bool locked_ = false;
};
