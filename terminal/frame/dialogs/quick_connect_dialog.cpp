// The Quick Connect dialog: its template session, the protocol list and the plug-in's page,
// and the session saved under the host's name.
#include "terminal/frame/dialogs/quick_connect_dialog.h"

#include "foundation/locks.h"
#include "foundation/paths.h"
#include "foundation/report.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_database.h"
#include "platform/controls/button.h"
#include "platform/controls/combo_box.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/dialogs/check_boxes.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Runs a one-off connection from a cloned session configuration up to the point where the caller
// can use it. The constructor clones a process-wide template into config_, and the page of the
// chosen protocol is built on that copy. rows_ translates list positions into protocol table rows
// and current_ is the row whose page is shown, so list, page and session have to change together.
// OnOK only checks the input, notes the tab option and closes; DoModal then renews the template
// and stores the session, once the modal loop has ended.
YUnknownPointer<SessionConfig>& QuickConnectTemplate() {
    static YUnknownPointer<SessionConfig> kept;
    return kept;
}

// The cast gets back from the interface that Clone returns to the concrete type, and gives null
// for a clone of another kind. Callers pass the result straight to Attach.
SessionConfig* CloneOf(const ISessionConfig& config) {
    return dynamic_cast<SessionConfig*>(config.Clone());
}

// The first control of the page that takes the focus from the keyboard.
HWND FirstTabStop(HWND page) {
    // GetWindow walks the children in z-order, which is also the dialog's tab order, so the first
    // match is the field that Tab would reach first.
    for (HWND child = GetWindow(page, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        // The style bit is tested instead of IsWindowVisible, which also looks at the parents and
        // would report false while the dialog itself is still hidden, as it can be during
        // OnInitDialog.
        if ((style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && IsWindowEnabled(child)) {
            return child;
        }
    }
    return nullptr;
}

// The text of a report of the session database, whose messages are the library's.
YUnicodeString DatabaseReportText(const YReportMessageParams& report) {
    // The report is rebuilt with the same code and inserts but bound to the linkdesk module, so
    // that the text is looked up among that module's messages.
    YReportMessageParams text(report.GetCode(), GetLinkdeskModule());
    for (int i = 0; i < report.GetInsertCount(); ++i) {
        text.AddInsert(report.GetInserts()[i]);
    }
    return YUnicodeString(text.GetText());
}

}  // namespace

void ReleaseQuickConnectSession() {
    // An open dialog is not affected, since it works on its own clone. A dialog constructed after
    // this call builds the template again from "Default".
    QuickConnectTemplate() = nullptr;
}

// Makes the template on first use and clones it for this dialog. When there is no "Default"
// session to copy, both stay null and the dialog has no configuration; the handlers that use
// config_ test for that first.
QuickConnectDialog::QuickConnectDialog(const YUnicodeString& folder, Wnd* parent)
    : YDialog(kTemplateId, parent), folder_(folder) {
    RegisterTerminalFrameResources();
    YUnknownPointer<SessionConfig>& kept = QuickConnectTemplate();
    if (kept.Get() == nullptr) {
        SessionDatabase database;
        const YUnknownPointer<ISessionConfig> defaults(database.Lookup(u"Default"), true);
        if (defaults.Get() != nullptr) {
            kept.Attach(CloneOf(*defaults.Get()));
        }
        const ConnectProtocolTable& table = GetConnectProtocolTable();
        // This runs only when the template has just been made. A later template comes from a
        // confirmed dialog, where OnOK has already set the protocol from a table row.
        if (kept.Get() != nullptr && kept->GetTerminalProtocol() == u"None" &&
            table.GetSize() > 0) {
            kept->SetTerminalProtocol(table[0].protocolName);
        }
    }
    if (kept.Get() != nullptr) {
        // The dialog edits a clone, so Cancel leaves the template as it was.
        config_.Attach(CloneOf(*kept.Get()));
    }
}

QuickConnectDialog::~QuickConnectDialog() = default;

// Loads the options into the boxes, fills the protocol list and shows the page of the session's
// protocol. The list has to be filled before ShowPage, which needs a table row taken from rows_.
bool QuickConnectDialog::OnInitDialog() {
    YDialog::OnInitDialog();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    bool inTabForced = false;
    {
        // One lock covers the reads and the write, so the boxes show a consistent set of options.
        // It ends with the block, before the session and the page are set up.
        YLock lock(&GlobalConfigLock());
        save_ = global->Get(opt::global::SaveNewConnectEntries) != 0 ? 1 : 0;
        // With both options on, the tab option is written at once, before it is read for the box
        // below. The box therefore shows as checked, and Cancel does not undo the write.
        if (global->Get(opt::global::SingleInstance) != 0 &&
            global->Get(opt::global::LaunchNewWindowsInASeparateProcess)) {
            global->Set(opt::global::OpenSessionsInTab, true);
            inTabForced = true;
        }
        SetBoxChecked(GetDlgItem(IDC_QUICK_IN_TAB), global->Get(opt::global::OpenSessionsInTab));
        SetBoxChecked(GetDlgItem(IDC_QUICK_SHOW_ON_STARTUP),
                      global->Get(opt::global::ShowQuickConnectDialog));
    }
    EnableWindow(GetDlgItem(IDC_QUICK_IN_TAB), inTabForced ? FALSE : TRUE);
    SetBoxChecked(GetDlgItem(IDC_QUICK_SAVE), save_ != 0);
    if (config_.Get() == nullptr) {
        return true;
    }
    // Despite its name this call sets a flag: 0 when the session is to be saved, 1 when it is not.
    // OnSave and OnProtocolChange repeat it to keep the flag in step with save_.
    config_->IsDefaultSession(save_ != 0 ? 0 : 1);

    // The terminal program's protocols, the session's one selected.
    const HWND list = GetDlgItem(IDC_QUICK_PROTOCOL);
    const ConnectProtocolTable& table = GetConnectProtocolTable();
    const YUnicodeString protocol = config_->GetTerminalProtocol();
    int selected = -1;
    for (int row = 0; row < table.GetSize(); ++row) {
        // Other products' protocols and the placeholder "None" are left out, so list positions and
        // table rows can differ.
        if (table[row].productId != kProductOndrel || table[row].protocolName == u"None") {
            continue;
        }
        // The comparison ignores case and the first match wins. rows_.size() is taken before the
        // push, so it is the position that this entry is about to get.
        if (selected < 0 && table[row].protocolName.CompareNoCase(protocol) == 0) {
            selected = static_cast<int>(rows_.size());
        }
        // rows_ grows in step with the list, and entry i of one must stay entry i of the other. If
        // table rows 0, 2 and 5 qualify, rows_ is {0, 2, 5} and list position 1 means table row 2.
        // A list that sorts its strings would break this.
        rows_.push_back(row);
        SendMessageW(
            list, CB_ADDSTRING, 0,
            reinterpret_cast<LPARAM>(static_cast<const char16_t*>(table[row].protocolName)));
    }
    // Without a protocol there is no page and current_ stays -1, which makes UpdateConnectButton
    // disable Connect and OnOK do nothing.
    if (rows_.empty()) {
        UpdateConnectButton();
        return true;
    }
    // The session's protocol is not in the list, so the first listed one takes its place and the
    // session is told before its page is built.
    if (selected < 0) {
        selected = 0;
        config_->SetRelevantProtocol(table[rows_[0]].protocolName);
    }
    // CB_SETCURSEL sends no CBN_SELCHANGE, so OnProtocolChange does not run and the page has to be
    // shown explicitly.
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ShowPage(rows_[static_cast<std::size_t>(selected)]);
    UpdateConnectButton();
    // The focus passes the protocol list and rests on the page's first field.
    const HWND first = page_ != nullptr ? FirstTabStop(page_) : nullptr;
    GotoDlgCtrl(first != nullptr ? first : list);
    // False tells the dialog manager that the focus is already set; true would move it to the
    // default control.
    return false;
}

// Builds the new page before the old one is destroyed and records it in page_ and current_. The
// old page goes even when the new protocol has none, so no page of another protocol stays behind.
void QuickConnectDialog::ShowPage(int row) {
    const HWND previous = page_;
    // A protocol may offer no page of its own: the dialog then shows none.
    const auto makePage = GetConnectProtocolTable()[row].createQuickConnectPane;
    page_ = makePage != nullptr ? makePage(GetSafeHwnd(), 0, config_.Get()) : nullptr;
    current_ = row;
    if (page_ != nullptr) {
        if (auto* page = dynamic_cast<YDialog*>(Wnd::FromHandle(page_))) {
            page->SetOwnerDialog(this);
        }
        RECT place{};
        // The placeholder's rectangle comes in screen coordinates, but a child window is placed in
        // client coordinates. With the client area's origin at (280, 200), a placeholder from
        // (300, 250) to (700, 450) becomes (20, 50) to (420, 250), a page of 400 by 200.
        GetWindowRect(GetDlgItem(IDC_QUICK_PAGE), &place);
        POINT corners[2] = {{place.left, place.top}, {place.right, place.bottom}};
        ScreenToClient(GetSafeHwnd(), &corners[0]);
        ScreenToClient(GetSafeHwnd(), &corners[1]);
        // Inserting the page behind the protocol list in z-order also places it right after the
        // list in tab order.
        SetWindowPos(page_, GetDlgItem(IDC_QUICK_PROTOCOL), corners[0].x, corners[0].y,
                     corners[1].x - corners[0].x, corners[1].y - corners[0].y, SWP_NOACTIVATE);
        ShowWindow(page_, SW_SHOW);
    }
    if (previous != nullptr) {
        ShowWindow(previous, SW_HIDE);
        ::platform::DestroyWindow(previous);
    }
}

// Has the page take over what is in its fields. A protocol without a page has nothing to check and
// counts as success, so it does not block OnOK.
bool QuickConnectDialog::ReadPage() {
    auto* page = page_ != nullptr ? dynamic_cast<Dialog*>(Wnd::FromHandle(page_)) : nullptr;
    return page == nullptr || page->UpdateData(true);
}

void QuickConnectDialog::OnProtocolChange() {
    if (config_.Get() == nullptr) {
        return;
    }
    const HWND list = GetDlgItem(IDC_QUICK_PROTOCOL);
    const LRESULT index = SendMessageW(list, CB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= rows_.size()) {
        // Back to the protocol in use.
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            // The table row has to be searched for, because current_ is a table row while the list
            // expects a position.
            if (rows_[i] == current_) {
                SendMessageW(list, CB_SETCURSEL, i, 0);
            }
        }
        return;
    }
    const int row = rows_[static_cast<std::size_t>(index)];
    // Choosing the same protocol again must not rebuild the page, which would replace the fields
    // being edited.
    if (row == current_) {
        return;
    }
    config_->IsDefaultSession(save_ != 0 ? 0 : 1);
    // The old page is read while it still exists and before the protocol changes; ShowPage then
    // builds the new page on the updated session and destroys the old one.
    ReadPage();
    config_->SetTerminalProtocol(GetConnectProtocolTable()[row].protocolName);
    ShowPage(row);
    UpdateConnectButton();
}

void QuickConnectDialog::OnHostnameChanged() {
    UpdateConnectButton();
}

void QuickConnectDialog::UpdateConnectButton() {
    bool enabled = false;
    // current_ is -1 until the first ShowPage, and must not be used as a table index before that.
    if (config_.Get() != nullptr && current_ >= 0) {
        const YUnicodeString& protocol = GetConnectProtocolTable()[current_].protocolName;
        const ConnectConfig* connect = config_->GetTermConnectConfig();
        enabled = protocol.CompareNoCase(u"TAPI") == 0 || protocol.CompareNoCase(u"Serial") == 0 ||
                  (connect != nullptr && !connect->GetHostname().IsEmpty());
    }
    EnableWindow(GetDlgItem(IDOK), enabled ? TRUE : FALSE);
}

void QuickConnectDialog::OnShowOnStartup() {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    YLock lock(&GlobalConfigLock());
    global->Set(opt::global::ShowQuickConnectDialog,
                IsBoxChecked(GetDlgItem(IDC_QUICK_SHOW_ON_STARTUP)));
}

// Only the dialog's state and the session's flag change here; the global option is written by
// StoreClosingOptions.
void QuickConnectDialog::OnSave() {
    save_ = IsBoxChecked(GetDlgItem(IDC_QUICK_SAVE)) ? 1 : 0;
    if (config_.Get() != nullptr) {
        config_->IsDefaultSession(save_ != 0 ? 0 : 1);
    }
}

void QuickConnectDialog::OnOK() {
    // A page that refuses its data keeps the dialog open, as does a missing session or protocol.
    if (config_.Get() == nullptr || current_ < 0 || !ReadPage()) {
        return;
    }
    save_ = IsBoxChecked(GetDlgItem(IDC_QUICK_SAVE)) ? 1 : 0;
    if (save_ != 0) {
        const ConnectConfig* connect = config_->GetTermConnectConfig();
        const YUnicodeString host = connect != nullptr ? connect->GetHostname() : YUnicodeString();
        // The host becomes a session's name: a device name or a name the store cannot hold
        // would make no session, or one in the wrong place.
        if (IsReservedDeviceName(host)) {
            YUnicodeString text;
            text.Format(
                u"%1 is a reserved device name on Windows and cannot be used as a "
                u"hostname.",
                static_cast<const char16_t*>(host));
            MessageBoxW(GetSafeHwnd(), text, u"Quick Connect", MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        YReportMessageParams report;
        if (!SessionDatabase::CheckName(host, &report)) {
            MessageBoxW(GetSafeHwnd(), DatabaseReportText(report), u"Quick Connect",
                        MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(&GlobalConfigLock());
        global->Set(opt::global::OpenSessionsInTab, IsBoxChecked(GetDlgItem(IDC_QUICK_IN_TAB)));
    }
    // The name is taken from the table row in use, which also replaces a spelling that matched
    // only without regard to case.
    config_->SetTerminalProtocol(GetConnectProtocolTable()[current_].protocolName);
    EndDialog(IDOK);
}

LONG_PTR QuickConnectDialog::DoModal() {
    const LONG_PTR result = YDialog::DoModal();
    // Runs for every result, so the save choice is remembered after Cancel too.
    StoreClosingOptions();
    if (result != IDOK || config_.Get() == nullptr) {
        return result;
    }
    // The template is cloned before the session is marked temporary or given a stored name, so
    // neither carries over into the next dialog.
    QuickConnectTemplate().Attach(CloneOf(*config_.Get()));
    config_->SetTemporary(save_ == 0);
    if (save_ != 0) {
        SaveSession();
    }
    return IDOK;
}

void QuickConnectDialog::SaveSession() {
    const YUnicodeString host = config_->GetTermConnectConfig()->GetHostname();
    YUnicodeString name = host;
    // Each try is formatted from the host and not from the previous name, which would give "h (1)
    // (2)". If "h" and "h (1)" exist, the loop formats "h (1)" with number 1, finds it taken,
    // formats "h (2)" with number 2 and stops.
    for (int number = 1; SessionDatabase::Exists(folder_, name); ++number) {
        name.Format(u"%1 (%2!d!)", static_cast<const char16_t*>(host), number);
    }
    config_->SetSessionName(name);
    config_->IsDefaultSession(0);
    config_->Checkpoint();
    SessionDatabase database;
    YReportMessageParams report;
    if (!database.InsertSession(folder_, name, config_.Get(), YUnicodeString(), true, &report)) {
        // The connection is still made; the user learns that it was not stored.
        MessageBoxW(parentWnd_ != nullptr ? parentWnd_->GetSafeHwnd() : nullptr,
                    DatabaseReportText(report), u"Quick Connect", MB_OK | MB_ICONEXCLAMATION);
    }
}

void QuickConnectDialog::StoreClosingOptions() {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    YLock lock(&GlobalConfigLock());
    global->Set(opt::global::SaveNewConnectEntries, save_);
    if (global->Get(opt::global::ShowQuickConnectDialog)) {
        global->SetShowConnectDialog(false);
    }
}

// The map is built once and shared by all instances. It chains to YDialog's map, which handles the
// messages not listed here.
const MessageMap* QuickConnectDialog::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&QuickConnectDialog::OnProtocolChange>(CBN_SELCHANGE, IDC_QUICK_PROTOCOL),
        MapCommand<&QuickConnectDialog::OnShowOnStartup>(IDC_QUICK_SHOW_ON_STARTUP),
        MapCommand<&QuickConnectDialog::OnSave>(IDC_QUICK_SAVE),
    };
    static const MessageMap map = MessageMap::Of<YDialog>(entries);
    return &map;
}
