// Pages made from their descriptors, and the tree of such pages in a dialog.
#include "linkdesk/options/descriptor_page.h"

#include <map>

#include "linkdesk/options/property_tree_dialog.h"
#include "platform/controls/owner_draw.h"
#include "platform/framework/framework_messages.h"
#include "platform/window/window_messages.h"

using namespace platform;

// Builds option pages from descriptor tables and hands the page's virtual calls on to its custom
// controls. The constructor binds the rows, adds the rules, settles the read-only state and then
// makes each control and lets it take its values. Later calls visit the controls in table order;
// input stops at the first control that handles it, and the base page gets the rest. A page keeps
// a reference to its descriptor, which must therefore outlive it.
YDescriptorPage::YDescriptorPage(const PageDescriptor& descriptor, const PageRecords& records)
    : YOptionPage(descriptor.templateId), descriptor_(descriptor) {
    for (const PageRowGroup& group : descriptor.rows) {
        group.bind(*this, records);
    }
    AddEnableRules(descriptor.rules);
    SetReadOnly(descriptor.readOnly != nullptr && descriptor.readOnly(records));
    for (const CustomRow& row : descriptor.customRows) {
        custom_.push_back(row.make(records, row));
        custom_.back()->Take();
    }
}

void YDescriptorPage::TakeExtra() {
    for (const auto& control : custom_) {
        control->Take();
    }
}

void YDescriptorPage::ExchangeExtra(DataExchange* exchange) {
    for (const auto& control : custom_) {
        // After a failure the remaining controls are skipped, so a later one cannot add its own
        // refusal to the first.
        if (!exchange->failed) {
            control->Exchange(exchange);
        }
    }
}

void YDescriptorPage::StoreExtra() {
    for (const auto& control : custom_) {
        control->Store();
    }
}

void YDescriptorPage::CheckRules(DataExchange* exchange) {
    if (descriptor_.checkRules != nullptr) {
        descriptor_.checkRules(*this, exchange);
    }
}

void YDescriptorPage::RefreshPage() {
    for (const auto& control : custom_) {
        control->Refresh(*this);
    }
}

bool YDescriptorPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    for (const auto& control : custom_) {
        if (control->OnCommand(*this, wParam, lParam)) {
            return true;
        }
    }
    return YOptionPage::OnCommand(wParam, lParam);
}

bool YDescriptorPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Drawing has its own handler, and TRUE tells the system that the item was drawn.
    if (message == WM_DRAWITEM) {
        for (const auto& control : custom_) {
            if (control->OnDrawItem(reinterpret_cast<const void*>(lParam))) {
                *result = TRUE;
                return true;
            }
        }
    }
    for (const auto& control : custom_) {
        // Draw items were already offered above and commands have OnCommand, so neither reaches
        // OnMessage.
        if (message != WM_DRAWITEM && message != WM_COMMAND &&
            control->OnMessage(*this, message, wParam, lParam, result)) {
            return true;
        }
    }
    return YOptionPage::OnWndMsg(message, wParam, lParam, result);
}

bool YDescriptorPage::PreTranslateMessage(MSG* message) {
    for (const auto& control : custom_) {
        if (control->PreTranslateMessage(*this, message)) {
            return true;
        }
    }
    return YOptionPage::PreTranslateMessage(message);
}

void PlaceInTree(YPropertyTreeDialog& dialog, PagesMade& made, const PageDescriptor& descriptor,
                 YDescriptorPage* page) {
    made[&descriptor] = page;
    // Parents are matched by descriptor address. One listed after its child is not found yet, and
    // the child lands at the top level.
    const auto parent = made.find(descriptor.parent);
    if (descriptor.parent != nullptr && parent != made.end()) {
        parent->second->AddChildPage(page);
    } else {
        dialog.AddPage(page);
    }
}

void BuildPageTree(YPropertyTreeDialog& dialog, std::span<const PageDescriptor* const> tree,
                   const PageRecords& records,
                   std::vector<std::unique_ptr<YDescriptorPage>>& pages) {
    PagesMade made;
    for (const PageDescriptor* descriptor : tree) {
        pages.push_back(std::make_unique<YDescriptorPage>(*descriptor, records));
        // The dialog gets a plain pointer while `pages` owns the page. Growth of the vector moves
        // the owning pointers, not the pages, so earlier addresses stay valid.
        PlaceInTree(dialog, made, *descriptor, pages.back().get());
    }
}
