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

namespace {

constexpr platform::UINT kConnect = 32816;
constexpr platform::UINT kConnectInTab = 32949;
constexpr platform::UINT kDisconnect = 32817;
constexpr platform::UINT kCloneSession = 32962;
constexpr platform::UINT kSftpTab = 32950;
constexpr platform::UINT kCloneInNewWindow = 33025;
constexpr platform::UINT kSendToNewWindow = 33026;
constexpr platform::UINT kCloseTab = 32953;
constexpr platform::UINT kNextTab = 32951;
constexpr platform::UINT kPreviousTab = 32952;
constexpr platform::UINT kFirstTabCommand = 59000;
constexpr platform::UINT kLastTabCommand = 59009;
constexpr platform::UINT kExit = 57665;
constexpr platform::UINT kSessionList = 32815;
constexpr platform::UINT kAutoPrint = 32811;
constexpr platform::UINT kEjectPage = 32930;
constexpr platform::UINT kCancelPrint = 32902;
constexpr platform::UINT kPrintScreen = 32803;  // run by the view
constexpr platform::UINT kLogSession = 32818;
constexpr platform::UINT kRawLogSession = 32904;
constexpr platform::UINT kTraceOptions = 32806;
constexpr platform::UINT kSaveSettingsNow = 32794;
constexpr platform::UINT kSessionOptions = 32814;
constexpr platform::UINT kClearScreen = 32796;
constexpr platform::UINT kClearScrollback = 32797;
constexpr platform::UINT kClearBoth = 32946;
constexpr platform::UINT kReset = 32798;
constexpr platform::UINT kReceiveAscii = 32901;
constexpr platform::UINT kSendXmodem = 32932;
constexpr platform::UINT kReceiveXmodem = 32933;
constexpr platform::UINT kSendYmodem = 33027;
constexpr platform::UINT kReceiveYmodem = 33028;
constexpr platform::UINT kZmodemUpload = 32812;
constexpr platform::UINT kStartRecording = 32975;
constexpr platform::UINT kStopRecording = 32976;
constexpr platform::UINT kCancelRecording = 32977;
constexpr platform::UINT kSendAscii = 32900;
constexpr platform::UINT kRunScript = 32878;
constexpr platform::UINT kCancelScript = 32879;
constexpr platform::UINT kFirstRecentScript = 32880;
constexpr platform::UINT kLastRecentScript = 32889;
constexpr platform::UINT kFirstRecentSession = 57616;
constexpr platform::UINT kLastRecentSession = 57631;
constexpr platform::UINT kLockSession = 33019;
constexpr platform::UINT kLaunchFileTransfer = 32937;
constexpr platform::UINT kTabFileTransfer = 32957;
constexpr platform::UINT kTabSessionOptions = 32963;
constexpr platform::UINT kConnectionCommand = 32931;
constexpr platform::UINT kRenameTab = 32948;
constexpr platform::UINT kPrintSetup = 57606;
constexpr platform::UINT kZmodemUploadList = 32809;
// The status bar's panes of the active session.
constexpr platform::UINT kConnectionPaneId = 59145;
constexpr platform::UINT kEmulationPaneId = 59142;
constexpr platform::UINT kElapsedPaneId = 59146;
// The tab menu's own commands.
constexpr platform::UINT kTabReconnect = 32877;
constexpr platform::UINT kTabDisconnect = 32964;

}  // namespace

const platform::MessageMap* TermDoc::ThisMessageMap() {
    using platform::MapCommand;
    using platform::MapCommandRange;
    using platform::MapUpdateCommand;
    using platform::MapUpdateCommandRange;
    static const platform::MessageMapEntry entries[] = {
        MapCommand<&TermDoc::OnConnect>(kConnect),
        MapCommand<&TermDoc::OnConnectInTab>(kConnectInTab),
        MapCommand<&TermDoc::OnDisconnect>(kDisconnect),
        MapUpdateCommand<&TermDoc::OnUpdateDisconnect>(kDisconnect),
        MapCommand<&TermDoc::OnCloneSession>(kCloneSession),
        MapUpdateCommand<&TermDoc::OnUpdateClone>(kCloneSession),
        MapCommand<&TermDoc::OnSftpTab>(kSftpTab),
        MapUpdateCommand<&TermDoc::OnUpdateSftpTab>(kSftpTab),
        MapCommand<&TermDoc::OnCloneInNewWindow>(kCloneInNewWindow),
        MapUpdateCommand<&TermDoc::OnUpdateClone>(kCloneInNewWindow),
        MapCommand<&TermDoc::OnSendToNewWindow>(kSendToNewWindow),
        MapUpdateCommand<&TermDoc::OnUpdateSendToNewWindow>(kSendToNewWindow),
        MapCommand<&TermDoc::OnCloseTab>(kCloseTab),
        MapCommand<&TermDoc::NextTab>(kNextTab),
        MapCommand<&TermDoc::PreviousTab>(kPreviousTab),
        MapCommandRange<&TermDoc::OnSelectTab>(kFirstTabCommand, kLastTabCommand),
        MapCommand<&TermDoc::OnExit>(kExit),
        MapUpdateCommand<&TermDoc::OnUpdateExit>(kExit),
        MapUpdateCommand<&TermDoc::OnUpdateSessionList>(kSessionList),
        MapCommand<&TermDoc::OnAutoPrint>(kAutoPrint),
        MapUpdateCommand<&TermDoc::OnUpdateAutoPrint>(kAutoPrint),
        MapCommand<&TermDoc::OnEjectPage>(kEjectPage),
        MapUpdateCommand<&TermDoc::OnUpdateEjectPage>(kEjectPage),
        MapCommand<&TermDoc::OnCancelPrint>(kCancelPrint),
        MapUpdateCommand<&TermDoc::OnUpdateCancelPrint>(kCancelPrint),
        MapUpdateCommand<&TermDoc::OnUpdatePrintScreen>(kPrintScreen),
        MapCommand<&TermDoc::OnLogSession>(kLogSession),
        MapUpdateCommand<&TermDoc::OnUpdateLogSession>(kLogSession),
        MapCommand<&TermDoc::OnRawLogSession>(kRawLogSession),
        MapUpdateCommand<&TermDoc::OnUpdateRawLogSession>(kRawLogSession),
        MapCommand<&TermDoc::OnTraceOptions>(kTraceOptions),
        MapUpdateCommand<&TermDoc::OnUpdateTraceOptions>(kTraceOptions),
        MapCommand<&TermDoc::OnSaveSettingsNow>(kSaveSettingsNow),
        MapUpdateCommand<&TermDoc::OnUpdateSessionOptions>(kSessionOptions),
        MapCommand<&TermDoc::OnClearScreen>(kClearScreen),
        MapCommand<&TermDoc::OnClearScrollback>(kClearScrollback),
        MapCommand<&TermDoc::OnClearBoth>(kClearBoth),
        MapCommand<&TermDoc::OnReset>(kReset),
        MapUpdateCommandRange<&TermDoc::OnUpdateUnlocked>(kClearScreen, kReset),
        MapUpdateCommand<&TermDoc::OnUpdateUnlocked>(kClearBoth),
        MapCommand<&TermDoc::OnReceiveAscii>(kReceiveAscii),
        MapUpdateCommand<&TermDoc::OnUpdateReceiveAscii>(kReceiveAscii),
        MapCommand<&TermDoc::OnSendXmodem>(kSendXmodem),
        MapCommand<&TermDoc::OnReceiveXmodem>(kReceiveXmodem),
        MapCommand<&TermDoc::OnSendYmodem>(kSendYmodem),
        MapCommand<&TermDoc::OnReceiveYmodem>(kReceiveYmodem),
        MapUpdateCommandRange<&TermDoc::OnUpdateTransfer>(kSendXmodem, kReceiveXmodem),
        MapUpdateCommandRange<&TermDoc::OnUpdateTransfer>(kSendYmodem, kReceiveYmodem),
        MapCommand<&TermDoc::OnStartZmodemUpload>(kZmodemUpload),
        MapUpdateCommand<&TermDoc::OnUpdateStartZmodemUpload>(kZmodemUpload),
        MapCommand<&TermDoc::OnStartRecording>(kStartRecording),
        MapUpdateCommand<&TermDoc::OnUpdateStartRecording>(kStartRecording),
        MapCommand<&TermDoc::OnStopRecording>(kStopRecording),
        MapCommand<&TermDoc::OnCancelRecording>(kCancelRecording),
        MapUpdateCommandRange<&TermDoc::OnUpdateRecording>(kStopRecording, kCancelRecording),
        MapCommand<&TermDoc::OnSendAscii>(kSendAscii),
        MapUpdateCommand<&TermDoc::OnUpdateConnectedUnlocked>(kSendAscii),
        MapCommand<&TermDoc::OnRunScript>(kRunScript),
        MapUpdateCommand<&TermDoc::OnUpdateRunScript>(kRunScript),
        MapCommand<&TermDoc::OnCancelScript>(kCancelScript),
        MapUpdateCommand<&TermDoc::OnUpdateCancelScript>(kCancelScript),
        MapCommandRange<&TermDoc::OnRecentScript>(kFirstRecentScript, kLastRecentScript),
        MapUpdateCommandRange<&TermDoc::OnUpdateRecentScript>(kFirstRecentScript,
                                                              kLastRecentScript),
        MapCommandRange<&TermDoc::OnRecentSession>(kFirstRecentSession, kLastRecentSession),
        MapCommand<&TermDoc::OnLaunchFileTransfer>(kLaunchFileTransfer),
        MapUpdateCommand<&TermDoc::OnUpdateLaunchFileTransfer>(kLaunchFileTransfer),
        MapCommand<&TermDoc::OnConnectionCommand>(kConnectionCommand),
        MapCommand<&TermDoc::OnLockSession>(kLockSession),
        MapUpdateCommand<&TermDoc::OnUpdateLockSession>(kLockSession),
        MapCommand<&TermDoc::OnRenameTab>(kRenameTab),
        MapCommand<&TermDoc::OnPrintSetup>(kPrintSetup),
        MapUpdateCommand<&TermDoc::OnUpdatePrintSetup>(kPrintSetup),
        MapCommand<&TermDoc::OnZmodemUploadList>(kZmodemUploadList),
        MapUpdateCommand<&TermDoc::OnUpdateUnlocked>(kZmodemUploadList),
        MapUpdateCommand<&TermDoc::OnUpdateStatusPane>(kConnectionPaneId),
        MapUpdateCommand<&TermDoc::OnUpdateStatusPane>(kEmulationPaneId),
        MapUpdateCommand<&TermDoc::OnUpdateStatusPane>(kElapsedPaneId),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<platform::Document>(entries);
    return &map;
}

// --- the tab bar: what a tab shows and its menu

std::u16string TermDoc::GetSessionTitle(const TermSession& session) {
    TermSession* tab = GetSessionAt(IndexOfTab(session));
    return tab != nullptr ? tab->Window().GetTitle() : std::u16string();
}

bool TermDoc::IsSessionConnected(const TermSession& session) {
    TermSession* tab = GetSessionAt(IndexOfTab(session));
    return tab != nullptr && tab->IsConnected();
}

bool TermDoc::HasNewOutput(const TermSession& session) {
    TermSession* tab = GetSessionAt(IndexOfTab(session));
    return tab != nullptr && tab->Window().HasNewOutput();
}

void TermDoc::ReportClosedUnseen(TermSession& session) {
    session.Window().ReportClosedUnseen();
}

ITermDoc::TabCommandState TermDoc::GetTabCommandState(int index, platform::UINT command) {
    TabCommandState state;
    TermSession* session = GetSessionAt(index);
    if (session == nullptr) {
        return state;
    }
    const bool unlocked = !session->Window().IsLocked();
    switch (command) {
        case kTabReconnect:
            state.enabled = session->CanReconnect();
            break;
        case kTabDisconnect:
            state.enabled = session->CanDisconnect();
            break;
        case kCloseTab:
            state.enabled = CanCloseTabAt(index);
            break;
        case kCloneSession:
        case kCloneInNewWindow:
            state.enabled = unlocked && session->CanOpenSftpTab(false);
            break;
        case kSftpTab:
            state.enabled = unlocked && session->CanOpenSftpTab(true);
            break;
        case kSendToNewWindow:
            state.enabled = CanSendToNewWindow(session);
            break;
        case kRenameTab:
            state.enabled = true;
            break;
        case kTabFileTransfer:
            state.enabled =
                !FileTransferSessionPath(*session).empty() && CanLaunchFileTransferApp();
            break;
        case kLockSession:
            state.enabled = session->HasConnectedOnce() && !session->Window().IsRecordingScript();
            state.text = unlocked ? u"Loc&k Session..." : u"Unloc&k Session...";
            break;
        case kTabSessionOptions:
            state.enabled = true;
            break;
        default:
            break;
    }
    return state;
}

void TermDoc::RunTabCommand(int index, platform::UINT command) {
    TermSession* session = GetSessionAt(index);
    if (session == nullptr || !GetTabCommandState(index, command).enabled) {
        return;
    }
    const YUnknownPointer<TermSession> hold(session);
    switch (command) {
        case kTabReconnect:
            session->Reconnect();
            break;
        case kTabDisconnect:
            DisconnectTabAt(index);
            break;
        case kCloseTab:
            CloseTabAt(index);
            break;
        case kCloneSession:
            CloneOrSftpTab(*session, false);
            break;
        case kCloneInNewWindow:
            CloneInNewWindow(*session);
            break;
        case kSftpTab:
            CloneOrSftpTab(*session, true);
            break;
        case kSendToNewWindow:
            SendToNewWindow(index);
            break;
        case kLockSession:
            LockOrUnlockSession(*session);
            break;
        case kTabFileTransfer:
            LaunchFileTransfer(FileTransferSessionPath(*session));
            break;
        case kTabSessionOptions:
            // The tab's session becomes the active one, whose options the view's command
            // opens.
            ActivateSession(*session);
            window_->PostCommand(kSessionOptions);
            break;
        default:
            break;
    }
}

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
    TermSession* session = GetActiveSession();
    return session != nullptr && !session->Window().IsLocked();
}

bool TermDoc::ActiveConnectedUnlocked() {
    return ActiveUnlocked() && GetActiveSession()->IsConnected();
}

bool TermDoc::HasDefaultPrinter() {
    return windowHost_->HasDefaultPrinter();
}

bool TermDoc::ActiveHasPrintSink() {
    TermSession* session = GetActiveSession();
    return session != nullptr && session->GetEmulator() != nullptr &&
           session->GetEmulator()->HasPrintSink();
}

// --- connecting, tabs and windows

void TermDoc::OnConnect() {
    ConnectFromDialog(u"Connect", false);
}

void TermDoc::OnConnectInTab() {
    ConnectFromDialog(u"Connect in Tab", true);
}

void TermDoc::OnDisconnect() {
    TermSession* session = GetActiveSession();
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
        CloneOrSftpTab(*session, false);
    }
}

void TermDoc::OnSftpTab() {
    if (TermSession* session = GetActiveSession()) {
        CloneOrSftpTab(*session, true);
    }
}

void TermDoc::OnUpdateClone(platform::CmdUI* ui) {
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

bool TermDoc::CanSendToNewWindow(TermSession* session) {
    return session != nullptr && session->IsConnected() && !session->Window().IsLocked() &&
           GetSessionCount() > 1;
}

void TermDoc::OnSendToNewWindow() {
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
    const int index = static_cast<int>(id - kFirstTabCommand);
    if (index < GetSessionCount()) {
        ActivateSession(SessionOf(index));
        window_->SelectTab(index);
    }
}

void TermDoc::OnExit() {
    window_->PostClose();
}

void TermDoc::OnUpdateExit(platform::CmdUI* ui) {
    ui->Enable(GetGlobalConfig()->Get(opt::global::DisableClose) == 0 || CountConnected() == 0);
}

void TermDoc::LaunchFileTransfer(const std::u16string& sessionPath) {
    // The file-transfer program opens on the same configuration folder, and on the session
    // when one is given; each value is an argument of its own.
    std::u16string folder;
    if (const auto* store = dynamic_cast<YIniFileStoreFactory*>(GetProfileStoreFactory())) {
        folder = ToU16String(store->GetRootFolder());
    }
    std::vector<std::u16string> arguments{u"/F", folder};
    if (!sessionPath.empty()) {
        arguments.insert(arguments.end(), {u"/S", sessionPath});
    }
    LaunchFileTransferApp(arguments);
}

void TermDoc::OnLaunchFileTransfer() {
    SessionConfig* config = GetActiveSessionConfig();
    const ConnectConfig* connect = config != nullptr ? config->GetTermConnectConfig() : nullptr;
    const bool adHoc = connect == nullptr || connect->PassParameters() != 0;
    LaunchFileTransfer(adHoc ? std::u16string() : ToU16String(config->GetSessionPath()));
}

void TermDoc::OnUpdateLaunchFileTransfer(platform::CmdUI* ui) {
    ui->Enable(CanLaunchFileTransferApp());
}

void TermDoc::OnConnectionCommand() {
    TermSession* session = GetActiveSession();
    if (const YUnknownPointer<TermStream> stream =
            session != nullptr ? session->GetStream() : YUnknownPointer<TermStream>();
        stream.IsValid()) {
        stream->RunConnectionCommand();
    }
}

void TermDoc::OnUpdateSessionList(platform::CmdUI* ui) {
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

void TermDoc::OnEjectPage() {
    if (TermSession* session = GetActiveSession()) {
        session->Printing().EjectPage();
    }
}

void TermDoc::OnUpdateEjectPage(platform::CmdUI* ui) {
    TermSession* session = GetActiveSession();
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
    traceFlag_ = traceFlag_ != 0 ? 0 : 1;
    // Sessions with a "Trace Level" of their own keep it.
    for (int i = 0; i < GetSessionCount(); ++i) {
        SessionConfig* config = SessionOf(i).GetSessionConfigObject();
        ConnectConfig* connect = config != nullptr ? config->GetTermConnectConfig() : nullptr;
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
        screen.SetCursorRow(0);
        screen.SetCursorColumn(0, true);
        screen.EraseInDisplay(2, true);
    }
}

void TermDoc::OnClearScrollback() {
    if (TermSession* session = GetActiveSession()) {
        session->GetScreen().ClearScrollback();
        UpdateViews(kUpdateNone, 0);
    }
}

void TermDoc::OnClearBoth() {
    OnClearScreen();
    OnClearScrollback();
}

void TermDoc::OnReset() {
    TermSession* session = GetActiveSession();
    if (session == nullptr || session->GetEmulator() == nullptr) {
        return;
    }
    ITermSession& face = *session;
    session->Window().ResetPalette();
    face.SetFlowHold(false);
    window_->ShowCursor(false);
    session->GetEmulator()->Reset();
    session->GetScreen().EraseInDisplay(TERM_ERASE_ALL_NO_SAVE, true);
    session->GetScreen().ClearScrollback();
    window_->ShowCursor(true);
    UpdateViews(kUpdateNone, 0);
    face.SetHoldScreen(false);
}

void TermDoc::OnUpdateUnlocked(platform::CmdUI* ui) {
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
    ui->SetCheck(session != nullptr && session->Log().GetReceiveCapture().IsOpen() ? 1 : 0);
}

void TermDoc::OnSendXmodem() {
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
    ui->Enable(ActiveConnectedUnlocked() && !GetActiveSession()->Transfers().HasTransfer());
}

void TermDoc::OnStartZmodemUpload() {
    TermSession* session = GetActiveSession();
    SessionConfig* config = session != nullptr ? session->GetSessionConfigObject() : nullptr;
    if (config != nullptr && session->IsConnected()) {
        const YUnicodeString command = config->Get(opt::ZModemReceiveCommand);
        session->Send().Strings().SendString(ToU16View(command));
    }
}

void TermDoc::OnUpdateStartZmodemUpload(platform::CmdUI* ui) {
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
    ui->Enable(ActiveUnlocked() && GetActiveSession()->Window().IsRecordingScript());
}
