// The program's application object: start-up, the first window and the exit.
#include "terminal/app/term_app.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>

#include "foundation/console_destination.h"
#include "foundation/messages.h"
#include "foundation/msg_deferred_procedure_dispatcher.h"
#include "foundation/path_variables.h"
#include "foundation/paths.h"
#include "foundation/string_array.h"
#include "foundation/string_split.h"
#include "foundation/timer_queue_win32.h"
#include "foundation/trace.h"
#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/firewall_migration.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/protocol_loader.h"
#include "linkdesk/config/protocol_plugin_interface.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/connect/connect_dialog_exports.h"
#include "linkdesk/messages.h"
#include "linkdesk/options/global_options_dialog.h"
#include "net/deferred_delivery.h"
#include "net/hostname_resolver.h"
#include "net/socket_timers.h"
#include "ondrel/messages.h"
#include "platform/drawing/system_colors.h"
#include "platform/errors.h"
#include "platform/framework/app_state.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/resource_images.h"
#include "platform/framework/wnd.h"
#include "platform/shared_library.h"
#include "platform/window/window.h"
#include "platform/window/window_peers.h"
#include "platform/window/window_styles.h"
#include "profile/ini_file_store.h"
#include "profile/policies.h"
#include "profile/registry_store.h"
#include "terminal/app/config_folder_choice.h"
#include "terminal/app/file_type_icons.h"
#include "terminal/app/further_instance.h"
#include "terminal/app/global_options_services.h"
#include "terminal/app/instance_handover.h"
#include "terminal/app/message_loops.h"
#include "terminal/app/ondrel_module.h"
#include "terminal/app/plugin_services.h"
#include "terminal/app/process_objects.h"
#include "terminal/app/report_routing.h"
#include "terminal/app/settings_transfer_run.h"
#include "terminal/app/top_level_thread.h"
#include "terminal/app/top_level_thread_list.h"
#include "terminal/document/main_term_view_frame.h"
#include "terminal/frame/dialogs/quick_connect_dialog.h"
#include "terminal/frame/main/global_options_command.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/session/session_monitor.h"
#include "terminal/session/window/ansi_color_table.h"

namespace {

// The exit code of a run that could not show its window.
constexpr int kNoWindowExitCode = 1;
constexpr char16_t kDefaultSession[] = u"Default";

// Set for the lifetime of the application object, so TermApp::Get() answers null before and after
// it.
TermApp* runningApp = nullptr;

// The connect dialog's Quick Connect: the program's dialog for the folder; on IDOK the
// connection made, with a reference for the caller.
int RunQuickConnect(const char16_t* folder, ISessionConfig** result) {
    // A null folder is passed on as an empty one.
    QuickConnectDialog dialog(YUnicodeString(folder != nullptr ? folder : u""));
    const int answer = static_cast<int>(dialog.DoModal());
    // The reference keeps the connection alive after the dialog, a local object, has gone. On any
    // other end `result` is left as it was, so a caller must not read it on the answer alone
    // unless it set it beforehand.
    if (answer == platform::IDOK && result != nullptr && dialog.GetSessionConfig() != nullptr) {
        *result = dialog.GetSessionConfig();
        (*result)->AddRef();
    }
    return answer;
}

// Sessions watched by other programs need the SSH2 plug-in's monitor server: its export is
// remembered when that plug-in is loaded.
void FindMonitorServer() {
    ConnectProtocolTable& table = GetConnectProtocolTable();
    for (int i = 0; i < table.GetSize(); ++i) {
        const ConnectProtocolTableElement& row = table[i];
        // Rows whose library is not loaded have no module. The file name is compared without its
        // extension and with case: "plugins/SSH2.so" has the stem "SSH2", while "libSSH2.so" would
        // be passed over.
        if (row.module == nullptr ||
            std::filesystem::path(std::u16string(row.libraryPath)).stem() != "SSH2") {
            continue;
        }
        if (platform::FARPROC start = platform::GetProcAddress(row.module, "StartMonitorServer")) {
            SetMonitorServerStarter(reinterpret_cast<StartMonitorServerFunction>(start));
        }
        // The first matching row ends the search, even when its module has no such export; then no
        // starter is set here.
        return;
    }
}

// The store factory configuration stores are opened with: the INI files of the chosen
// folder once it is set, else the registry.
YProfileStoreFactory* installedFactory = nullptr;

YProfileStoreFactory* CurrentStoreFactory() {
    // Made at the first call and kept until the process ends, so the registry root is asked for
    // once.
    static YRegistryStoreFactory registry(platform::HKEY_CURRENT_USER, GetMakerRegistryRoot());
    return installedFactory != nullptr ? installedFactory : &registry;
}

}  // namespace

TermApp::TermApp() : platform::WinApp(u"Ondrel") {
    runningApp = this;
}

TermApp::~TermApp() {
    runningApp = nullptr;
}

TermApp* TermApp::Get() {
    return runningApp;
}

// Takes ownership. Icons set before StartUp reaches its file-type step are used there instead of a
// new object.
void TermApp::SetFileTypeIcons(std::unique_ptr<FileTypeIcons> icons) {
    fileTypeIcons_ = std::move(icons);
}

bool TermApp::InitApplication() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    GetOndrelModule();
    if (!platform::WinApp::InitApplication()) {
        return false;
    }
    platform::WNDCLASSW windowClass{};
    windowClass.style = platform::CS_DBLCLKS | platform::CS_HREDRAW | platform::CS_VREDRAW;
    // The framework's procedure, so that a frame sees its own creation; a window of the
    // class without an object (the hidden main window) gets the default handling.
    windowClass.lpfnWndProc = &platform::Wnd::Procedure;
    windowClass.cbWndExtra = 4;
    // A system colour stands in for a brush as its index plus one, so that index 0 does not look
    // like a null brush: COLOR_WINDOW is 5 and is stored as 6.
    windowClass.hbrBackground = reinterpret_cast<platform::HBRUSH>(
        static_cast<platform::UINT_PTR>(platform::COLOR_WINDOW + 1));
    // The same name serves the single-instance search and the hidden window in StartUp, so all of
    // them must keep using this constant.
    windowClass.lpszClassName = MainFrame::kWindowClassName;
    return platform::RegisterClassW(&windowClass) != 0;
}

// Without a display the report becomes one line on the console, so start-up failures can be told
// before any window is possible.
void TermApp::Show(const IReportMessageParams& report) {
    if (canShowWindows_) {
        ShowReportBox(report);
        return;
    }
    YConsoleDestination::ConsolePrint(u"Ondrel: %1\n", report.GetSingleLineText());
}

// Only running out of memory is caught here; other exceptions pass through to the caller.
bool TermApp::InitInstance() {
    try {
        return StartUp();
    } catch (const std::bad_alloc&) {
        // Start-up that runs out of memory ends with a message, never an abort.
        Show(YReportMessageParams(platform::ERROR_NOT_ENOUGH_MEMORY));
        exitCode_ = kNoWindowExitCode;
        return false;
    }
}

// False means that this process opens no window: another instance took the work, a settings
// transfer ran, or a step failed. `exitCode_` is changed only on paths that give a code of their
// own. Once the first window's thread is created, each early return must call Discard on it,
// because it is resumed only at the very end.
bool TermApp::StartUp() {
    ProcessServices* services = GetProcessServices();
    if (services != nullptr && services->threadPool.IsValid()) {
        // Remembered so that ExitInstance stops the pool only if it was started.
        poolStarted_ = services->threadPool->Start();
    }
    std::error_code failed;
    // The overload with an error code does not throw when the current folder cannot be read, for
    // example because it was deleted; the root for relative paths is then left unset here.
    const std::filesystem::path current = std::filesystem::current_path(failed);
    if (!failed) {
        SetRelativePathRoot(YUnicodeString(current.c_str()));
    }

    YReportMessageParams report;
    if (!commandLine_.Parse(commandLineText_.c_str(), report)) {
        Show(report);
        return false;
    }
    // Diagnostics for developers go to the trace file only when asked for.
    if (commandLine_.ExtractSwitch(u"/TRACE")) {
        EnableTrace(true);
    }
    if (commandLine_.ExtractSwitch(u"/T")) {
        // The configuration folder is not chosen yet: the running instance must use the one
        // this start finds without asking.
        const YUnicodeString folder =
            SubstitutePathVariables(ConfigFolderChoice(u"Ondrel", GetModuleDirectory())
                                        .FolderFoundAtOnce(commandLine_.GetConfigFolder()));
        // An empty folder means that none was found without asking, so no handover is tried. Any
        // answer other than Taken lets this start go on as a normal one.
        if (!folder.IsEmpty() && InstanceHandover::SendToRunningInstance(
                                     MainFrame::kOpenAsTabsMessage, {commandLineText_},
                                     ToU16String(folder), true) == HandoverResult::Taken) {
            return false;
        }
    }

    resolver_.Attach(new net::YThreadedHostnameResolver());
    // The net library is given plain pointers to the resolver, the dispatcher and the timer queue.
    // ExitInstance therefore clears each of them there before it releases the object.
    net::SetHostnameResolver(resolver_.Get());
    if (services != nullptr) {
        // From here on the program-wide router queues its boxes to this dispatcher; until now it
        // showed them at once on the calling thread.
        services->dispatcher.Attach(new YMsgDeferredProcedureDispatcher());
        net::SetDeferredProcedureDispatcher(services->dispatcher.Get());
    }
    timerQueue_.Attach(new YTimerQueueWin32());
    net::SetTimerQueue(timerQueue_.Get());

    LinkdeskDllInit(u"Ondrel", &GetCallingThreadReportRouter);
    const YUnicodeString programFolder = GetModuleDirectory();
    {
        PluginServicesTable table;
        bool interactive = canShowWindows_;
        // Set before the load, so that ExitInstance also unloads the plug-ins that came in before
        // a failure.
        pluginsLoaded_ = true;
        // The library's dialogs decide by the running product which sessions open here.
        SetCurrentAppProductID(kProductOndrel);
        if (!LoadConnectionProtocolDlls(table.Get(), kProductOndrel, programFolder, nullptr,
                                        interactive, report)) {
            // With this code the program ends without a message, but still with exit code 1.
            if (report.GetCode() != LDK_E_EXIT_APPLICATION) {
                Show(report);
            }
            exitCode_ = kNoWindowExitCode;
            return false;
        }
    }
    // Has to follow the load, because it searches the protocol table for loaded modules.
    FindMonitorServer();
    // The function is handed over rather than a factory, so that a call made after the folder is
    // chosen gets the INI files instead of the registry.
    LinkdeskDllInitProfileFactory(&CurrentStoreFactory);

    // The store is installed on the chosen folder before anything (an import, the copy to
    // a U3 drive) reads or saves settings there.
    ConfigFolderChoice folder(u"Ondrel", programFolder, [this](const YUnicodeString& expanded) {
        storeFactory_ = std::make_unique<YIniFileStoreFactory>(expanded);
        // A plain pointer to what `storeFactory_` owns. The two change together: it is set right
        // after the factory is made, and ExitInstance clears it before the factory goes.
        installedFactory = storeFactory_.get();
    });
    // Must come before Choose, which could otherwise try to ask the user on a machine without a
    // display.
    folder.SetCanShowDialogs(canShowWindows_);
    if (!folder.Choose(commandLine_.GetConfigFolder())) {
        exitCode_ = kNoWindowExitCode;
        return false;
    }
    configFolder_ = folder.GetFolder();
    // Only a folder given on the command line is passed to further instances. It goes in its
    // expanded form and in quotes, so a path with spaces stays one argument, as in /F "/home/me/my
    // config".
    if (!commandLine_.GetConfigFolder().IsEmpty()) {
        newInstanceOptions_ += u" /F \"" + std::u16string(folder.GetExpandedFolder()) + u"\"";
    }
    // The expanded path is the one sent with a handover to a running instance, and the one
    // GetConfigFolderPath returns.
    configFolderPath_ = folder.GetExpandedFolder();

    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (!global.IsValid()) {
        exitCode_ = kNoWindowExitCode;
        return false;
    }
    LinkdeskDllInitApplicationCommandLine({u"/F", std::u16string(folder.GetExpandedFolder())});
    options_.SetMaxCols(static_cast<int>(global->Get(opt::global::MaxColumns)));

    // The option comes from the configuration, so this test can only run once the folder is
    // chosen. This process has no window of the class yet, so one found here belongs to another
    // start. `exitCode_` stays 0, since bringing that window forward is a success.
    if (global->Get(opt::global::SingleInstance) != 0) {
        if (const platform::HWND other =
                platform::FindWindowW(MainFrame::kWindowClassName, nullptr)) {
            // Restored first, because bringing a minimised window to the foreground does not open
            // it.
            if (platform::IsIconic(other)) {
                platform::ShowWindow(other, platform::SW_RESTORE);
            }
            platform::SetForegroundWindow(other);
            return false;
        }
    }
    // A configuration the folder does not hold yet ("Version" absent) is written first, so
    // that an export of a new folder holds its defaults.
    {
        YProfileStore store(true, CurrentStoreFactory());
        YProfileKey key(store.GetRootKey(), u"Global");
        YUnicodeString version;
        // Only the presence of the value matters; the version read is not used.
        if (!key.GetString(u"Version", version)) {
            SaveGlobalConfig(true);
        }
    }
    // Stands before the display check below, so that exports and imports also run without an X
    // display. True means that a transfer was asked for, whether or not it succeeded.
    if (RunSettingsTransfer()) {
        return false;
    }
    platform::DWORD scriptingDisabled = 0;
    // Scripting is disabled only when the policy exists and is not 0. In any other case the flag
    // is cleared, so each start follows the policy as it is now.
    global->SetDisableAllScripting(GetPolicyDword(kPolicyDisableAllScripting, scriptingDisabled) &&
                                   scriptingDisabled != 0);
    // Older releases kept the proxy among the global options: it becomes a named firewall
    // once.
    if (!global->Get(opt::global::QltnFirewallMigrated)) {
        MigrateQLTNFirewall();
        {
            YLock lock(global.Get());
            global->Set(opt::global::QltnFirewallMigrated, true);
        }
        SaveGlobalConfig(false);
    }
    if (!canShowWindows_) {
        YConsoleDestination::ConsolePrint(
            u"Ondrel: no X display can be reached (is DISPLAY set?)\n");
        exitCode_ = kNoWindowExitCode;
        return false;
    }

    // Later starts of the program find this one's windows and hand their work to them.
    sharingWindows_ = platform::ShareWindowsWithOtherProcesses() != 0;
    threads_ = std::make_unique<TopLevelThreadList>(platform::GetCurrentThreadId());
    // The callback lets this window's thread open further windows through StartWindow, which gives
    // every new thread the same callback.
    auto* first = new TopLevelThread(
        *threads_,
        [this](std::vector<QueuedSessionDescriptor>& queue, const WindowPlacement& placement,
               bool showStartupDialogs) {
            return StartWindow(queue, placement, showStartupDialogs);
        },
        *this);
    if (!first->Create()) {
        return false;
    }
    // Every session's palette starts from the ANSI colours of this start.
    {
        const CustomColors ansi = global->Get(opt::global::AnsiColorRgb);
        AnsiColors table{};
        // std::copy checks no bounds, so the option must not hold more colours than the table has
        // entries.
        std::copy(std::begin(ansi.colors), std::end(ansi.colors), table.begin());
        SetAnsiColorTable(table);
    }
    // No help viewer exists yet: the connect dialog offers none.
    LinkdeskDllInitGUI(GetAppIcon(), &RunQuickConnect, &TermApp::SessionOptionsCallback, nullptr);
    MainTermViewFrame::SetSessionOptionsOpener(
        [this](ISessionConfig& config, bool connected, bool locked) {
            return OpenSessionOptions(config, connected, locked);
        });
    options_.SetArguments(commandLine_.GetScriptArguments());
    if (const YUnicodeString& menuFile = commandLine_.GetMenuToolbarName(); !menuFile.IsEmpty()) {
        // Added after a possible /F, each option starting with a space, so that the string can
        // grow by simple appending.
        newInstanceOptions_ += u" /MENU_TOOLBAR \"" + std::u16string(menuFile) + u"\"";
    }
    commandLine_.ExtractSwitch(u"/TIME");

    std::vector<YUnknownPointer<ISessionConfig>> sessions;
    // Must come before the IsConnectDialogOnly test below: when there are arguments, this call is
    // what hands them to `options_`.
    CollectStartupSessions(sessions);
    // Only the first session decides whether the start goes on. The report gets two inserts in a
    // fixed order, the protocol (empty when there is no session) and the program's name.
    if (sessions.empty() || !sessions.front()->HasValidTerminalConfig()) {
        YReportMessageParams noProtocol(OND_E_NO_PROTOCOL_FOR_START_SESSION);
        noProtocol.AddInsert(sessions.empty() ? YUnicodeString()
                                              : sessions.front()->GetTerminalProtocol());
        noProtocol.AddInsert(u"Ondrel");
        Show(noProtocol);
        first->Discard();
        return false;
    }
    // The chosen sessions replace the collected ones. A false answer is also the normal end when a
    // running instance took them, and the thread made above is then discarded unused.
    if (options_.IsConnectDialogOnly() && !ChooseSessionsForNewWindow(sessions)) {
        first->Discard();
        return false;
    }
    for (const YUnknownPointer<ISessionConfig>& session : sessions) {
        first->QueueSession(session.Get());
    }
    // The file-transfer program's file types, with their icons, when it is installed here.
    if (IsFerrowinInstalled()) {
        if (!fileTypeIcons_) {
            fileTypeIcons_ = std::make_unique<FileTypeIcons>();
        }
        // A failure here ends the start, so Prepare is called only when the file-transfer program
        // is installed.
        if (!fileTypeIcons_->Prepare()) {
            first->Discard();
            return false;
        }
    }
    // The windows' Global Options command, with this run's printer and file types.
    InstallGlobalOptionsServices(fileTypeIcons_.get(), [this] { return HasDefaultPrinter(); });

    // The main thread's own window: message-only, so never found by a later start.
    hiddenWindow_ = platform::CreateWindowExW(0, MainFrame::kWindowClassName, u"MsgWindow",
                                              MainFrame::kFrameStyle, platform::CW_USEDEFAULT,
                                              platform::CW_USEDEFAULT, 0, 0, platform::HWND_MESSAGE,
                                              nullptr, nullptr, nullptr);
    if (hiddenWindow_ == nullptr) {
        first->Discard();
        return false;
    }
    // Last on purpose: from here the window's thread runs beside this one, so its sessions, the
    // options and the services have to be in place.
    first->ResumeThread();
    return true;
}

std::u16string TermApp::GetConfigFolderPath() {
    return ToU16String(configFolderPath_);
}

std::u16string TermApp::GetMenuToolbarFile() {
    const YUnicodeString& file = commandLine_.GetMenuToolbarName();
    return ToU16String(file);
}

// True means that this process has to open the sessions; false covers both a cancelled dialog and
// sessions that a running instance took. The vector is emptied first, so after a cancel the
// caller's earlier sessions are gone.
bool TermApp::ChooseSessionsForNewWindow(std::vector<YUnknownPointer<ISessionConfig>>& sessions) {
    sessions.clear();
    if (ShowConnectDialog(u"Connect", true, true) != platform::IDOK) {
        return false;
    }
    std::vector<std::u16string> paths;
    for (unsigned int i = 0; i < GetConnectDialogSessionConfigCount(); ++i) {
        YUnknownPointer<ISessionConfig> session;
        session.Attach(GetConnectDialogSessionConfig(i));
        // An entry without a configuration is skipped, so `paths` and `sessions` stay in step and
        // may be shorter than the dialog's count.
        if (session.IsValid()) {
            const YUnicodeString& path = session->GetSessionPath();
            paths.emplace_back(path, static_cast<std::size_t>(path.GetLength()));
            sessions.push_back(session);
        }
    }
    // The dialog's own list can go now, because the vector holds the chosen sessions.
    CleanupConnectDialogSessionConfigs();
    // A running instance opens them in a new window of its own; without one (or when it
    // does not take them) this process opens them.
    return InstanceHandover::SendToRunningInstance(MainFrame::kOpenInNewWindowMessage, paths,
                                                   ToU16String(configFolderPath_),
                                                   false) != HandoverResult::Taken;
}

bool TermApp::RunSettingsTransfer() {
    // Export is looked for first: with both switches on the command line, only the export runs.
    for (const char16_t* name : {u"/EXPORT", u"/IMPORT"}) {
        if (!commandLine_.HasSwitch(name)) {
            continue;
        }
        YUnicodeString file;
        YReportMessageParams report;
        if (!commandLine_.ExtractSwitchValue(name, file, report, true) || file.IsEmpty()) {
            // A switch that is there but has an empty value may leave the report without an error.
            // One is filled in, naming the switch, so that the printed line is never blank.
            if (report.GetCode() == 0) {
                report.Reset(YRK_E_SWITCH_REQUIRES_PARAMETERS);
                report.AddInsert(name);
            }
            // Printed on the console even when a display exists, as the transfer's other output
            // is.
            YConsoleDestination::ConsolePrint(u"Ondrel: %1\n", report.GetSingleLineText());
            exitCode_ = SettingsTransferRun::kFailedExitCode;
            return true;
        }
        const bool exporting = name[1] == u'E';
        exitCode_ =
            exporting ? SettingsTransferRun::Export(file) : SettingsTransferRun::Import(file);
        return true;
    }
    return false;
}

// The first source that applies wins: the command line's arguments, then the automatic sessions,
// then the default session. The vector may stay empty, which StartUp reports as a start without a
// protocol.
void TermApp::CollectStartupSessions(std::vector<YUnknownPointer<ISessionConfig>>& sessions) {
    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (commandLine_.HasArguments()) {
        options_.Process(commandLine_, global.Get(), sessions);
        return;
    }
    if (global->Get(opt::global::UseAutoSession) != 0) {
        CollectAutoSessions(sessions);
        return;
    }
    YUnknownPointer<ISessionConfig> session = TopLevelThread::DefaultSession();
    if (session.IsValid()) {
        sessions.push_back(session);
    }
}

// Turns the option's list of names into sessions. Names that cannot be used are gathered into one
// warning, and the usable ones still open.
void TermApp::CollectAutoSessions(std::vector<YUnknownPointer<ISessionConfig>>& sessions) {
    const YUnicodeString names = GetGlobalConfig()->Get(opt::global::AutoSessionName);
    YStringArray asked;
    YStringArray separators;
    // The names are separated by colons: "web:mail" asks for two sessions, "web" and "mail".
    separators.Add(YUnicodeString(u":"));
    SplitStringWithQuotes(names, asked, separators, YStringArray(), true, false);
    SessionDatabase database;
    YStringArray found;
    YStringArray missing;
    database.ExpandPaths(asked, found, missing);
    for (int i = 0; i < found.GetSize(); ++i) {
        const YUnicodeString& name = found[i];
        // The default session is passed over in any letter case and with or without the leading
        // backslash. It is not reported as missing, and it opens only as the fallback at the end.
        if (name.CompareNoCase(u"default") == 0 || name.CompareNoCase(u"\\default") == 0) {
            continue;
        }
        YUnknownPointer<ISessionConfig> session;
        session.Attach(database.Lookup(name));
        bool valid = session.IsValid() && session->HasValidTerminalConfig();
        if (valid) {
            const YUnicodeString protocol = session->GetTerminalProtocol();
            ConnectConfig* connect = session->GetTermConnectConfig();
            // TAPI and Serial sessions connect without a host name. Any other protocol needs
            // connection settings with a host, so an SSH2 session with an empty host name goes to
            // the warning.
            valid = protocol.CompareNoCase(u"TAPI") == 0 ||
                    protocol.CompareNoCase(u"Serial") == 0 ||
                    (connect != nullptr && !connect->GetHostname().IsEmpty());
        }
        if (valid) {
            sessions.push_back(session);
        } else {
            // Joins the names that ExpandPaths did not find, so that the user gets one message for
            // both kinds.
            missing.Add(name);
        }
    }
    if (missing.GetSize() > 0) {
        YUnicodeString list;
        for (int i = 0; i < missing.GetSize(); ++i) {
            // A copy, since the leading backslash is cut off for display: "\work\web" is listed as
            // "work\web".
            YUnicodeString name = missing[i];
            if (name.GetLength() > 0 && name[0] == u'\\') {
                name = name.Mid(1);
            }
            if (i > 0) {
                list += u"\n";
            }
            list += name;
        }
        YReportMessageParams warning(OND_W_AUTO_SESSIONS_INVALID);
        warning.AddInsert(list);
        Show(warning);
    }
    // Nothing usable was named, so the default session stands in. It is not checked here; StartUp
    // tests its terminal configuration, and a failed lookup leaves the vector empty.
    if (sessions.empty()) {
        YUnknownPointer<ISessionConfig> session;
        session.Attach(database.Lookup(kDefaultSession));
        if (session.IsValid()) {
            sessions.push_back(session);
        }
    }
}

bool TermApp::StartWindow(std::vector<QueuedSessionDescriptor>& queue,
                          const WindowPlacement& placement, bool showStartupDialogs) {
    // There is no thread list before StartUp makes it or after ExitInstance drops it, and a window
    // is never opened without a session.
    if (!threads_ || queue.empty()) {
        return false;
    }
    auto* thread = new TopLevelThread(
        *threads_,
        [this](std::vector<QueuedSessionDescriptor>& next, const WindowPlacement& nextPlacement,
               bool showDialogs) { return StartWindow(next, nextPlacement, showDialogs); },
        *this);
    // The descriptors are moved only after this succeeds, so on false the caller still has its
    // queue intact.
    if (!thread->Create()) {
        return false;
    }
    for (QueuedSessionDescriptor& descriptor : queue) {
        thread->QueueDescriptor(std::move(descriptor));
    }
    // The dialogs flag and the placement are set before the thread is resumed, so that it never
    // runs with them missing.
    thread->SetShowStartupDialogs(showStartupDialogs);
    thread->SetInitialPosition(placement);
    thread->ResumeThread();
    return true;
}

// Takes down what StartUp built, and copes with a start that stopped at any step: flags and null
// tests skip what was never made. The window threads come first, because they use the dispatcher,
// the timers, the resolver and the plug-ins that go after them.
int TermApp::ExitInstance() {
    // Every window ends before the services it uses.
    if (sharingWindows_) {
        // Ends first, so that no later start finds a window that is about to close and hands its
        // work to it.
        platform::StopSharingWindows();
    }
    if (threads_) {
        threads_->JoinAll();
    }
    if (hiddenWindow_ != nullptr) {
        // A window can be destroyed only by the thread that created it, here the main thread.
        platform::DestroyWindow(hiddenWindow_);
        hiddenWindow_ = nullptr;
    }
    ProcessServices* services = GetProcessServices();
    // Cleared in the net library before the dispatcher is released, so that nothing new is queued
    // to it through there. The timer queue and the resolver follow the same order.
    net::SetDeferredProcedureDispatcher(nullptr);
    if (services != nullptr) {
        // Its end runs what is still queued, here, while the plug-ins are loaded.
        services->dispatcher = YUnknownPointer<YMsgDeferredProcedureDispatcher>();
    }
    net::SetTimerQueue(nullptr);
    timerQueue_ = YUnknownPointer<YTimerQueueWin32>();
    net::SetHostnameResolver(nullptr);
    resolver_ = YUnknownPointer<net::YThreadedHostnameResolver>();
    // The pool stops before the plug-ins are unloaded, since a worker still running plug-in code
    // would lose that code under its feet.
    if (poolStarted_ && services != nullptr && services->threadPool.IsValid()) {
        services->threadPool->Stop();
    }
    if (pluginsLoaded_) {
        UnloadConnectionProtocolDlls();
    }
    // Drops the plain pointer to the icons before `fileTypeIcons_` releases them.
    SetGlobalOptionsServices({});
    GlobalOptionsDialog::DeleteStateMap();
    fileTypeIcons_.reset();
    // The pointer goes before the factory it points to; CurrentStoreFactory answers with the
    // registry from here on.
    installedFactory = nullptr;
    storeFactory_.reset();
    // Released only after JoinAll above, because every window thread was made with a reference to
    // this list.
    threads_.reset();
    const int code = platform::WinApp::ExitInstance();
    // A code set during start-up or by a settings transfer wins over the framework's; 0 means that
    // none was set.
    return exitCode_ != 0 ? exitCode_ : code;
}

bool TermApp::WaitForSession(TermSession& session, int& outcome) {
    return message_loops::WaitForSession(session, outcome);
}

int TermApp::RunModalLoop(const std::function<int()>& condition) {
    return message_loops::RunModalLoop(condition);
}

bool TermApp::PumpOnce() {
    return message_loops::PumpOnce();
}

bool TermApp::LaunchNewInstance(const std::u16string& extraArguments) {
    // The position and the column limit are read at each launch, so the new instance gets the
    // options as they are now, not as they were at start-up.
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    FurtherInstanceOptions further;
    further.newInstanceOptions = newInstanceOptions_;
    further.xPosition = static_cast<int>(global->Get(opt::global::XPosition));
    further.yPosition = static_cast<int>(global->Get(opt::global::YPosition));
    further.maxColumns = static_cast<int>(global->Get(opt::global::MaxColumns));
    further.noMenu = options_.IsNoMenu();
    further.noToolbar = options_.IsNoToolbar();
    further.noSave = options_.IsNoSave();
    further.noSelect = options_.IsNoSelect();
    // The program is looked for beside this one under the application's name, without an
    // extension: the folder "/opt/ondrel" and the name "Ondrel" give "/opt/ondrel/Ondrel".
    const std::u16string program =
        (std::filesystem::path(std::u16string(GetModuleDirectory())) / platform::AfxGetAppName())
            .u16string();
    return LaunchFurtherInstance(FurtherInstanceCommandLine(program, further, extraArguments));
}

platform::HICON TermApp::GetAppIcon() {
    // The icons are resources of the terminal frame, so they are registered before LoadIconW looks
    // one up.
    RegisterTerminalFrameResources();
    const bool old = GetGlobalConfig()->Get(opt::global::UseOldIcons) != 0;
    // An integer resource name carries 16 bits, hence the cast to WORD before MAKEINTRESOURCEW.
    const auto id = static_cast<platform::WORD>(old ? kOldAppIconId : MainFrame::kIconId);
    return platform::LoadIconW(nullptr, platform::MAKEINTRESOURCEW(id));
}

bool TermApp::HasDefaultPrinter() {
    return printerProbe_.HasDefaultPrinter();
}

void TermApp::DispatchSocketNotify() {
    message_loops::DispatchSocketNotify();
}
