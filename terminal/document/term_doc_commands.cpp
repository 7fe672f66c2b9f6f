// The commands the document handles (menus, toolbars, accelerators and button bars reach
// it through the view) and the update rules that enable, check and rename their items.
// Every command acts on the active tab's session.
#include "foundation/strings.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/sibling_programs.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_map.h"
#include "profile/ini_file_store.h"
#include "profile/profile_store.h"
#include "terminal/document/term_doc.h"
#include "terminal/document/term_doc_tab.h"
#include "terminal/frame/terminal_frame_resources.h"

// Ties the command ids to their handlers and holds those handlers, which mostly forward to one
// part of the active session. Running a command and updating its menu item are separate entries
// here, so a rule in an update method does not by itself stop the handler, and handlers therefore
// test for a missing session themselves. A tab's own menu takes a second path: GetTabCommandState
// and RunTabCommand switch on the command for a tab given by index, which need not be the active
// one. Commands offered on both paths have their rules in both places, so a change to one usually
// needs the same change in the other.
const platform::MessageMap* TermDoc::ThisMessageMap() {
    using platform::MapCommand;
    using platform::MapCommandRange;
    using platform::MapUpdateCommand;
    using platform::MapUpdateCommandRange;
    // The table is static, so it is built on the first call and shared by all documents. A range
    // entry takes every id between its two ends: renumbering the ids in the resources, or putting
    // a new one in between, silently changes which items a rule or handler covers.
    static const platform::MessageMapEntry entries[] = {
        MapCommand<&TermDoc::OnConnect>(IDM_FRAME_FILE_CONNECT),
        MapCommand<&TermDoc::OnConnectInTab>(IDM_FRAME_FILE_CONNECT_IN_TAB),
        MapCommand<&TermDoc::OnDisconnect>(IDM_FRAME_FILE_DISCONNECT),
        MapUpdateCommand<&TermDoc::OnUpdateDisconnect>(IDM_FRAME_FILE_DISCONNECT),
        MapCommand<&TermDoc::OnCloneSession>(IDM_FRAME_FILE_CLONE_SESSION),
        MapUpdateCommand<&TermDoc::OnUpdateClone>(IDM_FRAME_FILE_CLONE_SESSION),
        MapCommand<&TermDoc::OnSftpTab>(IDM_FRAME_TAB_SFTP),
        MapUpdateCommand<&TermDoc::OnUpdateSftpTab>(IDM_FRAME_TAB_SFTP),
        MapCommand<&TermDoc::OnCloneInNewWindow>(IDM_FRAME_TAB_CLONE_NEW_WINDOW),
        MapUpdateCommand<&TermDoc::OnUpdateClone>(IDM_FRAME_TAB_CLONE_NEW_WINDOW),
        MapCommand<&TermDoc::OnSendToNewWindow>(IDM_FRAME_TAB_SEND_NEW_WINDOW),
        MapUpdateCommand<&TermDoc::OnUpdateSendToNewWindow>(IDM_FRAME_TAB_SEND_NEW_WINDOW),
        MapCommand<&TermDoc::OnCloseTab>(IDM_FRAME_TAB_CLOSE),
        MapCommand<&TermDoc::NextTab>(IDM_FRAME_TAB_NEXT),
        MapCommand<&TermDoc::PreviousTab>(IDM_FRAME_TAB_PREVIOUS),
        MapCommandRange<&TermDoc::OnSelectTab>(IDM_FRAME_TAB_SELECT_1, IDM_FRAME_TAB_SELECT_10),
        MapCommand<&TermDoc::OnExit>(IDM_FRAME_FILE_EXIT),
        MapUpdateCommand<&TermDoc::OnUpdateExit>(IDM_FRAME_FILE_EXIT),
        MapUpdateCommand<&TermDoc::OnUpdateSessionList>(IDM_FRAME_FILE_SESSION_LIST),
        MapCommand<&TermDoc::OnAutoPrint>(IDM_FRAME_FILE_AUTO_PRINT),
        MapUpdateCommand<&TermDoc::OnUpdateAutoPrint>(IDM_FRAME_FILE_AUTO_PRINT),
        MapCommand<&TermDoc::OnEjectPage>(IDM_FRAME_FILE_EJECT_PAGE),
        MapUpdateCommand<&TermDoc::OnUpdateEjectPage>(IDM_FRAME_FILE_EJECT_PAGE),
        MapCommand<&TermDoc::OnCancelPrint>(IDM_FRAME_FILE_PRINT_CANCEL),
        MapUpdateCommand<&TermDoc::OnUpdateCancelPrint>(IDM_FRAME_FILE_PRINT_CANCEL),
        MapUpdateCommand<&TermDoc::OnUpdatePrintScreen>(IDM_FRAME_FILE_PRINT_SCREEN),
        MapCommand<&TermDoc::OnLogSession>(IDM_FRAME_FILE_LOG_SESSION),
        MapUpdateCommand<&TermDoc::OnUpdateLogSession>(IDM_FRAME_FILE_LOG_SESSION),
        MapCommand<&TermDoc::OnRawLogSession>(IDM_FRAME_FILE_RAW_LOG),
        MapUpdateCommand<&TermDoc::OnUpdateRawLogSession>(IDM_FRAME_FILE_RAW_LOG),
        MapCommand<&TermDoc::OnTraceOptions>(IDM_FRAME_FILE_TRACE_OPTIONS),
        MapUpdateCommand<&TermDoc::OnUpdateTraceOptions>(IDM_FRAME_FILE_TRACE_OPTIONS),
        MapCommand<&TermDoc::OnSaveSettingsNow>(IDM_FRAME_OPTIONS_SAVE_NOW),
        MapUpdateCommand<&TermDoc::OnUpdateSessionOptions>(IDM_FRAME_OPTIONS_SESSION),
        MapCommand<&TermDoc::OnClearScreen>(IDM_FRAME_EDIT_CLEAR_SCREEN),
        MapCommand<&TermDoc::OnClearScrollback>(IDM_FRAME_EDIT_CLEAR_SCROLLBACK),
        MapCommand<&TermDoc::OnClearBoth>(IDM_FRAME_EDIT_CLEAR_ALL),
        MapCommand<&TermDoc::OnReset>(IDM_FRAME_EDIT_RESET),
        MapUpdateCommandRange<&TermDoc::OnUpdateUnlocked>(IDM_FRAME_EDIT_CLEAR_SCREEN,
                                                          IDM_FRAME_EDIT_RESET),
        MapUpdateCommand<&TermDoc::OnUpdateUnlocked>(IDM_FRAME_EDIT_CLEAR_ALL),
        MapCommand<&TermDoc::OnReceiveAscii>(IDM_FRAME_TRANSFER_RECEIVE_ASCII),
        MapUpdateCommand<&TermDoc::OnUpdateReceiveAscii>(IDM_FRAME_TRANSFER_RECEIVE_ASCII),
        MapCommand<&TermDoc::OnSendXmodem>(IDM_FRAME_TRANSFER_SEND_XMODEM),
        MapCommand<&TermDoc::OnReceiveXmodem>(IDM_FRAME_TRANSFER_RECEIVE_XMODEM),
        MapCommand<&TermDoc::OnSendYmodem>(IDM_FRAME_TRANSFER_SEND_YMODEM),
        MapCommand<&TermDoc::OnReceiveYmodem>(IDM_FRAME_TRANSFER_RECEIVE_YMODEM),
        MapUpdateCommandRange<&TermDoc::OnUpdateTransfer>(IDM_FRAME_TRANSFER_SEND_XMODEM,
                                                          IDM_FRAME_TRANSFER_RECEIVE_XMODEM),
        MapUpdateCommandRange<&TermDoc::OnUpdateTransfer>(IDM_FRAME_TRANSFER_SEND_YMODEM,
                                                          IDM_FRAME_TRANSFER_RECEIVE_YMODEM),
        MapCommand<&TermDoc::OnStartZmodemUpload>(IDM_FRAME_TRANSFER_ZMODEM_UPLOAD),
        MapUpdateCommand<&TermDoc::OnUpdateStartZmodemUpload>(IDM_FRAME_TRANSFER_ZMODEM_UPLOAD),
        MapCommand<&TermDoc::OnStartRecording>(IDM_FRAME_SCRIPT_START_RECORDING),
        MapUpdateCommand<&TermDoc::OnUpdateStartRecording>(IDM_FRAME_SCRIPT_START_RECORDING),
        MapCommand<&TermDoc::OnStopRecording>(IDM_FRAME_SCRIPT_STOP_RECORDING),
        MapCommand<&TermDoc::OnCancelRecording>(IDM_FRAME_SCRIPT_CANCEL_RECORDING),
        MapUpdateCommandRange<&TermDoc::OnUpdateRecording>(IDM_FRAME_SCRIPT_STOP_RECORDING,
                                                           IDM_FRAME_SCRIPT_CANCEL_RECORDING),
        MapCommand<&TermDoc::OnSendAscii>(IDM_FRAME_TRANSFER_SEND_ASCII),
        MapUpdateCommand<&TermDoc::OnUpdateConnectedUnlocked>(IDM_FRAME_TRANSFER_SEND_ASCII),
        MapCommand<&TermDoc::OnRunScript>(IDM_FRAME_SCRIPT_RUN),
        MapUpdateCommand<&TermDoc::OnUpdateRunScript>(IDM_FRAME_SCRIPT_RUN),
        MapCommand<&TermDoc::OnCancelScript>(IDM_FRAME_SCRIPT_CANCEL),
        MapUpdateCommand<&TermDoc::OnUpdateCancelScript>(IDM_FRAME_SCRIPT_CANCEL),
        MapCommandRange<&TermDoc::OnRecentScript>(IDM_FRAME_SCRIPT_RECENT,
                                                  IDM_FRAME_SCRIPT_RECENT_LAST),
        MapUpdateCommandRange<&TermDoc::OnUpdateRecentScript>(IDM_FRAME_SCRIPT_RECENT,
                                                              IDM_FRAME_SCRIPT_RECENT_LAST),
        MapCommandRange<&TermDoc::OnRecentSession>(IDM_FRAME_FILE_RECENT_SESSION,
                                                   IDM_FRAME_FILE_RECENT_SESSION_LAST),
        MapCommand<&TermDoc::OnLaunchFileTransfer>(IDM_FRAME_FILE_TRANSFER_PROGRAM),
        MapUpdateCommand<&TermDoc::OnUpdateLaunchFileTransfer>(IDM_FRAME_FILE_TRANSFER_PROGRAM),
        MapCommand<&TermDoc::OnConnectionCommand>(IDM_FRAME_CONNECTION_COMMAND),
        MapCommand<&TermDoc::OnLockSession>(IDM_FRAME_FILE_LOCK_SESSION),
        MapUpdateCommand<&TermDoc::OnUpdateLockSession>(IDM_FRAME_FILE_LOCK_SESSION),
        MapCommand<&TermDoc::OnRenameTab>(IDM_FRAME_TAB_RENAME),
        MapCommand<&TermDoc::OnPrintSetup>(IDM_FRAME_FILE_PRINT_SETUP),
        MapUpdateCommand<&TermDoc::OnUpdatePrintSetup>(IDM_FRAME_FILE_PRINT_SETUP),
        MapCommand<&TermDoc::OnZmodemUploadList>(IDM_FRAME_TRANSFER_ZMODEM_LIST),
        MapUpdateCommand<&TermDoc::OnUpdateUnlocked>(IDM_FRAME_TRANSFER_ZMODEM_LIST),
        MapUpdateCommand<&TermDoc::OnUpdateStatusPane>(IDM_FRAME_PANE_CONNECTION),
        MapUpdateCommand<&TermDoc::OnUpdateStatusPane>(IDM_FRAME_PANE_EMULATION),
        MapUpdateCommand<&TermDoc::OnUpdateStatusPane>(IDM_FRAME_PANE_ELAPSED),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<platform::Document>(entries);
    return &map;
}

// --- the tab bar: what a tab shows and its menu

std::u16string TermDoc::GetSessionTitle(const TermSession& session) {
    // The argument serves only to find the tab; the title is then read from the session the tab
    // list returns. A session that has no tab here gives an empty title.
    TermSession* tab = GetSessionAt(IndexOfTab(session));
    return tab != nullptr ? tab->Window().GetTitle() : std::u16string();
}

bool TermDoc::IsSessionConnected(const TermSession& session) {
    // A session that has no tab in this window counts as not connected.
    TermSession* tab = GetSessionAt(IndexOfTab(session));
    return tab != nullptr && tab->IsConnected();
}

bool TermDoc::HasNewOutput(const TermSession& session) {
    // Looked up through the tab list like the title, with false for a session that is not among
    // the tabs.
    TermSession* tab = GetSessionAt(IndexOfTab(session));
    return tab != nullptr && tab->Window().HasNewOutput();
}

void TermDoc::ReportClosedUnseen(TermSession& session) {
    session.Window().ReportClosedUnseen();
}

// Works out one item of a tab's menu for the tab at the index, active or not. An index without a
// session, or a command the switch does not list, returns the state as it was built. RunTabCommand
// relies on the same answer, so a rule changed here changes both what is shown and what may run.
ITabStripDocument::TabCommandState TermDoc::GetTabCommandState(int index, platform::UINT command) {
    TabCommandState state;
    TermSession* session = GetSessionAt(index);
    if (session == nullptr) {
        return state;
    }
    const bool unlocked = !session->Window().IsLocked();
    switch (command) {
        case IDM_FRAME_FILE_RECONNECT:
            state.enabled = session->CanReconnect();
            break;
        case IDM_FRAME_TAB_DISCONNECT:
            state.enabled = session->CanDisconnect();
            break;
        case IDM_FRAME_TAB_CLOSE:
            state.enabled = CanCloseTabAt(index);
            break;
        // Cloning into a tab and into a new window share one rule, the one OnUpdateClone applies
        // to the main menu. The argument false asks about a clone, true about an SFTP tab.
        case IDM_FRAME_FILE_CLONE_SESSION:
        case IDM_FRAME_TAB_CLONE_NEW_WINDOW:
            state.enabled = unlocked && session->CanOpenSftpTab(false);
            break;
        case IDM_FRAME_TAB_SFTP:
            state.enabled = unlocked && session->CanOpenSftpTab(true);
            break;
        case IDM_FRAME_TAB_SEND_NEW_WINDOW:
            state.enabled = CanSendToNewWindow(session);
            break;
        case IDM_FRAME_TAB_RENAME:
            state.enabled = true;
            break;
        case IDM_FRAME_TAB_FILE_TRANSFER:
            // Needs a session path to hand over, so a tab on the default configuration keeps this
            // item disabled, while the main menu's command can start the program without a
            // session.
            state.enabled =
                !FileTransferSessionPath(*session).empty() && CanLaunchFileTransferApp();
            break;
        case IDM_FRAME_FILE_LOCK_SESSION:
            // A session that has never connected cannot be locked, nor can one whose script is
            // being recorded.
            state.enabled = session->HasConnectedOnce() && !session->Window().IsRecordingScript();
            // The text names what the command would do next: a locked session offers Unlock.
            state.text = unlocked ? u"Loc&k Session..." : u"Unloc&k Session...";
            break;
        case IDM_FRAME_TAB_SESSION_OPTIONS:
            state.enabled = true;
            break;
        default:
            break;
    }
    return state;
}

void TermDoc::RunTabCommand(int index, platform::UINT command) {
    TermSession* session = GetSessionAt(index);
    // The state is worked out anew at the moment of running, because the session may have
    // disconnected or been locked since the menu was shown.
    if (session == nullptr || !GetTabCommandState(index, command).enabled) {
        return;
    }
    // Closing the tab or sending it to another window can drop the tab's reference to the session
    // while the command is still using it; this reference keeps the session alive until the method
    // returns.
    const YUnknownPointer<TermSession> hold(session);
    switch (command) {
        case IDM_FRAME_FILE_RECONNECT:
            session->Reconnect();
            break;
        case IDM_FRAME_TAB_DISCONNECT:
            DisconnectTabAt(index);
            break;
        case IDM_FRAME_TAB_CLOSE:
            CloseTabAt(index);
            break;
        case IDM_FRAME_FILE_CLONE_SESSION:
            CloneOrSftpTab(*session, false);
            break;
        case IDM_FRAME_TAB_CLONE_NEW_WINDOW:
            CloneInNewWindow(*session);
            break;
        case IDM_FRAME_TAB_SFTP:
            CloneOrSftpTab(*session, true);
            break;
        case IDM_FRAME_TAB_SEND_NEW_WINDOW:
            SendToNewWindow(index);
            break;
        case IDM_FRAME_FILE_LOCK_SESSION:
            LockOrUnlockSession(*session);
            break;
        case IDM_FRAME_TAB_FILE_TRANSFER:
            LaunchFileTransfer(FileTransferSessionPath(*session));
            break;
        case IDM_FRAME_TAB_SESSION_OPTIONS:
            // The tab's session becomes the active one, whose options the view's command
            // opens.
            ActivateSession(*session);
            window_->PostCommand(IDM_FRAME_OPTIONS_SESSION);
            break;
        default:
            break;
    }
}

// An empty path means there is no stored session to open. It comes from a missing configuration as
// well as from the default one, and GetTabCommandState disables the file transfer item on it.
std::u16string TermDoc::FileTransferSessionPath(TermSession& session) {
    const SessionConfig* config = session.GetSessionConfigObject();
    if (config == nullptr || config->IsDefaultSession()) {
        return {};
    }
    return ToU16String(config->GetSessionPath());
}

void TermDoc::OnRenameTab() {
    if (GetActiveSession() != nullptr) {
        window_->RenameTab(GetActiveIndex());
    }
}

// --- what the update rules ask of the active session

bool TermDoc::ActiveUnlocked() {
    // True also guarantees that there is an active session. The update rules depend on this when
    // they write ActiveUnlocked() && GetActiveSession()->..., so this test has to stay on the left
    // of the &&.
    TermSession* session = GetActiveSession();
    return session != nullptr && !session->Window().IsLocked();
}

bool TermDoc::ActiveConnectedUnlocked() {
    // Gives its callers the same guarantee of an active session, and adds that it is connected.
    return ActiveUnlocked() && GetActiveSession()->IsConnected();
}

bool TermDoc::HasDefaultPrinter() {
    return windowHost_->HasDefaultPrinter();
}

bool TermDoc::ActiveHasPrintSink() {
    // A session without an emulator counts as having no print sink.
    TermSession* session = GetActiveSession();
    return session != nullptr && session->GetEmulator() != nullptr &&
           session->GetEmulator()->HasPrintSink();
}

// --- connecting, tabs and windows

void TermDoc::OnConnect() {
    // Differs from OnConnectInTab only in the dialog's title and in the flag, which is true when
    // the connection is to go into a tab.
    ConnectFromDialog(u"Connect", false);
}

void TermDoc::OnConnectInTab() {
    ConnectFromDialog(u"Connect in Tab", true);
}

void TermDoc::OnDisconnect() {
    TermSession* session = GetActiveSession();
    // Passing false leaves out the question about several connections, since only this session
    // ends. The option that confirms each disconnect can still ask, and a No keeps the connection.
    if (session != nullptr && ConfirmDisconnect(session, false)) {
        session->Disconnect();
    }
}

void TermDoc::OnUpdateDisconnect(platform::CmdUI* ui) {
    TermSession* session = GetActiveSession();
    ui->Enable(session != nullptr && session->CanDisconnect());
}

void TermDoc::OnCloneSession() {
    if (TermSession* session = GetActiveSession()) {
        // The flag chooses between the two commands sharing this call: false for a clone, true for
        // an SFTP tab.
        CloneOrSftpTab(*session, false);
    }
}

void TermDoc::OnSftpTab() {
    if (TermSession* session = GetActiveSession()) {
        CloneOrSftpTab(*session, true);
    }
}

void TermDoc::OnUpdateClone(platform::CmdUI* ui) {
    // The lock test comes first because it also rules out a missing session before the call on it.
    ui->Enable(ActiveUnlocked() && GetActiveSession()->CanOpenSftpTab(false));
}

void TermDoc::OnUpdateSftpTab(platform::CmdUI* ui) {
    ui->Enable(ActiveUnlocked() && GetActiveSession()->CanOpenSftpTab(true));
}

void TermDoc::OnCloneInNewWindow() {
    if (TermSession* session = GetActiveSession()) {
        CloneInNewWindow(*session);
    }
}

// The one rule for both menus and for the handler itself. The window must keep another tab: with a
// single tab the answer is false, with two it depends on the connection and the lock.
bool TermDoc::CanSendToNewWindow(TermSession* session) {
    return session != nullptr && session->IsConnected() && !session->Window().IsLocked() &&
           GetSessionCount() > 1;
}

void TermDoc::OnSendToNewWindow() {
    // Tested again here, so that a command arriving without a fresh update of its item does
    // nothing when the session can no longer be sent.
    if (CanSendToNewWindow(GetActiveSession())) {
        SendToNewWindow(GetActiveIndex());
    }
}

void TermDoc::OnUpdateSendToNewWindow(platform::CmdUI* ui) {
    ui->Enable(CanSendToNewWindow(GetActiveSession()));
}

void TermDoc::OnCloseTab() {
    CloseTabAt(GetActiveIndex());
}

void TermDoc::OnSelectTab(platform::UINT id) {
    // The distance from the first id is the tab's index: IDM_FRAME_TAB_SELECT_1 itself gives 0,
    // the id two above it gives 2. With two tabs open, index 2 fails the test below and the
    // command does nothing.
    const int index = static_cast<int>(id - IDM_FRAME_TAB_SELECT_1);
    if (index < GetSessionCount()) {
        // The document's active session changes first, then the window is told which tab to
        // select.
        ActivateSession(SessionOf(index));
        window_->SelectTab(index);
    }
}

void TermDoc::OnExit() {
    window_->PostClose();
}

void TermDoc::OnUpdateExit(platform::CmdUI* ui) {
    // The same condition CanCloseFrame applies: Exit is disabled only when the option forbids
    // closing and at least one session is connected. Keep the two in step, or the menu offers a
    // close that is then refused.
    ui->Enable(GetGlobalConfig()->Get(opt::global::DisableClose) == 0 || CountConnected() == 0);
}

void TermDoc::LaunchFileTransfer(const std::u16string& sessionPath) {
    // The file-transfer program opens on the same configuration folder, and on the session
    // when one is given; each value is an argument of its own.
    std::u16string folder;
    // Only the INI file store is asked for a folder; with another kind of store the value after /F
    // stays empty.
    if (const auto* store = dynamic_cast<YIniFileStoreFactory*>(GetProfileStoreFactory())) {
        folder = ToU16String(store->GetRootFolder());
    }
    std::vector<std::u16string> arguments{u"/F", folder};
    // Without a session the list is just /F and the folder. With one it is /F, folder, /S, path,
    // and the order matters because each value follows its switch.
    if (!sessionPath.empty()) {
        arguments.insert(arguments.end(), {u"/S", sessionPath});
    }
    LaunchFileTransferApp(arguments);
}

void TermDoc::OnLaunchFileTransfer() {
    SessionConfig* config = GetActiveSessionConfig();
    const ConnectConfig* connect = config != nullptr ? config->GetTermConnectConfig() : nullptr;
    // A missing configuration leaves connect null as well, so this one test covers both and config
    // is used below only when it exists. A session whose connection passes parameters is treated
    // as having no stored path, and the program then starts without /S.
    const bool adHoc = connect == nullptr || connect->PassParameters() != 0;
    LaunchFileTransfer(adHoc ? std::u16string() : ToU16String(config->GetSessionPath()));
}

void TermDoc::OnUpdateLaunchFileTransfer(platform::CmdUI* ui) {
    ui->Enable(CanLaunchFileTransferApp());
}

void TermDoc::OnConnectionCommand() {
    TermSession* session = GetActiveSession();
    // A missing session and a session without a stream both end as an invalid reference, so one
    // test handles both. The reference lives until the end of the if statement and so holds the
    // stream while its command runs.
    if (const YUnknownPointer<TermStream> stream =
            session != nullptr ? session->GetStream() : YUnknownPointer<TermStream>();
        stream.IsValid()) {
        stream->RunConnectionCommand();
    }
}

void TermDoc::OnUpdateSessionList(platform::CmdUI* ui) {
    // Counts every tab: a connection in a background tab disables the item too.
    ui->Enable(CountConnected() == 0);
}

// --- printing and logging

void TermDoc::OnAutoPrint() {
    if (TermSession* session = GetActiveSession()) {
        session->Printing().ToggleAutoPrint();
    }
}

void TermDoc::OnUpdateAutoPrint(platform::CmdUI* ui) {
    TermSession* session = GetActiveSession();
    // Without a session or a default printer the item is only disabled and its check mark is not
    // touched.
    if (session == nullptr || !HasDefaultPrinter()) {
        ui->Enable(false);
        return;
    }
    // When the emulator has a print sink, the item can be neither used nor shown as checked,
    // whatever the session's own printing state is.
    if (ActiveHasPrintSink()) {
        ui->Enable(false);
        ui->SetCheck(0);
        return;
    }
    ui->Enable(true);
    ui->SetCheck(session->Printing().IsPrinting() ? 1 : 0);
}

void TermDoc::OnEjectPage() {
    if (TermSession* session = GetActiveSession()) {
        session->Printing().EjectPage();
    }
}

void TermDoc::OnUpdateEjectPage(platform::CmdUI* ui) {
    TermSession* session = GetActiveSession();
    // A page can be ejected during the session's own printing or while the emulator has a print
    // sink. Cancelling, below, goes by the session's printing alone.
    ui->Enable(session != nullptr && HasDefaultPrinter() &&
               (session->Printing().IsPrinting() || ActiveHasPrintSink()));
}

void TermDoc::OnCancelPrint() {
    if (TermSession* session = GetActiveSession()) {
        session->Printing().CancelPrinting();
    }
}

void TermDoc::OnUpdateCancelPrint(platform::CmdUI* ui) {
    TermSession* session = GetActiveSession();
    ui->Enable(session != nullptr && HasDefaultPrinter() && session->Printing().IsPrinting());
}

void TermDoc::OnLogSession() {
    if (TermSession* session = GetActiveSession()) {
        session->Log().ToggleLog();
    }
}

void TermDoc::OnUpdateLogSession(platform::CmdUI* ui) {
    TermSession* session = GetActiveSession();
    // Without a session a default-built state decides both the enabling and the check mark; the
    // raw log's rule does the same.
    const LogMenuState state =
        session != nullptr ? session->Log().GetLogMenuState() : LogMenuState();
    ui->Enable(state.enabled);
    ui->SetCheck(state.checked ? 1 : 0);
}

void TermDoc::OnRawLogSession() {
    if (TermSession* session = GetActiveSession()) {
        session->Log().ToggleRawLog();
    }
}

void TermDoc::OnUpdateRawLogSession(platform::CmdUI* ui) {
    TermSession* session = GetActiveSession();
    const LogMenuState state =
        session != nullptr ? session->Log().GetRawLogMenuState() : LogMenuState();
    ui->Enable(state.enabled);
    ui->SetCheck(state.checked ? 1 : 0);
}

void TermDoc::OnTraceOptions() {
    // Switches between 0 and 1, and the loop below carries the new value to the sessions open at
    // this moment.
    traceFlag_ = traceFlag_ != 0 ? 0 : 1;
    // Sessions with a "Trace Level" of their own keep it.
    for (int i = 0; i < GetSessionCount(); ++i) {
        SessionConfig* config = SessionOf(i).GetSessionConfigObject();
        ConnectConfig* connect = config != nullptr ? config->GetTermConnectConfig() : nullptr;
        // A configured level of 0 means the session follows the window: switching on sets its
        // connection to 1, switching off sets it back to 0. Any other level skips the session in
        // both directions.
        if (connect != nullptr && config->Get(opt::TraceLevel) == 0) {
            connect->SetTraceLevel(traceFlag_);
        }
    }
}

void TermDoc::OnUpdateTraceOptions(platform::CmdUI* ui) {
    ui->SetCheck(traceFlag_ != 0 ? 1 : 0);
}

void TermDoc::OnSaveSettingsNow() {
    SaveSessions(true);
}

void TermDoc::OnUpdateSessionOptions(platform::CmdUI* ui) {
    ui->Enable(opened_);
}

// --- the screen

void TermDoc::OnClearScreen() {
    if (TermSession* session = GetActiveSession()) {
        TermScreen& screen = session->GetScreen();
        // The cursor goes to row 0, column 0 before the erase, so it ends at the top left instead
        // of staying in the middle of an empty screen.
        screen.SetCursorRow(0);
        screen.SetCursorColumn(0, true);
        screen.EraseInDisplay(2, true);
    }
}

void TermDoc::OnClearScrollback() {
    if (TermSession* session = GetActiveSession()) {
        session->GetScreen().ClearScrollback();
        // The views are told explicitly, with no particular kind of change.
        UpdateViews(kUpdateNone, 0);
    }
}

void TermDoc::OnClearBoth() {
    // The scrollback goes second, so that lines the screen erase may add to it are cleared as
    // well.
    OnClearScreen();
    OnClearScrollback();
}

void TermDoc::OnReset() {
    TermSession* session = GetActiveSession();
    // Without an emulator nothing at all is reset, not even the palette.
    if (session == nullptr || session->GetEmulator() == nullptr) {
        return;
    }
    // The flow hold and the screen hold are set through the session's interface. The first is
    // released before the emulator resets, the second only after the views are updated.
    ITermSession& face = *session;
    session->Window().ResetPalette();
    face.SetFlowHold(false);
    // The cursor stays hidden while emulator, screen and scrollback are cleared, and comes back
    // before the views update. A return added in between would leave it hidden.
    window_->ShowCursor(false);
    session->GetEmulator()->Reset();
    session->GetScreen().EraseInDisplay(TERM_ERASE_ALL_NO_SAVE, true);
    session->GetScreen().ClearScrollback();
    window_->ShowCursor(true);
    UpdateViews(kUpdateNone, 0);
    face.SetHoldScreen(false);
}

void TermDoc::OnUpdateUnlocked(platform::CmdUI* ui) {
    // Shared by the clear and reset commands and the ZMODEM upload list. None of them needs a
    // connection, only an active session that is not locked.
    ui->Enable(ActiveUnlocked());
}

// --- transfers

void TermDoc::OnReceiveAscii() {
    if (TermSession* session = GetActiveSession()) {
        session->Log().ToggleReceiveCapture();
    }
}

void TermDoc::OnUpdateConnectedUnlocked(platform::CmdUI* ui) {
    ui->Enable(ActiveConnectedUnlocked());
}

void TermDoc::OnUpdateReceiveAscii(platform::CmdUI* ui) {
    ui->Enable(ActiveConnectedUnlocked());
    TermSession* session = GetActiveSession();
    // The check mark does not depend on the enabling above: a capture still open after a
    // disconnect or a lock stays ticked although the item is disabled.
    ui->SetCheck(session != nullptr && session->Log().GetReceiveCapture().IsOpen() ? 1 : 0);
}

void TermDoc::OnSendXmodem() {
    // The four XMODEM and YMODEM handlers test only for a session. The conditions on connection,
    // lock and running transfers are in OnUpdateTransfer, which the table attaches to both id
    // ranges.
    if (TermSession* session = GetActiveSession()) {
        session->Transfers().SendXmodem();
    }
}

void TermDoc::OnReceiveXmodem() {
    if (TermSession* session = GetActiveSession()) {
        session->Transfers().ReceiveXmodem();
    }
}

void TermDoc::OnSendYmodem() {
    if (TermSession* session = GetActiveSession()) {
        session->Transfers().SendYmodem();
    }
}

void TermDoc::OnReceiveYmodem() {
    if (TermSession* session = GetActiveSession()) {
        session->Transfers().ReceiveYmodem();
    }
}

void TermDoc::OnUpdateTransfer(platform::CmdUI* ui) {
    // A session's running transfer disables all four items, so a second one is not offered until
    // it ends.
    ui->Enable(ActiveConnectedUnlocked() && !GetActiveSession()->Transfers().HasTransfer());
}

void TermDoc::OnStartZmodemUpload() {
    TermSession* session = GetActiveSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    // A null config also covers a missing session, because it is taken from the session; that is
    // why session is used here without a test of its own.
    if (config != nullptr && session->IsConnected()) {
        // Kept in a local variable because the call below gets only a view of the text, which has
        // to stay valid while the string is sent.
        const YUnicodeString command = config->Get(opt::ZModemReceiveCommand);
        session->Send().Strings().SendString(ToU16View(command));
    }
}

void TermDoc::OnUpdateStartZmodemUpload(platform::CmdUI* ui) {
    // Besides a connected, unlocked session, this needs files waiting in the upload list and no
    // transfer under way. The first operand must stay first, as the other two use the active
    // session without testing it.
    ui->Enable(ActiveConnectedUnlocked() &&
               !GetActiveSession()->Transfers().GetUploadList().empty() &&
               !GetActiveSession()->Transfers().HasTransfer());
}

// --- script recording

void TermDoc::OnStartRecording() {
    if (TermSession* session = GetActiveSession()) {
        session->Window().StartRecording();
    }
}

void TermDoc::OnUpdateStartRecording(platform::CmdUI* ui) {
    // The opposite of OnUpdateRecording in its last condition, so for an unlocked session either
    // Start is enabled or Stop and Cancel are. A locked session has all three disabled.
    ui->Enable(ActiveUnlocked() && !GetActiveSession()->Window().IsRecordingScript());
}

void TermDoc::OnStopRecording() {
    if (TermSession* session = GetActiveSession()) {
        session->Window().StopRecording();
    }
}

void TermDoc::OnCancelRecording() {
    if (TermSession* session = GetActiveSession()) {
        session->Window().CancelRecording();
    }
}

void TermDoc::OnUpdateRecording(platform::CmdUI* ui) {
    // One rule for both Stop and Cancel, which the table joins as a range.
    ui->Enable(ActiveUnlocked() && GetActiveSession()->Window().IsRecordingScript());
}
