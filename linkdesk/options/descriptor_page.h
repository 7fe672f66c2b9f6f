// YDescriptorPage: an option page made from its descriptor (page_descriptor.h): its rows
// bound to the dialog's records, its enable rules, its custom rows and its rule over several
// rows. BuildPageTree makes the pages of a tree table and puts them into a dialog.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

#include "linkdesk/config/firewall_config.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/terminal_config.h"
#include "linkdesk/options/option_page.h"
#include "linkdesk/options/page_descriptor.h"

class YPropertyTreeDialog;

class YDescriptorPage : public YOptionPage {
public:
    YDescriptorPage(const PageDescriptor& descriptor, const PageRecords& records);

    const PageDescriptor& GetDescriptor() const { return descriptor_; }
    // Refreshes the custom controls.
    void RefreshPage() override;

protected:
    void TakeExtra() override;
    void ExchangeExtra(platform::DataExchange* exchange) override;
    void StoreExtra() override;
    void CheckRules(platform::DataExchange* exchange) override;
    bool OnCommand(platform::WPARAM wParam, platform::LPARAM lParam) override;
    bool OnWndMsg(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam,
                  platform::LRESULT* result) override;
    bool PreTranslateMessage(platform::MSG* message) override;

private:
    const PageDescriptor& descriptor_;
    std::vector<std::unique_ptr<PageCustomControl>> custom_;
};

// The pages of a dialog's tree made so far, by their descriptors.
using PagesMade = std::map<const PageDescriptor*, YDescriptorPage*>;

// Adds the page made for `descriptor` to the dialog: under the page made for its parent
// (which comes earlier), else at the top level; and notes it in `made`.
void PlaceInTree(YPropertyTreeDialog& dialog, PagesMade& made, const PageDescriptor& descriptor,
                 YDescriptorPage* page);

// Makes a page for each descriptor of the tree table, in order, and adds it to the dialog:
// a page whose descriptor has a parent goes under the page made for that parent (which
// comes earlier in the table), another at the top level. The pages are kept in `pages`.
void BuildPageTree(YPropertyTreeDialog& dialog, std::span<const PageDescriptor* const> tree,
                   const PageRecords& records,
                   std::vector<std::unique_ptr<YDescriptorPage>>& pages);

namespace page_descriptor_detail {

template <class Scope>
struct RecordOf;
template <>
struct RecordOf<GlobalScope> {
    static GlobalConfig* Of(const PageRecords& records) { return records.global; }
};
template <>
struct RecordOf<SessionScope> {
    static SessionConfig* Of(const PageRecords& records) { return records.session; }
};
template <>
struct RecordOf<TerminalScope> {
    static TerminalConfig* Of(const PageRecords& records) {
        return records.terminal != nullptr || records.session == nullptr
                   ? records.terminal
                   : &records.session->GetTerminalConfig();
    }
};
template <>
struct RecordOf<FirewallScope> {
    static FirewallConfig* Of(const PageRecords& records) { return records.firewall; }
};

}  // namespace page_descriptor_detail

// The group of a constant array of rows of one scope: RowsOf<kRows>(). A page made without
// the scope's record leaves the rows out.
template <const auto& Rows>
constexpr PageRowGroup RowsOf() {
    using Row = std::remove_cvref_t<decltype(Rows[0])>;
    using Scope = typename Row::Scope;
    return PageRowGroup{[](YOptionPage& page, const PageRecords& records) {
        if (auto* record = page_descriptor_detail::RecordOf<Scope>::Of(records)) {
            page.BindRows<Scope>(*record, Rows);
        }
    }};
}
