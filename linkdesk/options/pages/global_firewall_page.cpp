// The firewall list of the Global Options dialog as one custom row over its list view and its
// three buttons, with the store as its only record.
#include "linkdesk/options/pages/global_firewall_page.h"

#include <string>

#include "linkdesk/config/firewall_config.h"
#include "linkdesk/config/firewall_config_store.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/global_printing_transfer_pages.h"
#include "linkdesk/options/control_helpers.h"
#include "linkdesk/options/descriptor_page.h"
#include "linkdesk/options/firewall_dialogs.h"
#include "platform/controls/button.h"
#include "platform/controls/list_view.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "profile/profile_store.h"

using namespace platform;

namespace {

// SessionsWarning's text goes in front of this, so the box shows either the warning and the
// question together or, when no session names the firewall, the question alone.
constexpr char16_t kDeleteQuestion[] = u"Do you want to delete the specified firewall?";
// Asked only behind a warning; a rename that touches no session is saved without a question.
constexpr char16_t kRenameQuestion[] = u"Do you want to rename the firewall?";

struct FirewallColumn {
    const char16_t* title;
    int width;
};
// The order is shared with InsertRow: column 0 is the item's own text and columns 1 to 3 take
// cells[0] to cells[2], so a column added here also needs a cell and a higher loop bound there.
constexpr FirewallColumn kFirewallColumns[] = {
    {u"Name", 65}, {u"Type", 135}, {u"Hostname", 89}, {u"Port", 40}};

std::u16string Quoted(const YUnicodeString& name) {
    return u"\"" + ToU16String(name) + u"\"";
}

// The list of firewalls: one row per definition, each row's definition held here (in row
// order) for as long as the row exists.
class FirewallListControl : public PageCustomControl {
public:
    void Take() override {}
    void Store() override {}

    // Only the loading direction does anything. There is nothing to collect when saving, because
    // Add, Edit and Delete have already written their changes to the store.
    void Exchange(DataExchange* exchange) override {
        if (exchange->saveAndValidate) {
            return;
        }
        Dialog* page = exchange->dialog;
        const HWND list = page->GetDlgItem(IDC_FIREWALLS_LIST);
        // The window handle tells whether this list has been filled. Another load with the same
        // window keeps the rows; filling again would insert the columns a second time. Both
        // members are set before Fill, since selecting a row there can bring a notification that
        // uses them.
        if (list != list_) {
            list_ = list;
            page_ = page;
            Fill();
        }
        ApplySelectionEnabling();
    }

    bool OnCommand(YOptionPage&, WPARAM wParam, LPARAM) override {
        if (HIWORD(wParam) != BN_CLICKED) {
            return false;
        }
        switch (LOWORD(wParam)) {
            case IDC_FIREWALLS_ADD:
                Add();
                return true;
            case IDC_FIREWALLS_EDIT:
                Edit();
                return true;
            case IDC_FIREWALLS_DELETE:
                Delete();
                return true;
            default:
                return false;
        }
    }

    // Handles only what the list itself sends; the buttons come through OnCommand.
    bool OnMessage(YOptionPage&, UINT message, WPARAM, LPARAM lParam, LRESULT* result) override {
        const NMHDR* header = NotificationFrom(message, lParam, IDC_FIREWALLS_LIST);
        if (header == nullptr) {
            return false;
        }
        *result = 0;
        // Selection changes made by mouse, keyboard or SelectRow arrive here alike, so the buttons
        // follow the selection whatever moved it.
        if (header->code == LVN_ITEMCHANGED) {
            ApplySelectionEnabling();
        } else if (header->code == NM_DBLCLK) {
            // A double click beside the rows can arrive with nothing selected; Edit then returns
            // at once.
            Edit();
        } else if (header->code == LVN_KEYDOWN &&
                   reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey == VK_DELETE) {
            Delete();
        } else {
            return false;
        }
        return true;
    }

private:
    void Fill() {
        // The first argument is the mask of styles to change, so the list's other extended styles
        // stay as they are.
        SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                     LVS_EX_FULLROWSELECT);
        for (int index = 0; index < static_cast<int>(std::size(kFirewallColumns)); ++index) {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            column.cx = kFirewallColumns[index].width;
            column.pszText = const_cast<char16_t*>(kFirewallColumns[index].title);
            column.iSubItem = index;
            SendMessageW(list_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(&column));
        }
        // The definitions of an earlier window's rows must go, or the row numbers of the new,
        // empty list would not match them.
        rows_.clear();
        YProfileStore store;
        if (!store.GetRootKey().SubKeyExists(kFirewallsKey)) {
            return;
        }
        YProfileKey firewalls(store.GetRootKey(), kFirewallsKey);
        YProfileKeyIterator names(firewalls, false);
        YUnicodeString name;
        SessionDatabase database;
        while (names.Next(name)) {
            // A name that yields no definition is passed over, which is why the position is the
            // number of rows so far and not a count of names: with A, B and C, where B yields
            // none, A is row 0 and C is row 1.
            if (FirewallConfig* firewall = database.GetFirewall(name)) {
                InsertRow(static_cast<int>(rows_.size()),
                          YUnknownPointer<FirewallConfig>(firewall, true));
            }
        }
        if (!rows_.empty()) {
            SelectRow(0);
            SetFocus(list_);
        }
    }

    // Adds the item to the control and its definition to rows_ at the same index.
    void InsertRow(int position, YUnknownPointer<FirewallConfig> firewall) {
        const std::u16string name = ToU16String(firewall->GetFirewallName());
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = position;
        item.pszText = const_cast<char16_t*>(name.c_str());
        // The row the control answers with is used from here on instead of the requested position,
        // because a list view with a sorting style chooses the place itself.
        const auto row = static_cast<int>(
            SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        // The number consists of ASCII characters only, so copying it char by char into UTF-16 is
        // exact.
        const std::string port = std::to_string(firewall->GetFirewallPort());
        // The array owns the texts that the loop below passes as bare pointers, so it has to
        // outlive the messages.
        const std::u16string cells[] = {
            ToU16String(firewall->GetFirewallTypeDisplayName()),
            ToUtf16(static_cast<const char*>(firewall->GetFirewallHostname()), CP_ACP),
            std::u16string(port.begin(), port.end()),
        };
        for (int column = 1; column <= 3; ++column) {
            LVITEMW cell{};
            cell.iSubItem = column;
            cell.pszText = const_cast<char16_t*>(cells[column - 1].c_str());
            SendMessageW(list_, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&cell));
        }
        // The move comes last because the cells above are read through this pointer.
        rows_.insert(rows_.begin() + row, std::move(firewall));
    }

    // Removes the item and its definition together. A notification sent during the first step
    // finds rows_ one longer than the list, which does no harm as long as the handler for it reads
    // only the control's selection.
    void DeleteRow(int row) {
        SendMessageW(list_, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
        rows_.erase(rows_.begin() + row);
    }

    // Callers take a negative number as "nothing selected" and must test for it before indexing
    // rows_.
    int SelectedRow() const { return ListViewSelectedItem(list_); }

    void SelectRow(int row) { ListViewSelectItem(list_, row); }

    void ApplySelectionEnabling() {
        const BOOL selected = SelectedRow() >= 0 ? TRUE : FALSE;
        EnableWindow(page_->GetDlgItem(IDC_FIREWALLS_ADD), TRUE);
        EnableWindow(page_->GetDlgItem(IDC_FIREWALLS_EDIT), selected);
        EnableWindow(page_->GetDlgItem(IDC_FIREWALLS_DELETE), selected);
    }

    // The new definition becomes a row only after the store has accepted it; a cancelled dialog or
    // a failed save leaves the list as it was.
    void Add() {
        YUnknownPointer<FirewallConfig> firewall(
            new FirewallConfig(YUnicodeString(u"New"), nullptr), true);
        FirewallPropertiesDialog dialog(firewall.Get(), true);
        if (dialog.DoModal() != IDOK) {
            return;
        }
        YReportMessageParams report;
        SessionDatabase database;
        if (!database.SaveFirewall(firewall.Get(), true, &report)) {
            TellSaveFailed(firewall->GetFirewallName(), report);
            return;
        }
        // The new row goes to the end, whereas Fill follows the store's order, so it may stand
        // elsewhere when the page is next opened.
        const int row = static_cast<int>(rows_.size());
        InsertRow(row, firewall);
        SelectRow(row);
    }

    // The dialog edits a copy; only a copy that reached the store takes the row's place.
    void Edit() {
        const int row = SelectedRow();
        if (row < 0) {
            return;
        }
        // Kept apart from the edited copy, because the store knows the definition by this name
        // until the save, whatever the dialog makes of the other.
        const YUnicodeString original = rows_[static_cast<std::size_t>(row)]->GetFirewallName();
        YUnknownPointer<FirewallConfig> edited(
            new FirewallConfig(*rows_[static_cast<std::size_t>(row)].Get()), true);
        FirewallPropertiesDialog dialog(edited.Get(), false);
        if (dialog.DoModal() != IDOK) {
            return;
        }
        const YUnicodeString& renamed = edited->GetFirewallName();
        // Case is ignored here: "proxy" to "Proxy" asks nothing, while "proxy" to "proxy2" looks
        // for sessions that name "proxy".
        if (renamed.CompareNoCase(original) != 0) {
            const std::u16string warning =
                SessionsWarning(original, u"renamed to " + Quoted(renamed));
            if (!warning.empty() && AfxMessageBox(warning + kRenameQuestion, MB_YESNO) != IDYES) {
                return;
            }
        }
        YReportMessageParams report;
        // Set when the save itself succeeded but the definition under the old name is still in the
        // store. The row is replaced all the same, and the user is told about the leftover.
        bool originalKept = false;
        if (!SaveEditedFirewall(*edited.Get(), original, &report, &originalKept)) {
            TellSaveFailed(edited->GetFirewallName(), report);
            return;
        }
        if (originalKept) {
            AfxMessageBox(u"The firewall " + Quoted(edited->GetFirewallName()) +
                              u" was saved, but its previous definition " + Quoted(original) +
                              u" could not be removed.",
                          MB_OK | MB_ICONEXCLAMATION);
        }
        // The row is rebuilt in place: with A, B, C and row 1 edited, the list becomes A, C and
        // then A, the new B, C.
        DeleteRow(row);
        InsertRow(row, edited);
        // Selecting comes before the focus, since the Edit button may be disabled while no row is
        // selected, and a disabled window cannot take the focus.
        SelectRow(row);
        SetFocus(page_->GetDlgItem(IDC_FIREWALLS_EDIT));
    }

    void Delete() {
        const int row = SelectedRow();
        if (row < 0) {
            return;
        }
        const YUnicodeString name = rows_[static_cast<std::size_t>(row)]->GetFirewallName();
        // Unlike a rename, a deletion is confirmed even when no session names the firewall.
        if (AfxMessageBox(DeleteQuestion(name), MB_YESNO) != IDYES) {
            return;
        }
        SessionDatabase database;
        // The store goes first, so a deletion that fails there leaves the row standing.
        if (!database.DeleteFirewall(name)) {
            AfxMessageBox(u"The firewall " + Quoted(name) + u" could not be deleted.",
                          MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        DeleteRow(row);
        if (rows_.empty()) {
            SetFocus(page_->GetDlgItem(IDC_FIREWALLS_ADD));
        } else {
            // The next row moves up into the freed place and is selected. Of three rows, deleting
            // row 1 selects the new row 1; deleting row 2 leaves two rows, so row 1 is selected.
            SelectRow(row < static_cast<int>(rows_.size()) ? row : row - 1);
            SetFocus(list_);
        }
        // Called directly because removing a row need not send LVN_ITEMCHANGED. The focus has
        // moved by now, so the Delete button is not disabled while holding it.
        ApplySelectionEnabling();
    }

    static std::u16string DeleteQuestion(const YUnicodeString& name) {
        return SessionsWarning(name, u"deleted") + kDeleteQuestion;
    }

    // The sessions that name the firewall, which cannot connect once it is gone under that
    // name (they never fall back to a direct connection); empty when none does.
    static std::u16string SessionsWarning(const YUnicodeString& name, const std::u16string& gone) {
        // The stored sessions are searched anew for each warning, so it reflects the store at that
        // moment.
        const std::vector<YUnicodeString> sessions = SessionsUsingFirewall(name);
        if (sessions.empty()) {
            return {};
        }
        // The text in "gone" completes the sentence, as in "once it is deleted" or "once it is
        // renamed to" with the new name in quotes.
        std::u16string text = u"These sessions use the firewall " + Quoted(name) +
                              u" and will fail to connect once it is " + gone + u":\r\n\r\n";
        for (const YUnicodeString& session : sessions) {
            text += u"\t" + ToU16String(session) + u"\r\n";
        }
        return text + u"\r\n";
    }

    static void TellSaveFailed(const YUnicodeString& name, const YReportMessageParams& report) {
        std::u16string text = u"The firewall " + Quoted(name) + u" could not be saved.";
        // The report may carry no text; the message then ends after its first sentence.
        const std::u16string why = ToU16String(report.GetText());
        if (!why.empty()) {
            text += u"\r\n\r\n" + why;
        }
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }

    Dialog* page_ = nullptr;
    HWND list_ = nullptr;
    // Entry i belongs to list item i. InsertRow and DeleteRow keep this true, so other code should
    // change the list through them alone.
    std::vector<YUnknownPointer<FirewallConfig>> rows_;
};

std::unique_ptr<PageCustomControl> MakeFirewallList(const PageRecords&, const CustomRow&) {
    return std::make_unique<FirewallListControl>();
}

// The list shows no option; its row names the global options' first row for the record.
constexpr CustomRow kFirewallCustomRows[] = {
    {IDC_FIREWALLS_LIST, 0, &MakeFirewallList},
};

// Carries the name sought and the paths found through the enumeration's untyped context pointer.
struct SessionsNaming {
    YUnicodeString firewall;
    std::vector<YUnicodeString> paths;
};

// Called for one stored session at a time. A session without a "Firewall Name" value is not
// collected.
void CollectSessionNaming(YProfileKey& key, const YUnicodeString& path, const YUnicodeString&,
                          void* context) {
    auto* collected = static_cast<SessionsNaming*>(context);
    YUnicodeString firewall;
    if (key.GetString(u"Firewall Name", firewall) &&
        firewall.CompareNoCase(collected->firewall) == 0) {
        collected->paths.push_back(path);
    }
}

}  // namespace

std::vector<YUnicodeString> SessionsUsingFirewall(const YUnicodeString& name) {
    SessionsNaming collected{name, {}};
    SessionDatabase::EnumAllSessions(&CollectSessionNaming, &collected);
    return collected.paths;
}

constexpr PageDescriptor kGlobalFirewallPage{.templateId = IDD_GLOBAL_FIREWALLS,
                                             .customRows = kFirewallCustomRows};
