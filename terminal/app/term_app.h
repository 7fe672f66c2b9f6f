// TermApp: the application object of the program, run on the main thread. Its start-up
// decides whether this process runs at all (a hand-over to a running instance with "/T",
// "Single Instance", the settings export and import runs), brings up the services every
// window and plug-in uses, chooses the configuration folder, works out the first window's
// sessions and starts that window on a thread of its own (TopLevelThread). The main thread
// then only runs its message loop; when the last window thread ends it quits, and the exit
// joins every window thread, drains the deferred procedures, stops the timer queue, the
// resolver and the thread pool, and only then unloads the plug-ins, so that no plug-in code
// runs after it is unloaded.
//
// Start-up needs the process's arguments (SetArguments) and, for windows, a running
// window back end (SetCanShowWindows); without one a run that needs a window ends with a
// message on standard error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "linkdesk/config/session_config_interface.h"
#include "platform/framework/win_app.h"
#include "platform/window/window_types.h"
#include "profile/profile_store.h"
#include "terminal/app/app_command_line.h"
#include "terminal/app/default_printer_probe.h"
#include "terminal/app/term_app_interface.h"
#include "terminal/app/term_command_line.h"
#include "terminal/document/document_services.h"

class FileTypeIcons;
class TopLevelThread;
class TopLevelThreadList;
class YTimerQueueWin32;
namespace net {
class YThreadedHostnameResolver;
}

class TermApp final : public platform::WinApp, public ITermApp {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    TermApp();
    ~TermApp() override;

    // The command line, as the program got it (rebuilt from argv, first layer's text).
    void SetCommandLineText(const std::u16string& text) { commandLineText_ = text; }
    // Whether windows and dialogs can be shown (a window back end runs).
    void SetCanShowWindows(bool canShow) { canShowWindows_ = canShow; }
    // The file types' icons that start-up prepares when the file-transfer program is
    // installed (start-up makes them when none were given).
    void SetFileTypeIcons(std::unique_ptr<FileTypeIcons> icons);

    bool InitApplication() override;
    bool InitInstance() override;
    int ExitInstance() override;

    // Starts a window thread with the sessions; false when none could be started.
    bool StartWindow(std::vector<QueuedSessionDescriptor>& queue, const WindowPlacement& placement,
                     bool showStartupDialogs);

    // ITermApp. The loops pump the calling thread's messages (message_loops.h).
    TermCommandLine& GetCommandLine() override { return options_; }
    std::u16string GetConfigFolderPath() override;
    std::u16string GetMenuToolbarFile() override;
    bool WaitForSession(TermSession& session, int& outcome) override;
    int RunModalLoop(const std::function<int()>& condition) override;
    bool PumpOnce() override;
    bool LaunchNewInstance(const std::u16string& extraArguments) override;
    // The spooler is asked on the first call only; every later call, on any thread, gets
    // that answer.
    bool HasDefaultPrinter() override;
    void DispatchSocketNotify() override;

    const YUnicodeString& GetConfigFolder() const { return configFolder_; }

    // The program's own commands, reached from every window (term_app_commands.cpp): "Auto
    // Save Options" turns the global option over and shows it checked while it is on;
    // after "/NOSAVE" it is disabled and unchecked, and so is "Save Settings Now" (whose
    // command is the window's), so that nothing of that run is saved.
    void OnAutoSaveOptions();
    void OnUpdateAutoSaveOptions(platform::CmdUI* ui);
    void OnUpdateSaveSettingsNow(platform::CmdUI* ui);
    // The Window menu's entries name the first ten windows of the process (the asking one
    // checked, unused entries hidden) and bring the chosen one to the user; Close All asks
    // every window to close, which ends the program once the last is gone.
    void OnUpdateWindowList(platform::CmdUI* ui);
    void OnActivateWindow(platform::UINT id);
    void OnCloseAllWindows();
    // The maker's forum page, and the update check's page, in the browser.
    void OnForumPage();
    void CheckForUpdates();
    // Asks whether this program should open the desktop's telnet links when it does not
    // (default_telnet_question.h); the check box sets "Check Shell Telnet Command", which the
    // caller saves. False when nothing was asked (this program is the handler already).
    static bool CheckDefaultTelnetHandler();

    // The Session Options dialog for a window's session (editing its current modes): mode 2
    // while the session, or another tab on its configuration, is locked, 1 while it is
    // connected or about to reconnect; the session is rolled back unless it ended with OK.
    // Called on the window's thread: the dialog edits the modes of that window's active
    // terminal and gives its connection to the protocol plug-ins (session_options_run.h).
    bool OpenSessionOptions(ISessionConfig& config, bool connected, bool locked);
    // The connect dialog's Session Options (given to the library): the dialog for a stored
    // session, or a new one (kept whatever the end); the dialog's result.
    static int SessionOptionsCallback(ISessionConfig* config, int isNew);

    // The running application, or null.
    static TermApp* Get();
    // The program's icon, as its windows and the library's dialogs show it: the older one
    // while "Use Old Icons" is set.
    static platform::HICON GetAppIcon();
    static constexpr platform::UINT kOldAppIconId = 141;

private:
    // The steps of InitInstance.
    bool StartUp();
    // Tells the user what the report says: a box, or standard error without windows.
    void Show(const IReportMessageParams& report);
    // The sessions of the first window (start-up step: the command line, the auto
    // sessions, or "Default").
    void CollectStartupSessions(std::vector<YUnknownPointer<ISessionConfig>>& sessions);
    void CollectAutoSessions(std::vector<YUnknownPointer<ISessionConfig>>& sessions);
    // The sessions chosen in the connect dialog ("/SHOW_CONNECT_DIALOG_ONLY"), handed to a
    // running instance for a new window: false when the dialog was cancelled or an instance
    // took them (this process then ends), else the sessions this process opens itself.
    bool ChooseSessionsForNewWindow(std::vector<YUnknownPointer<ISessionConfig>>& sessions);
    // The settings run the command line asks for: true when it asked for one (exitCode_
    // holds its result).
    bool RunSettingsTransfer();

    std::u16string commandLineText_;
    // Given to every further instance: " /F \"folder\"" when the folder came from "/F",
    // " /MENU_TOOLBAR \"file\"" when one was named.
    std::u16string newInstanceOptions_;
    bool canShowWindows_ = false;
    CommandLine commandLine_;
    TermCommandLine options_;
    YUnicodeString configFolder_;
    YUnicodeString configFolderPath_;  // configFolder_ with its variables expanded
    std::unique_ptr<YProfileStoreFactory> storeFactory_;
    std::unique_ptr<TopLevelThreadList> threads_;
    // Made when the file-transfer program is installed beside this one.
    std::unique_ptr<FileTypeIcons> fileTypeIcons_;
    YUnknownPointer<net::YThreadedHostnameResolver> resolver_;
    YUnknownPointer<YTimerQueueWin32> timerQueue_;
    platform::HWND hiddenWindow_ = nullptr;
    bool sharingWindows_ = false;
    bool pluginsLoaded_ = false;
    bool poolStarted_ = false;
    int exitCode_ = 0;
    DefaultPrinterProbe printerProbe_;
};
