// The document's commands and their update rules: connecting, tabs and windows, printing
// and logging, the screen, transfers, scripts and their recording, the recent lists, the
// session lock and the status bar's panes.
#include "terminal/document/document_commands.h"

#include "foundation/file.h"
#include "foundation/path_variables.h"
#include "foundation/strings.h"
#include "foundation_ui/file_dialog.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/options/printer_selection.h"
#include "platform/files.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_box.h"
#include "platform/framework/message_map.h"
#include "platform/text.h"
#include "terminal/document/term_doc.h"
#include "terminal/frame/dialogs/transfer_file_list_dialog.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/scripting/script_engine_lookup.h"
#include "terminal/session/send/paced_text_sender.h"

namespace {

// The open dialog's help button.
constexpr platform::DWORD kOfnShowHelp = 0x00000010;

constexpr char16_t kUnableToOpen[] = u"Unable to open: ";
constexpr char16_t kDefaultScript[] = u"script.vbs";

// The file chosen in an open dialog; empty when the user cancelled.
std::u16string ChooseFile(const char16_t* title, const char16_t* okText,
                          const char16_t* defaultExtension, const char16_t* filter,
                          const YUnicodeString& fileName, platform::DWORD flags) {
    YFileDialog dialog(true, YUnicodeString(), YUnicodeString(title), YUnicodeString(okText),
                       YUnicodeString(defaultExtension), fileName, flags, YUnicodeString(filter),
                       nullptr);
    // Callers take the empty path as nothing chosen and stop without a message.
    if (dialog.DoModal() != platform::IDOK) {
        return {};
    }
    return dialog.GetPathName();
}

}  // namespace

// Ties command ids to their handlers, and many of them to an update handler that enables, checks
// or renames the item. The table and the map are function statics, built on the first call and
// valid from then on, which the returned pointer relies on. A new handler needs an entry here to
// be reached through this map. Some ids, such as print screen, the session list and the session
// options, have only an update entry, so this table enables them but does not carry them out.
const platform::MessageMap* DocumentCommands::ThisMessageMap() {
    using platform::MapCommand;
    using platform::MapCommandRange;
    using platform::MapUpdateCommand;
    using platform::MapUpdateCommandRange;
    static const platform::MessageMapEntry entries[] = {
        MapCommand<&DocumentCommands::OnConnect>(IDM_FRAME_FILE_CONNECT),
        MapCommand<&DocumentCommands::OnConnectInTab>(IDM_FRAME_FILE_CONNECT_IN_TAB),
        MapCommand<&DocumentCommands::OnDisconnect>(IDM_FRAME_FILE_DISCONNECT),
        MapUpdateCommand<&DocumentCommands::OnUpdateDisconnect>(IDM_FRAME_FILE_DISCONNECT),
        MapCommand<&DocumentCommands::OnCloneSession>(IDM_FRAME_FILE_CLONE_SESSION),
        MapUpdateCommand<&DocumentCommands::OnUpdateClone>(IDM_FRAME_FILE_CLONE_SESSION),
        MapCommand<&DocumentCommands::OnSftpTab>(IDM_FRAME_TAB_SFTP),
        MapUpdateCommand<&DocumentCommands::OnUpdateSftpTab>(IDM_FRAME_TAB_SFTP),
        MapCommand<&DocumentCommands::OnCloneInNewWindow>(IDM_FRAME_TAB_CLONE_NEW_WINDOW),
        MapUpdateCommand<&DocumentCommands::OnUpdateClone>(IDM_FRAME_TAB_CLONE_NEW_WINDOW),
        MapCommand<&DocumentCommands::OnSendToNewWindow>(IDM_FRAME_TAB_SEND_NEW_WINDOW),
        MapUpdateCommand<&DocumentCommands::OnUpdateSendToNewWindow>(IDM_FRAME_TAB_SEND_NEW_WINDOW),
        MapCommand<&DocumentCommands::OnCloseTab>(IDM_FRAME_TAB_CLOSE),
        MapCommand<&DocumentCommands::OnNextTab>(IDM_FRAME_TAB_NEXT),
        MapCommand<&DocumentCommands::OnPreviousTab>(IDM_FRAME_TAB_PREVIOUS),
        MapCommandRange<&DocumentCommands::OnSelectTab>(IDM_FRAME_TAB_SELECT_1,
                                                        IDM_FRAME_TAB_SELECT_10),
        MapCommand<&DocumentCommands::OnExit>(IDM_FRAME_FILE_EXIT),
        MapUpdateCommand<&DocumentCommands::OnUpdateExit>(IDM_FRAME_FILE_EXIT),
        MapUpdateCommand<&DocumentCommands::OnUpdateSessionList>(IDM_FRAME_FILE_SESSION_LIST),
        MapCommand<&DocumentCommands::OnAutoPrint>(IDM_FRAME_FILE_AUTO_PRINT),
        MapUpdateCommand<&DocumentCommands::OnUpdateAutoPrint>(IDM_FRAME_FILE_AUTO_PRINT),
        MapCommand<&DocumentCommands::OnEjectPage>(IDM_FRAME_FILE_EJECT_PAGE),
        MapUpdateCommand<&DocumentCommands::OnUpdateEjectPage>(IDM_FRAME_FILE_EJECT_PAGE),
        MapCommand<&DocumentCommands::OnCancelPrint>(IDM_FRAME_FILE_PRINT_CANCEL),
        MapUpdateCommand<&DocumentCommands::OnUpdateCancelPrint>(IDM_FRAME_FILE_PRINT_CANCEL),
        MapUpdateCommand<&DocumentCommands::OnUpdatePrintScreen>(IDM_FRAME_FILE_PRINT_SCREEN),
        MapCommand<&DocumentCommands::OnLogSession>(IDM_FRAME_FILE_LOG_SESSION),
        MapUpdateCommand<&DocumentCommands::OnUpdateLogSession>(IDM_FRAME_FILE_LOG_SESSION),
        MapCommand<&DocumentCommands::OnRawLogSession>(IDM_FRAME_FILE_RAW_LOG),
        MapUpdateCommand<&DocumentCommands::OnUpdateRawLogSession>(IDM_FRAME_FILE_RAW_LOG),
        MapCommand<&DocumentCommands::OnTraceOptions>(IDM_FRAME_FILE_TRACE_OPTIONS),
        MapUpdateCommand<&DocumentCommands::OnUpdateTraceOptions>(IDM_FRAME_FILE_TRACE_OPTIONS),
        MapCommand<&DocumentCommands::OnSaveSettingsNow>(IDM_FRAME_OPTIONS_SAVE_NOW),
        MapUpdateCommand<&DocumentCommands::OnUpdateSessionOptions>(IDM_FRAME_OPTIONS_SESSION),
        MapCommand<&DocumentCommands::OnClearScreen>(IDM_FRAME_EDIT_CLEAR_SCREEN),
        MapCommand<&DocumentCommands::OnClearScrollback>(IDM_FRAME_EDIT_CLEAR_SCROLLBACK),
        MapCommand<&DocumentCommands::OnClearBoth>(IDM_FRAME_EDIT_CLEAR_ALL),
        MapCommand<&DocumentCommands::OnReset>(IDM_FRAME_EDIT_RESET),
        MapUpdateCommandRange<&DocumentCommands::OnUpdateUnlocked>(IDM_FRAME_EDIT_CLEAR_SCREEN,
                                                                   IDM_FRAME_EDIT_RESET),
        MapUpdateCommand<&DocumentCommands::OnUpdateUnlocked>(IDM_FRAME_EDIT_CLEAR_ALL),
        MapCommand<&DocumentCommands::OnReceiveAscii>(IDM_FRAME_TRANSFER_RECEIVE_ASCII),
        MapUpdateCommand<&DocumentCommands::OnUpdateReceiveAscii>(IDM_FRAME_TRANSFER_RECEIVE_ASCII),
        MapCommand<&DocumentCommands::OnSendXmodem>(IDM_FRAME_TRANSFER_SEND_XMODEM),
        MapCommand<&DocumentCommands::OnReceiveXmodem>(IDM_FRAME_TRANSFER_RECEIVE_XMODEM),
        MapCommand<&DocumentCommands::OnSendYmodem>(IDM_FRAME_TRANSFER_SEND_YMODEM),
        MapCommand<&DocumentCommands::OnReceiveYmodem>(IDM_FRAME_TRANSFER_RECEIVE_YMODEM),
        MapUpdateCommandRange<&DocumentCommands::OnUpdateTransfer>(
            IDM_FRAME_TRANSFER_SEND_XMODEM, IDM_FRAME_TRANSFER_RECEIVE_XMODEM),
        MapUpdateCommandRange<&DocumentCommands::OnUpdateTransfer>(
            IDM_FRAME_TRANSFER_SEND_YMODEM, IDM_FRAME_TRANSFER_RECEIVE_YMODEM),
        MapCommand<&DocumentCommands::OnStartZmodemUpload>(IDM_FRAME_TRANSFER_ZMODEM_UPLOAD),
        MapUpdateCommand<&DocumentCommands::OnUpdateStartZmodemUpload>(
            IDM_FRAME_TRANSFER_ZMODEM_UPLOAD),
        MapCommand<&DocumentCommands::OnStartRecording>(IDM_FRAME_SCRIPT_START_RECORDING),
        MapUpdateCommand<&DocumentCommands::OnUpdateStartRecording>(
            IDM_FRAME_SCRIPT_START_RECORDING),
        MapCommand<&DocumentCommands::OnStopRecording>(IDM_FRAME_SCRIPT_STOP_RECORDING),
        MapCommand<&DocumentCommands::OnCancelRecording>(IDM_FRAME_SCRIPT_CANCEL_RECORDING),
        MapUpdateCommandRange<&DocumentCommands::OnUpdateRecording>(
            IDM_FRAME_SCRIPT_STOP_RECORDING, IDM_FRAME_SCRIPT_CANCEL_RECORDING),
        MapCommand<&DocumentCommands::OnSendAscii>(IDM_FRAME_TRANSFER_SEND_ASCII),
        MapUpdateCommand<&DocumentCommands::OnUpdateConnectedUnlocked>(
            IDM_FRAME_TRANSFER_SEND_ASCII),
        MapCommand<&DocumentCommands::OnRunScript>(IDM_FRAME_SCRIPT_RUN),
        MapUpdateCommand<&DocumentCommands::OnUpdateRunScript>(IDM_FRAME_SCRIPT_RUN),
        MapCommand<&DocumentCommands::OnCancelScript>(IDM_FRAME_SCRIPT_CANCEL),
        MapUpdateCommand<&DocumentCommands::OnUpdateCancelScript>(IDM_FRAME_SCRIPT_CANCEL),
        MapCommandRange<&DocumentCommands::OnRecentScript>(IDM_FRAME_SCRIPT_RECENT,
                                                           IDM_FRAME_SCRIPT_RECENT_LAST),
        MapUpdateCommandRange<&DocumentCommands::OnUpdateRecentScript>(
            IDM_FRAME_SCRIPT_RECENT, IDM_FRAME_SCRIPT_RECENT_LAST),
        MapCommandRange<&DocumentCommands::OnRecentSession>(IDM_FRAME_FILE_RECENT_SESSION,
                                                            IDM_FRAME_FILE_RECENT_SESSION_LAST),
        MapCommand<&DocumentCommands::OnLaunchFileTransfer>(IDM_FRAME_FILE_TRANSFER_PROGRAM),
        MapUpdateCommand<&DocumentCommands::OnUpdateLaunchFileTransfer>(
            IDM_FRAME_FILE_TRANSFER_PROGRAM),
        MapCommand<&DocumentCommands::OnConnectionCommand>(IDM_FRAME_CONNECTION_COMMAND),
        MapCommand<&DocumentCommands::OnLockSession>(IDM_FRAME_FILE_LOCK_SESSION),
        MapUpdateCommand<&DocumentCommands::OnUpdateLockSession>(IDM_FRAME_FILE_LOCK_SESSION),
        MapCommand<&DocumentCommands::OnRenameTab>(IDM_FRAME_TAB_RENAME),
        MapCommand<&DocumentCommands::OnPrintSetup>(IDM_FRAME_FILE_PRINT_SETUP),
        MapUpdateCommand<&DocumentCommands::OnUpdatePrintSetup>(IDM_FRAME_FILE_PRINT_SETUP),
        MapCommand<&DocumentCommands::OnZmodemUploadList>(IDM_FRAME_TRANSFER_ZMODEM_LIST),
        MapUpdateCommand<&DocumentCommands::OnUpdateUnlocked>(IDM_FRAME_TRANSFER_ZMODEM_LIST),
        MapUpdateCommand<&DocumentCommands::OnUpdateStatusPane>(IDM_FRAME_PANE_CONNECTION),
        MapUpdateCommand<&DocumentCommands::OnUpdateStatusPane>(IDM_FRAME_PANE_EMULATION),
        MapUpdateCommand<&DocumentCommands::OnUpdateStatusPane>(IDM_FRAME_PANE_ELAPSED),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<platform::CmdTarget>(entries);
    return &map;
}

// Without an active session there is no tab to rename, and the index is not asked for.
void DocumentCommands::OnRenameTab() {
    if (document_.GetActiveSession() != nullptr) {
        document_.window_->RenameTab(document_.GetActiveIndex());
    }
}

// Also vouches for an active session: when this is true, GetActiveSession() is not null. The
// update handlers rely on that and use the session after && without a test of their own, so this
// call must stay first in their conditions.
bool DocumentCommands::ActiveUnlocked() {
    TermSession* session = document_.GetActiveSession();
    return session != nullptr && !session->Window().IsLocked();
}

// The order matters, since the null test inside ActiveUnlocked protects the IsConnected call.
bool DocumentCommands::ActiveConnectedUnlocked() {
    return ActiveUnlocked() && document_.GetActiveSession()->IsConnected();
}

bool DocumentCommands::HasDefaultPrinter() {
    return document_.windowHost_->HasDefaultPrinter();
}

// Tells whether the emulator has a print sink. Automatic printing and print screen are disabled
// while it has one, whereas ejecting a page is then allowed. A session without an emulator counts
// as having none.
bool DocumentCommands::ActiveHasPrintSink() {
    TermSession* session = document_.GetActiveSession();
    return session != nullptr && session->GetEmulator() != nullptr &&
           session->GetEmulator()->HasPrintSink();
}

// Differs from OnConnectInTab only in the dialog's title and in the flag, which is true for a
// connect in a tab.
void DocumentCommands::OnConnect() {
    document_.connector_.ConnectFromDialog(u"Connect", false);
}

void DocumentCommands::OnConnectInTab() {
    document_.connector_.ConnectFromDialog(u"Connect in Tab", true);
}

void DocumentCommands::OnDisconnect() {
    TermSession* session = document_.GetActiveSession();
    // The false says that one session is concerned, so the option about closing several tabs does
    // not bring up the question by itself.
    if (session != nullptr && document_.closer_.ConfirmDisconnect(session, false)) {
        session->Disconnect();
    }
}

void DocumentCommands::OnUpdateDisconnect(platform::CmdUI* ui) {
    TermSession* session = document_.GetActiveSession();
    ui->Enable(session != nullptr && session->CanDisconnect());
}

void DocumentCommands::OnCloneSession() {
    if (TermSession* session = document_.GetActiveSession()) {
        // Cloning and opening an SFTP tab share this call, and the flag tells them apart. The
        // update handlers pass the same value to CanOpenSftpTab, so the test matches the action.
        document_.moves_.CloneOrSftpTab(*session, false);
    }
}

void DocumentCommands::OnSftpTab() {
    if (TermSession* session = document_.GetActiveSession()) {
        document_.moves_.CloneOrSftpTab(*session, true);
    }
}

// Serves two ids, cloning into a tab and cloning into a new window, which have the same condition.
void DocumentCommands::OnUpdateClone(platform::CmdUI* ui) {
    ui->Enable(ActiveUnlocked() && document_.GetActiveSession()->CanOpenSftpTab(false));
}

void DocumentCommands::OnUpdateSftpTab(platform::CmdUI* ui) {
    ui->Enable(ActiveUnlocked() && document_.GetActiveSession()->CanOpenSftpTab(true));
}

void DocumentCommands::OnCloneInNewWindow() {
    if (TermSession* session = document_.GetActiveSession()) {
        document_.moves_.CloneInNewWindow(*session);
    }
}

void DocumentCommands::OnSendToNewWindow() {
    // Repeats the update handler's test, since a command can arrive without its menu item having
    // been refreshed just before.
    if (document_.moves_.CanSendToNewWindow(document_.GetActiveSession())) {
        document_.moves_.SendToNewWindow(document_.GetActiveIndex());
    }
}

void DocumentCommands::OnUpdateSendToNewWindow(platform::CmdUI* ui) {
    ui->Enable(document_.moves_.CanSendToNewWindow(document_.GetActiveSession()));
}

// Needs no test here: CloseTabAt checks the tab through CanCloseTabAt and asks before it ends a
// live connection.
void DocumentCommands::OnCloseTab() {
    document_.closer_.CloseTabAt(document_.GetActiveIndex());
}

void DocumentCommands::OnSelectTab(platform::UINT id) {
    // The ids of the range are taken as consecutive, so the difference is a zero-based index: the
    // first id gives 0 and the tenth gives 9. With three tabs open, the fourth id gives 3, which
    // is not below 3, and nothing happens.
    const int index = static_cast<int>(id - IDM_FRAME_TAB_SELECT_1);
    if (index < document_.GetSessionCount()) {
        // Both steps are needed: this one makes the session the active one, the next moves the
        // window's tab selection to match.
        document_.windowTabs_.ActivateSession(document_.SessionOf(index));
        document_.window_->SelectTab(index);
    }
}

// The close is posted, so the window does not go away underneath the command that is still
// running.
void DocumentCommands::OnExit() {
    document_.window_->PostClose();
}

// Even with "Disable Close" on, the window may be left once none of its sessions is connected.
void DocumentCommands::OnUpdateExit(platform::CmdUI* ui) {
    ui->Enable(GetGlobalConfig()->Get(opt::global::DisableClose) == 0 ||
               document_.CountConnected() == 0);
}

void DocumentCommands::OnLaunchFileTransfer() {
    SessionConfig* config = document_.GetActiveSessionConfig();
    const ConnectConfig* connect = config != nullptr ? config->GetTermConnectConfig() : nullptr;
    // Without connect settings, or with PassParameters set, an empty path is passed instead of the
    // session's. The test also protects the next statement: a null config makes connect null, so
    // adHoc is true and config is not read.
    const bool adHoc = connect == nullptr || connect->PassParameters() != 0;
    document_.files_.LaunchFileTransfer(adHoc ? std::u16string()
                                              : ToU16String(config->GetSessionPath()));
}

void DocumentCommands::OnUpdateLaunchFileTransfer(platform::CmdUI* ui) {
    ui->Enable(CanLaunchFileTransferApp());
}

void DocumentCommands::OnConnectionCommand() {
    TermSession* session = document_.GetActiveSession();
    // The stream is held by a reference while the command runs. A missing session gives an empty
    // pointer, so both cases without a stream end at the same test.
    if (const YUnknownPointer<TermStream> stream =
            session != nullptr ? session->GetStream() : YUnknownPointer<TermStream>();
        stream.IsValid()) {
        stream->RunConnectionCommand();
    }
}

// Looks at every session of the window, not just the active one: a single connected tab disables
// the item.
void DocumentCommands::OnUpdateSessionList(platform::CmdUI* ui) {
    ui->Enable(document_.CountConnected() == 0);
}

void DocumentCommands::OnAutoPrint() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Printing().ToggleAutoPrint();
    }
}

// Without a session or a default printer the item is disabled and its check mark left as it was.
// With a print sink it is disabled and unchecked. Otherwise it is enabled, and the check mark
// follows the session's printing.
void DocumentCommands::OnUpdateAutoPrint(platform::CmdUI* ui) {
    TermSession* session = document_.GetActiveSession();
    if (session == nullptr || !HasDefaultPrinter()) {
        ui->Enable(false);
        return;
    }
    if (ActiveHasPrintSink()) {
        ui->Enable(false);
        ui->SetCheck(0);
        return;
    }
    ui->Enable(true);
    ui->SetCheck(session->Printing().IsPrinting() ? 1 : 0);
}

void DocumentCommands::OnEjectPage() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Printing().EjectPage();
    }
}

void DocumentCommands::OnUpdateEjectPage(platform::CmdUI* ui) {
    TermSession* session = document_.GetActiveSession();
    // Either source of printed output is enough, the session's own printing or a print sink.
    // Cancelling is stricter and accepts only the session's own printing.
    ui->Enable(session != nullptr && HasDefaultPrinter() &&
               (session->Printing().IsPrinting() || ActiveHasPrintSink()));
}

void DocumentCommands::OnCancelPrint() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Printing().CancelPrinting();
    }
}

void DocumentCommands::OnUpdateCancelPrint(platform::CmdUI* ui) {
    TermSession* session = document_.GetActiveSession();
    ui->Enable(session != nullptr && HasDefaultPrinter() && session->Printing().IsPrinting());
}

void DocumentCommands::OnLogSession() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Log().ToggleLog();
    }
}

void DocumentCommands::OnUpdateLogSession(platform::CmdUI* ui) {
    TermSession* session = document_.GetActiveSession();
    // A default state stands in when there is no session, so the item's two properties are set in
    // the same way in both cases.
    const LogMenuState state =
        session != nullptr ? session->Log().GetLogMenuState() : LogMenuState();
    ui->Enable(state.enabled);
    ui->SetCheck(state.checked ? 1 : 0);
}

void DocumentCommands::OnRawLogSession() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Log().ToggleRawLog();
    }
}

void DocumentCommands::OnUpdateRawLogSession(platform::CmdUI* ui) {
    TermSession* session = document_.GetActiveSession();
    const LogMenuState state =
        session != nullptr ? session->Log().GetRawLogMenuState() : LogMenuState();
    ui->Enable(state.enabled);
    ui->SetCheck(state.checked ? 1 : 0);
}

// Flips one flag for the whole window and copies it into the connect settings of its sessions.
// From 0 it becomes 1, and each session whose own level is 0 now traces at 1; the next use sets
// them back to 0. A session without connect settings is passed over.
void DocumentCommands::OnTraceOptions() {
    document_.traceFlag_ = document_.traceFlag_ != 0 ? 0 : 1;
    // Sessions with a "Trace Level" of their own keep it.
    for (int i = 0; i < document_.GetSessionCount(); ++i) {
        SessionConfig* config = document_.SessionOf(i).GetSessionConfigObject();
        ConnectConfig* connect = config != nullptr ? config->GetTermConnectConfig() : nullptr;
        if (connect != nullptr && config->Get(opt::TraceLevel) == 0) {
            connect->SetTraceLevel(document_.traceFlag_);
        }
    }
}

// The check mark shows the window's flag. The active session may trace at another level when it
// has one of its own.
void DocumentCommands::OnUpdateTraceOptions(platform::CmdUI* ui) {
    ui->SetCheck(document_.traceFlag_ != 0 ? 1 : 0);
}

void DocumentCommands::OnSaveSettingsNow() {
    document_.saver_.SaveSessions(true);
}

// Stays disabled while the window has opened nothing yet and shows only its placeholder.
void DocumentCommands::OnUpdateSessionOptions(platform::CmdUI* ui) {
    ui->Enable(document_.opened_);
}

// Rows and columns count from 0, so the cursor goes to the top left corner before the whole screen
// is erased. Unlike ConnectionStates::ClearScreenAndScrollback, this makes no call to clear the
// scrollback.
void DocumentCommands::OnClearScreen() {
    if (TermSession* session = document_.GetActiveSession()) {
        TermScreen& screen = session->GetScreen();
        screen.SetCursorRow(0);
        screen.SetCursorColumn(0, true);
        screen.EraseInDisplay(2, true);
    }
}

void DocumentCommands::OnClearScrollback() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->GetScreen().ClearScrollback();
        // Comes after the lines are gone, so that the views are brought up to date with the
        // shorter buffer.
        document_.settings_.UpdateViews(TermDoc::kUpdateNone, 0);
    }
}

// The screen goes first, so that any lines its erase may put into the scrollback are cleared by
// the second step. Without an active session both steps do nothing.
void DocumentCommands::OnClearBoth() {
    OnClearScreen();
    OnClearScrollback();
}

void DocumentCommands::OnReset() {
    TermSession* session = document_.GetActiveSession();
    // Tested before anything is touched: a session without an emulator keeps its palette, screen
    // and scrollback as they are.
    if (session == nullptr || session->GetEmulator() == nullptr) {
        return;
    }
    ITermSession& face = *session;
    session->Window().ResetPalette();
    face.SetFlowHold(false);
    // The cursor stays hidden while the emulator is reset and the screen erased. A return added
    // before the matching ShowCursor(true) would leave it hidden.
    document_.window_->ShowCursor(false);
    session->GetEmulator()->Reset();
    // Erases without saving and then clears the scrollback, so that neither the old screen nor the
    // earlier lines remain.
    session->GetScreen().EraseInDisplay(TERM_ERASE_ALL_NO_SAVE, true);
    session->GetScreen().ClearScrollback();
    document_.window_->ShowCursor(true);
    document_.settings_.UpdateViews(TermDoc::kUpdateNone, 0);
    face.SetHoldScreen(false);
}

// Shared by the clear and reset commands and the Zmodem upload list. No connection is asked for,
// since a disconnected session still has a screen and a list to work on.
void DocumentCommands::OnUpdateUnlocked(platform::CmdUI* ui) {
    ui->Enable(ActiveUnlocked());
}

void DocumentCommands::OnReceiveAscii() {
    if (TermSession* session = document_.GetActiveSession()) {
        // The same command starts the capture and ends it; the check mark set in
        // OnUpdateReceiveAscii tells the user which comes next.
        session->Log().ToggleReceiveCapture();
    }
}

void DocumentCommands::OnUpdateConnectedUnlocked(platform::CmdUI* ui) {
    ui->Enable(ActiveConnectedUnlocked());
}

void DocumentCommands::OnUpdateReceiveAscii(platform::CmdUI* ui) {
    ui->Enable(ActiveConnectedUnlocked());
    TermSession* session = document_.GetActiveSession();
    // Tests the session again, because the check mark is set even when the item has just been
    // disabled for want of a session.
    ui->SetCheck(session != nullptr && session->Log().GetReceiveCapture().IsOpen() ? 1 : 0);
}

// This handler and the three after it test only for an active session. That it is connected,
// unlocked and free of another transfer is tested in OnUpdateTransfer, which must therefore cover
// all four ids.
void DocumentCommands::OnSendXmodem() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Transfers().SendXmodem();
    }
}

void DocumentCommands::OnReceiveXmodem() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Transfers().ReceiveXmodem();
    }
}

void DocumentCommands::OnSendYmodem() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Transfers().SendYmodem();
    }
}

void DocumentCommands::OnReceiveYmodem() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Transfers().ReceiveYmodem();
    }
}

// A session runs one of these transfers at a time, so one in progress disables all four commands,
// whichever protocol it uses.
void DocumentCommands::OnUpdateTransfer(platform::CmdUI* ui) {
    ui->Enable(ActiveConnectedUnlocked() &&
               !document_.GetActiveSession()->Transfers().HasTransfer());
}

// Opens no file itself: it sends the session's configured receive command to the other side as
// text. Which files go is a matter of the upload list, and OnUpdateStartZmodemUpload keeps the
// item disabled while that list is empty or a transfer is running.
void DocumentCommands::OnStartZmodemUpload() {
    TermSession* session = document_.GetActiveSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    if (config != nullptr && session->IsConnected()) {
        // Kept in a local variable because the view passed on points into it and must stay valid
        // during the call.
        const YUnicodeString command = config->Get(opt::ZModemReceiveCommand);
        session->Send().Strings().SendString(ToU16View(command));
    }
}

void DocumentCommands::OnUpdateStartZmodemUpload(platform::CmdUI* ui) {
    ui->Enable(ActiveConnectedUnlocked() &&
               !document_.GetActiveSession()->Transfers().GetUploadList().empty() &&
               !document_.GetActiveSession()->Transfers().HasTransfer());
}

void DocumentCommands::OnStartRecording() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Window().StartRecording();
    }
}

// The counterpart of OnUpdateRecording: starting needs a session that is not recording, stopping
// and cancelling need one that is, so the two sides are never enabled together.
void DocumentCommands::OnUpdateStartRecording(platform::CmdUI* ui) {
    ui->Enable(ActiveUnlocked() && !document_.GetActiveSession()->Window().IsRecordingScript());
}

void DocumentCommands::OnStopRecording() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Window().StopRecording();
    }
}

void DocumentCommands::OnCancelRecording() {
    if (TermSession* session = document_.GetActiveSession()) {
        session->Window().CancelRecording();
    }
}

void DocumentCommands::OnUpdateRecording(platform::CmdUI* ui) {
    ui->Enable(ActiveUnlocked() && document_.GetActiveSession()->Window().IsRecordingScript());
}

void DocumentCommands::OnSendAscii() {
    TermSession* session = document_.GetActiveSession();
    if (session == nullptr) {
        return;
    }
    // The file dialog runs a message loop of its own, in which the tab may close. The reference
    // keeps the session alive until the text has been handed over.
    const YUnknownPointer<TermSession> hold(session);
    // The filter is made of pairs of a label and a pattern, separated by bars and closed by two of
    // them. The flags make the dialog insist on an existing file and hide its read-only box.
    const std::u16string path =
        ChooseFile(u"Select File to Send as ASCII", u"Send", u"*.txt",
                   u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", YUnicodeString(),
                   platform::OFN_FILEMUSTEXIST | platform::OFN_HIDEREADONLY);
    if (path.empty()) {
        return;
    }
    // An existing file can still fail to open, for example for want of read access. The sender
    // then stays null, just as when no sender can be made from the file, and both cases end in the
    // one message below.
    YFile file;
    std::unique_ptr<PacedTextSender> sender;
    if (file.Open(ToYUnicodeString(path), platform::GENERIC_READ, platform::OPEN_EXISTING)) {
        sender = PacedTextSender::PacedTextSenderFromFile(session->Send().GetPacedSendHost(), file);
    }
    if (sender == nullptr) {
        platform::AfxMessageBox(kUnableToOpen + path);
        return;
    }
    // Line feeds as the emulator's new-line mode says, the session's delays, no prefix.
    session->Send().StartConfiguredPacedSend(std::move(sender), std::string_view());
}

void DocumentCommands::OnZmodemUploadList() {
    TermSession* session = document_.GetActiveSession();
    if (session == nullptr) {
        return;
    }
    // Held for the same reason as in OnSendAscii: the tab may close while the modal dialog is up,
    // and the dialog was given data from this session.
    const YUnknownPointer<TermSession> hold(session);
    TransferFileListDialog dialog(u"Select Files to Send using Zmodem",
                                  session->Transfers().GetUploadFolder(),
                                  session->Transfers().GetUploadList(),
                                  platform::Wnd::FromHandle(document_.window_->GetFrameHandle()));
    dialog.DoModal();
}

void DocumentCommands::OnRunScript() {
    TermSession* session = document_.GetActiveSession();
    if (session == nullptr) {
        return;
    }
    // Has to outlast both the dialog and RunScript, which is handed the session by reference.
    const YUnknownPointer<TermSession> hold(session);
    const YUnicodeString last = GetGlobalConfig()->Get(opt::global::LastScriptRun);
    // Offers the last script run, with the variables in its path replaced. When none is recorded
    // the dialog starts with script.vbs.
    const YUnicodeString initial =
        last.IsEmpty() ? YUnicodeString(kDefaultScript) : SubstitutePathVariables(last);
    const std::u16string path =
        ChooseFile(u"Select Script to Run", u"Run", ScriptFileDefaultPattern().c_str(),
                   ScriptFileFilter().c_str(), initial,
                   platform::OFN_FILEMUSTEXIST | kOfnShowHelp | platform::OFN_HIDEREADONLY);
    if (!path.empty()) {
        document_.files_.RunScript(*session, path, false);
    }
}

// A session runs one script at a time: this item and the recent scripts need a session with none
// active, while OnUpdateCancelScript needs one.
void DocumentCommands::OnUpdateRunScript(platform::CmdUI* ui) {
    ui->Enable(ActiveUnlocked() && !document_.GetActiveSession()->Script().HasActiveScript());
}

void DocumentCommands::OnCancelScript() {
    if (TermSession* session = document_.GetActiveSession()) {
        // Called without a reason, unlike DocumentClosing::CancelScripts, which passes
        // kScriptErrorStopped to end the script without a word to the user.
        session->Script().CancelScript();
    }
}

void DocumentCommands::OnUpdateCancelScript(platform::CmdUI* ui) {
    ui->Enable(ActiveUnlocked() && document_.GetActiveSession()->Script().HasActiveScript());
}

void DocumentCommands::OnRecentScript(platform::UINT id) {
    TermSession* session = document_.GetActiveSession();
    // The distance from the first id of the range is the zero-based place in the list: the first
    // recent script is 0, the second 1. An empty path runs nothing.
    const std::u16string path = document_.files_.RecentLists().GetRecentScript(
        static_cast<int>(id - IDM_FRAME_SCRIPT_RECENT));
    if (session != nullptr && !path.empty()) {
        document_.files_.RunScript(*session, path, false);
    }
}

// All ids of the range get the same answer. It depends on the list having at least one entry, not
// on the entry that belongs to the id.
void DocumentCommands::OnUpdateRecentScript(platform::CmdUI* ui) {
    ui->Enable(document_.files_.RecentLists().GetRecentScriptCount() > 0 && ActiveUnlocked() &&
               !document_.GetActiveSession()->Script().HasActiveScript());
}

// Needs no active session, unlike a recent script, because the connector opens the session from
// its path. An empty path is ignored.
void DocumentCommands::OnRecentSession(platform::UINT id) {
    const std::u16string path = document_.files_.RecentLists().GetRecentSession(
        static_cast<int>(id - IDM_FRAME_FILE_RECENT_SESSION));
    if (!path.empty()) {
        document_.connector_.OpenRecentSession(path);
    }
}

void DocumentCommands::OnLockSession() {
    if (TermSession* session = document_.GetActiveSession()) {
        // One call for both directions: which of them applies depends on the session's present
        // lock, which OnUpdateLockSession also reads to word the item.
        document_.locks_.LockOrUnlockSession(*session);
    }
}

void DocumentCommands::OnUpdateLockSession(platform::CmdUI* ui) {
    TermSession* session = document_.GetActiveSession();
    // Does not use ActiveUnlocked, because a locked session must still reach this command to be
    // unlocked. A session that never connected cannot be locked, nor can one whose script is being
    // recorded.
    ui->Enable(session != nullptr && session->HasConnectedOnce() &&
               !session->Window().IsRecordingScript());
    // Names what the command will do next, not the present state. The ampersand makes k the access
    // key in both wordings.
    ui->SetText(session != nullptr && session->Window().IsLocked() ? u"Unloc&k Session..."
                                                                   : u"Loc&k Session...");
}

void DocumentCommands::OnPrintSetup() {
    TermSession* session = document_.GetActiveSession();
    // Also null without an active session, in which case the global printer is set up as well.
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    // A session with "Use Global Print Settings" sets up the global printer.
    if (config != nullptr && config->Get(opt::UseGlobalPrintSettings)) {
        config = nullptr;
    }
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    DoPrintSetup(global.Get(), config, document_.window_->GetFrameHandle());
}

void DocumentCommands::OnUpdatePrintSetup(platform::CmdUI* ui) {
    ui->Enable(HasDefaultPrinter());
}

// Needs no connection, since the screen of a disconnected session can still be printed. A print
// sink rules it out, as it does automatic printing.
void DocumentCommands::OnUpdatePrintScreen(platform::CmdUI* ui) {
    ui->Enable(document_.GetActiveSession() != nullptr && HasDefaultPrinter() &&
               !ActiveHasPrintSink());
}

// One handler fills the three panes and tells them apart by the id. The text starts out empty and
// is set even when nothing was found, so a pane does not go on showing the text of a session that
// has gone.
void DocumentCommands::OnUpdateStatusPane(platform::CmdUI* ui) {
    TermSession* session = document_.GetActiveSession();
    std::u16string text;
    if (session != nullptr) {
        switch (ui->id) {
            case IDM_FRAME_PANE_CONNECTION:
                text = ActiveStatusText();
                break;
            case IDM_FRAME_PANE_EMULATION:
                // A session without settings leaves the pane empty.
                if (SessionConfig* config = session->GetSessionConfigObject()) {
                    // The cast picks the option's conversion to a character pointer, and the
                    // assignment copies the characters, so nothing is left pointing into the
                    // option's value.
                    text = static_cast<const char16_t*>(config->Get(opt::Emulation));
                }
                break;
            case IDM_FRAME_PANE_ELAPSED:
                text = session->Window().GetConnectedTimeText();
                break;
            default:
                break;
        }
    }
    document_.window_->SetStatusPaneText(ui->id, text);
    // The frame shows the text, or hides the pane when its option is off.
    ui->ContinueRouting();
}

void DocumentCommands::OnNextTab() {
    document_.windowTabs_.NextTab();
}

void DocumentCommands::OnPreviousTab() {
    document_.windowTabs_.PreviousTab();
}

// Has a null test of its own, so it can be called without one; no active session gives an empty
// text.
std::u16string DocumentCommands::ActiveStatusText() {
    TermSession* session = document_.GetActiveSession();
    return session != nullptr ? session->Window().GetStatusText() : std::u16string();
}
