// The Logon Actions page: its plain values as rows, the expect/send list edited through the
// pair dialog, the logon script's browse and the protocol's panel.
#include "linkdesk/options/pages/session_logon_page.h"

#include "foundation/paths.h"
#include "foundation_ui/y_dialog.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/options/pages/expect_send_dialog.h"
#include "linkdesk/options/session_connection_pages_resources.h"
#include "platform/controls/button.h"
#include "platform/controls/list_view.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/resource_images.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"

using namespace platform;

namespace {

// Shows a session's logon settings and lets the user change them. The check boxes and the script
// path are plain rows bound to options, while the expect/send pairs live in pairs_: OnInitDialog
// loads them from the session, the button handlers change them, ShowPairs redraws the list from
// them and StoreExtra writes them back. Button states are worked out afresh from the controls
// after commands and selection changes. The protocol's panel is a separate child dialog that
// RefreshPage builds and DestroyPanel takes down, and it must be gone before the page gives up its
// reference to the session.
constexpr PageRowOf<SessionScope> kLogonRows[] = {
    CheckRow(IDC_LOGON_AUTOMATE, opt::UseLoginScript),
    CheckRow(IDC_LOGON_INITIAL_RETURN, opt::SendInitialCarriageReturn)
        .EnabledBy(IDC_LOGON_AUTOMATE),
    CheckRow(IDC_LOGON_USE_SCRIPT, opt::UseScriptFile),
    TextRow(IDC_LOGON_SCRIPT_FILE, opt::ScriptFilename).EnabledBy(IDC_LOGON_USE_SCRIPT),
};
constexpr PageRowGroup kLogonGroups[] = {RowsOf<kLogonRows>()};
// The list and the browse button carry no option of their own, so they follow their check boxes
// through rules instead of rows. The buttons beside the list are not here because they also depend
// on the selection; UpdateButtons sets them.
constexpr EnableRule kLogonRules[] = {
    EnabledWhenChecked(IDC_LOGON_LIST, IDC_LOGON_AUTOMATE),
    EnabledWhenChecked(IDC_LOGON_SCRIPT_BROWSE, IDC_LOGON_USE_SCRIPT),
};

// Label and pattern alternate, separated by bars, and the double bar ends the filter.
const char16_t kScriptFilter[] =
    u"Script Files (*.vbs;*.vbe;*.js;*.pl)|*.vbs;*.vbe;*.js;*.pl|All Files (*.*)|*.*||";
constexpr WPARAM kImageIcon = 1;              // BM_SETIMAGE of an icon
constexpr DWORD kScriptDialogFlags = 0x1014;  // file must exist, help, no read-only box

// One list column, with its width in pixels. The position in kLogonColumns is also the subitem
// number, so the order must match the numbers ShowPairs writes to: 0 expect, 1 send, 2 hide.
struct LogonColumn {
    const char16_t* title;
    int width;
};
constexpr LogonColumn kLogonColumns[] = {{u"Expect", 129}, {u"Send", 138}, {u"Hide", 38}};

void SetItemText(HWND list, int row, int column, const std::u16string& text) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = const_cast<char16_t*>(text.c_str());
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// What the Send column shows: one "*" per character of a hidden text.
std::u16string ShownSendText(const ExpectSendItem& pair) {
    // A hidden text "abc" shows as "***"; its characters are not copied into the list view.
    return pair.hide ? std::u16string(static_cast<std::size_t>(pair.send.GetLength()), u'*')
                     : ToU16String(pair.send);
}

}  // namespace

const PageDescriptor kSessionLogonActionsPage{.templateId = IDD_SESSION_LOGON_ACTIONS,
                                              .rows = kLogonGroups,
                                              .rules = kLogonRules,
                                              .parent = &kSessionConnectSinglePage};

std::unique_ptr<YDescriptorPage> MakeSessionLogonScriptsPage(const PageDescriptor& descriptor,
                                                             const SessionPageArgs& args) {
    return std::make_unique<SessionLogonScriptsPage>(descriptor, args);
}

LogonButtons LogonButtonsEnabled(bool automate, int selectedCount, int selected, int count) {
    if (!automate) {
        return {};
    }
    const bool one = selectedCount == 1;
    // For three rows with the first selected this gives up off and down on (0 < 2); with the last
    // selected, up on and down off (2 < 2 fails). Without a selection `selected` is -1 and both
    // stay off. Several selected rows turn Edit and Delete off, while the moves go by the first of
    // them.
    return {true, one, selected > 0, selected >= 0 && selected < count - 1};
}

ExpectSendList DefaultLogonPairs() {
    ExpectSendList pairs(2);
    // The first letter is left out so that the text is part of both "Login:" and "login:"; the
    // same goes for the password prompt below.
    pairs[0].expect = u"ogin:";
    pairs[1].expect = u"assword:";
    pairs[1].hide = true;
    pairs[1].send.MakeSecure();
    return pairs;
}

SessionLogonScriptsPage::SessionLogonScriptsPage(const PageDescriptor& descriptor,
                                                 const SessionPageArgs& args)
    : YDescriptorPage(descriptor, PageRecords{args.global, args.session}), session_(args.session) {
    // The page keeps a plain pointer to the session, so it takes its own reference here and gives
    // it back in the destructor.
    session_->AddRef();
    upIcon_ = LoadIconW(GetLinkdeskModule(), MAKEINTRESOURCEW(IDI_LOGON_MOVE_UP));
    downIcon_ = LoadIconW(GetLinkdeskModule(), MAKEINTRESOURCEW(IDI_LOGON_MOVE_DOWN));
}

SessionLogonScriptsPage::~SessionLogonScriptsPage() {
    // The panel was created with this session, so it goes before the reference is released. If
    // WM_DESTROY already removed it, this call does nothing.
    DestroyPanel();
    session_->Release();
}

bool SessionLogonScriptsPage::OnInitDialog() {
    YDescriptorPage::OnInitDialog();
    const HWND list = GetDlgItem(IDC_LOGON_LIST);
    // The placeholder only marks where the panel goes. Hidden, it still has the rectangle that
    // RefreshPage reads.
    ShowWindow(GetDlgItem(IDC_LOGON_PANEL_PLACE), SW_HIDE);
    // Keeps the selected row marked while the focus is on a button, so the user sees which row
    // Edit, Delete or a move will act on.
    SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | LVS_SHOWSELALWAYS);
    // The first argument is the mask and the second the value, so only the full-row bit changes
    // and other extended styles stay.
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    for (int index = 0; index < static_cast<int>(std::size(kLogonColumns)); ++index) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.cx = kLogonColumns[index].width;
        column.pszText = const_cast<char16_t*>(kLogonColumns[index].title);
        column.iSubItem = index;
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&column));
    }
    pairs_.clear();
    session_->GetExpectSendScript(pairs_);
    if (pairs_.empty()) {
        // The defaults become the page's real rows, not just a display: a later StoreExtra saves
        // them to the session even if the user left them alone.
        pairs_ = DefaultLogonPairs();
    }
    ShowPairs(0);
    // The list takes the focus only on a page the user sees: a page made behind the current
    // one must not take the keys meant for that one.
    if (IsWindowVisible(GetSafeHwnd()) != FALSE) {
        SetFocus(list);
    }
    // Builds the panel for the current protocol; it needs the page's window and the placeholder,
    // which both exist by now.
    RefreshPage();
    SendMessageW(GetDlgItem(IDC_LOGON_MOVE_UP), BM_SETIMAGE, kImageIcon,
                 reinterpret_cast<LPARAM>(upIcon_));
    SendMessageW(GetDlgItem(IDC_LOGON_MOVE_DOWN), BM_SETIMAGE, kImageIcon,
                 reinterpret_cast<LPARAM>(downIcon_));
    UpdateButtons();
    // False tells the dialog manager not to set the focus itself, which would undo the choice made
    // above.
    return false;
}

bool SessionLogonScriptsPage::OnSetActive() {
    const bool loaded = YDescriptorPage::OnSetActive();
    // The states are read from the check box and the list, so they are worked out after the base
    // class has finished activating the page.
    UpdateButtons();
    return loaded;
}

// Redraws all rows, so callers change pairs_ first and pass the row to select afterwards. Row
// numbers equal indexes in pairs_, which the other methods rely on. An index out of range, such as
// the -1 DeletePair passes for an emptied list, selects nothing.
void SessionLogonScriptsPage::ShowPairs(int selected) {
    const HWND list = GetDlgItem(IDC_LOGON_LIST);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (int row = 0; row < static_cast<int>(pairs_.size()); ++row) {
        const ExpectSendItem& pair = pairs_[static_cast<std::size_t>(row)];
        // Held in a local because the item only points at the text, which must live until the
        // insert message returns.
        const std::u16string expect = ToU16String(pair.expect);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char16_t*>(expect.c_str());
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        SetItemText(list, row, 1, ShownSendText(pair));
        SetItemText(list, row, 2, pair.hide ? u"Yes" : u"No");
    }
    if (selected >= 0 && selected < static_cast<int>(pairs_.size())) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(selected),
                     reinterpret_cast<LPARAM>(&state));
        SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(selected), FALSE);
    }
}

int SessionLogonScriptsPage::SelectedRow() const {
    // Searching from -1 starts before the first row, so the result is the first selected row, or
    // -1 when there is none.
    return static_cast<int>(SendMessageW(GetDlgItem(IDC_LOGON_LIST), LVM_GETNEXTITEM,
                                         static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void SessionLogonScriptsPage::UpdateButtons() {
    const HWND list = GetDlgItem(IDC_LOGON_LIST);
    const LogonButtons buttons = LogonButtonsEnabled(
        SendMessageW(GetDlgItem(IDC_LOGON_AUTOMATE), BM_GETCHECK, 0, 0) == BST_CHECKED,
        static_cast<int>(SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0)), SelectedRow(),
        static_cast<int>(pairs_.size()));
    EnableWindow(GetDlgItem(IDC_LOGON_ADD), buttons.add ? TRUE : FALSE);
    EnableWindow(GetDlgItem(IDC_LOGON_EDIT), buttons.edit ? TRUE : FALSE);
    EnableWindow(GetDlgItem(IDC_LOGON_DELETE), buttons.edit ? TRUE : FALSE);
    EnableWindow(GetDlgItem(IDC_LOGON_MOVE_UP), buttons.up ? TRUE : FALSE);
    EnableWindow(GetDlgItem(IDC_LOGON_MOVE_DOWN), buttons.down ? TRUE : FALSE);
}

void SessionLogonScriptsPage::AddPair() {
    ExpectSendItem pair;
    ExpectSendPropertiesDialog dialog(pair, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    // The dialog worked on the local pair, so a cancelled dialog leaves pairs_ as it was.
    pairs_.push_back(pair);
    ShowPairs(static_cast<int>(pairs_.size()) - 1);
    UpdateButtons();
}

void SessionLogonScriptsPage::EditPair() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    // The dialog works on the element in pairs_ itself, so the vector must not grow or shrink
    // while it is open. After OK only the redraw is left to do.
    ExpectSendPropertiesDialog dialog(pairs_[static_cast<std::size_t>(row)], this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    ShowPairs(row);
    SetFocus(GetDlgItem(IDC_LOGON_EDIT));
    UpdateButtons();
}

void SessionLogonScriptsPage::DeletePair() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    pairs_.erase(pairs_.begin() + row);
    const int count = static_cast<int>(pairs_.size());
    // Selects the row that moved into the gap, or the new last one. Of three rows, deleting row 0
    // selects row 0 again and deleting row 2 selects row 1; deleting the only row passes -1.
    ShowPairs(row < count ? row : count - 1);
    UpdateButtons();
    // With no rows left Delete has just been disabled, so the focus moves to Add, which needs no
    // selection.
    SetFocus(GetDlgItem(count == 0 ? IDC_LOGON_ADD : IDC_LOGON_LIST));
}

void SessionLogonScriptsPage::MovePair(int step) {
    const int row = SelectedRow();
    const int target = row + step;
    // The test of `row` is needed beside that of `target`: with nothing selected row is -1, and a
    // step of 1 would give target 0, which looks valid.
    if (row < 0 || target < 0 || target >= static_cast<int>(pairs_.size())) {
        return;
    }
    std::swap(pairs_[static_cast<std::size_t>(row)], pairs_[static_cast<std::size_t>(target)]);
    ShowPairs(target);
    UpdateButtons();
}

void SessionLogonScriptsPage::BrowseScript() {
    const HWND edit = GetDlgItem(IDC_LOGON_SCRIPT_FILE);
    const YUnicodeString typed(WindowText(edit).c_str());
    // The dialog starts from the expanded path, while the edit box keeps the text as typed.
    std::u16string initial = ToU16String(session_->ExpandPath(typed));
    if (initial.empty()) {
        const YUnicodeString folder = GetModuleDirectory();
        // With no script named, the dialog proposes login.vbs in the module's folder, or the bare
        // name if that folder is unknown.
        initial = folder.IsEmpty() ? u"login.vbs" : ToU16String(folder) + u"/login.vbs";
    }
    FileDialog dialog(true, {}, initial, kScriptDialogFlags, kScriptFilter, this);
    dialog.title = u"Select Script File";
    // Choosing the path that was proposed changes nothing, so a typed path with substitutions is
    // not replaced by its expanded form.
    if (dialog.DoModal() == IDOK && dialog.GetPathName() != initial) {
        SetWindowTextW(edit, dialog.GetPathName().c_str());
    }
}

void SessionLogonScriptsPage::RefreshPage() {
    // The old panel goes first, so each early return below leaves the page without a panel rather
    // than with one of the former protocol.
    DestroyPanel();
    if (GetSafeHwnd() == nullptr || !session_->HasValidTerminalConfig()) {
        return;
    }
    ConnectConfig* connect = session_->GetTermConnectConfig();
    panel_ = connect != nullptr ? connect->CreateShellCommandDialog(this, session_) : nullptr;
    if (panel_ == nullptr || panel_->GetSafeHwnd() == nullptr) {
        // A panel object whose window could not be made is of no use, so it is deleted here;
        // DestroyPanel copes with a missing window and with null.
        DestroyPanel();
        return;
    }
    RECT place{};
    GetWindowRect(GetDlgItem(IDC_LOGON_PANEL_PLACE), &place);
    POINT topLeft{place.left, place.top};
    // The placeholder's rectangle is in screen coordinates, but a child window is placed in its
    // parent's client coordinates. Only the corner needs converting, as width and height are the
    // same in both.
    ScreenToClient(GetSafeHwnd(), &topLeft);
    // Placing the panel behind the browse button in the window order also puts it after that
    // button in the tab order.
    SetWindowPos(panel_->GetSafeHwnd(), GetDlgItem(IDC_LOGON_SCRIPT_BROWSE), topLeft.x, topLeft.y,
                 place.right - place.left, place.bottom - place.top, SWP_SHOWWINDOW);
    EnableWindow(panel_->GetSafeHwnd(), TRUE);
}

void SessionLogonScriptsPage::DestroyPanel() {
    if (panel_ == nullptr) {
        return;
    }
    YPluginDialog* panel = panel_;
    // Cleared before the window is destroyed, so that a call arriving during the destruction finds
    // no panel and cannot delete it twice.
    panel_ = nullptr;
    if (panel->GetSafeHwnd() != nullptr) {
        panel->DestroyWindow();
    }
    delete panel;
}

void SessionLogonScriptsPage::ExchangeExtra(DataExchange* exchange) {
    // The protocol's panel saves with the page and may keep the user here.
    if (exchange->saveAndValidate && panel_ != nullptr && !panel_->UpdateData(true)) {
        exchange->failed = true;
    }
}

void SessionLogonScriptsPage::StoreExtra() {
    // pairs_ is filled only in OnInitDialog. Without a window it may still be empty, and storing
    // it would wipe the session's list.
    if (GetSafeHwnd() != nullptr) {
        session_->SetExpectSendScript(pairs_);
    }
}

bool SessionLogonScriptsPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A button acts only while it is enabled, however its click came.
    if (HIWORD(wParam) == BN_CLICKED && IsWindowEnabled(GetDlgItem(LOWORD(wParam))) != FALSE) {
        switch (LOWORD(wParam)) {
            case IDC_LOGON_ADD:
                AddPair();
                break;
            case IDC_LOGON_EDIT:
                EditPair();
                break;
            case IDC_LOGON_DELETE:
                DeletePair();
                break;
            case IDC_LOGON_MOVE_UP:
                MovePair(-1);
                break;
            case IDC_LOGON_MOVE_DOWN:
                MovePair(1);
                break;
            case IDC_LOGON_SCRIPT_BROWSE:
                BrowseScript();
                break;
            default:
                break;
        }
    }
    // The base class gets the command even when a button was handled above. The buttons are
    // refreshed after it, since a click on the automate box changes which of them may be used.
    const bool handled = YDescriptorPage::OnCommand(wParam, lParam);
    UpdateButtons();
    return handled;
}

bool SessionLogonScriptsPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == IDC_LOGON_LIST) {
        if (header->code == LVN_ITEMCHANGED) {
            // Selection changes made by ShowPairs arrive here too, not only those made by the
            // user.
            UpdateButtons();
        } else if (header->code == NM_DBLCLK && SelectedRow() >= 0 &&
                   IsWindowEnabled(GetDlgItem(IDC_LOGON_EDIT))) {
            EditPair();
        }
    }
    return YDescriptorPage::OnNotify(wParam, lParam, result);
}

bool SessionLogonScriptsPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT* result) {
    if (message == WM_DESTROY) {
        // Done before the base class sees the message, while the page's window still exists, so
        // that the panel's window and object are removed together.
        DestroyPanel();
    }
    return YDescriptorPage::OnWndMsg(message, wParam, lParam, result);
}
