// Test support for window documents: a configuration folder installed as the store, the
// window and the program around a document recorded one line per call, and sessions whose
// connection is a pipe to a program that sends nothing (protocol "RLogin"): what a test
// wants a session to receive it appends to the connection's buffer. Sessions of the
// protocol "Telnet" come up at once and end only as the test reports it (their close
// after a disconnect the session asked for comes at once, within the call).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/tests/temp_folder_fixture.h"
#include "linkdesk/config/global_config.h"
#include "profile/ini_file_store.h"
#include "terminal/document/document_services.h"
#include "terminal/document/document_window.h"
#include "terminal/document/term_doc.h"
#include "terminal/session/host/document_roles.h"

// The window's frame and view: "add-tab LABEL IMAGE", "insert-tab I LABEL IMAGE",
// "remove-tab I", "tab-text I TEXT", "tab-image I N", "select-tab I", "alert-tab I",
// "title TEXT", "icon N", "cursor on|off", "post N", "close", "timed+", "timed-", "flash", "show",
// "forget", "accelerators N", "ask-lock ALL", "ask-unlock ALL", "maximize-box on|off",
// "on-top on|off", "tray", "placement [at-position]", "rename-tab I", "pane ID TEXT",
// "button-map NAME". Texts are UTF-8.
class RecordingDocumentWindow : public IDocumentWindow {
public:
    bool HasFrame() override { return true; }
    void AddTab(const std::u16string& label, int image) override;
    void InsertTab(int index, const std::u16string& label, int image) override;
    void RemoveTab(int index) override;
    void SetTabText(int index, const std::u16string& text) override;
    void SetTabImage(int index, int image) override;
    void SelectTab(int index) override { Note("select-tab " + std::to_string(index)); }
    void AlertTab(int index) override { Note("alert-tab " + std::to_string(index)); }
    void UpdateTabBar() override {}
    void UpdateBars() override {}
    void SetWindowText(const std::u16string& text) override;
    void SetIcon(int resourceId) override { Note("icon " + std::to_string(resourceId)); }
    void FlashIfEnabled() override { Note("flash"); }
    bool IsMaximized() override { return maximized; }
    bool IsFullScreen() override { return false; }
    void SetAlwaysOnTop(bool on) override { Note(on ? "on-top on" : "on-top off"); }
    void UpdateTrayMode() override { Note("tray"); }
    void SetWindowPlacementFromConfig(bool usePosition) override {
        Note(usePosition ? "placement at-position" : "placement");
    }
    void PostCommand(platform::UINT command) override { Note("post " + std::to_string(command)); }
    void PostClose() override { Note("close"); }
    void GetClientSize(int& width, int& height) override {
        width = clientWidth;
        height = clientHeight;
    }
    bool GetNormalPosition(int& left, int& top) override {
        left = 100;
        top = 50;
        return true;
    }
    void BringToFront() override {}
    platform::HWND GetFrameHandle() override { return frame; }
    void SetAccelerators(const std::vector<platform::ACCEL>& entries) override;
    std::vector<platform::ACCEL> GetCustomAccelerators() override { return customAccelerators; }
    bool AskLockPassword(bool& allSessions, YUnicodeString& password) override;
    bool AskUnlockPassword(bool& allSessions, YUnicodeString& password) override;
    void SetMaximizeBox(bool offered) override {
        Note(std::string("maximize-box ") + (offered ? "on" : "off"));
    }
    void RenameTab(int index) override { Note("rename-tab " + std::to_string(index)); }
    void SetStatusPaneText(platform::UINT paneId, const std::u16string& text) override;
    void SelectButtonMap(const std::u16string& name) override;
    void BeginSessionSwitch() override {}
    void ShowSession(TermSession*) override { Note("show"); }
    void AddTimedSession(TermSession&) override { Note("timed+"); }
    void RemoveTimedSession(TermSession&) override { Note("timed-"); }
    void ShowCursor(bool show) override { Note(show ? "cursor on" : "cursor off"); }
    void ForgetSession(TermSession&) override { Note("forget"); }

    void Note(const std::string& line) { calls.push_back(line); }
    // The recorded lines that start with the prefix.
    std::vector<std::string> Matching(const std::string& prefix) const;
    // The tab labels as the frame holds them, from the recorded calls.
    std::vector<std::string> labels;

    bool maximized = false;
    int clientWidth = 0;
    int clientHeight = 0;
    platform::HWND frame = nullptr;
    // The frame's shortcuts as last set; the custom shortcuts it offers.
    std::vector<platform::ACCEL> accelerators;
    std::vector<platform::ACCEL> customAccelerators;
    // The answers of the lock and unlock dialogs, in order: OK with the password and the
    // "all sessions" box, or Cancel (none left: Cancel).
    struct PasswordAnswer {
        bool ok = false;
        bool allSessions = false;
        std::u16string password;
    };
    std::deque<PasswordAnswer> passwordAnswers;
    // Runs when a tab is added (a test looks at the document then).
    std::function<void()> onAddTab;
    std::vector<std::string> calls;
};

// The program around the document: "window N LEFT TOP" (a window started with N descriptors
// at that place, "-" for the window manager's),
// "report HEX", "post THREAD" (a session moved to another window's thread).
class RecordingDocumentServices : public IDocumentServices {
public:
    bool StartWindow(std::vector<QueuedSessionDescriptor> queue, const WindowPlacement& placement,
                     bool showStartupDialogs) override;
    bool LaunchNewInstance(const std::u16string&) override { return false; }
    bool PostTabMove(platform::DWORD threadId, std::unique_ptr<SessionMoveRecord>& record) override;
    std::u16string GetCommandLineTitle() override { return commandLineTitle; }
    std::u16string TakeScriptPath() override { return {}; }
    void SetScriptPath(const std::u16string&) override {}
    std::u16string TakeTabName() override { return {}; }
    std::vector<std::u16string> GetScriptArguments() override { return {}; }
    bool ReadHandedOverCommandLine(const std::u16string&,
                                   std::vector<YUnknownPointer<ISessionConfig>>&) override {
        return false;
    }
    bool ReadHandOver(const std::u16string&, HandedOverSessions& out) override {
        out = handOver;
        return !handOver.configs.empty();
    }
    void Report(const YReportMessageParams& report) override;

    // What ReadHandOver hands out for any line.
    HandedOverSessions handOver;
    // Reports with that code.
    int CountReports(platform::DWORD code) const;

    std::u16string commandLineTitle;
    // The moves posted, owned here as the receiving thread would own them.
    std::vector<std::unique_ptr<SessionMoveRecord>> moves;
    std::vector<std::vector<QueuedSessionDescriptor>> windows;
    bool acceptMoves = true;
    std::vector<std::string> calls;
    std::vector<platform::DWORD> reports;
    // The inserts of each report, in the same order.
    std::vector<std::vector<std::u16string>> inserts;
};

// A configuration folder installed as the store, a document in a recorded window, and
// sessions of the "RLogin" protocol.
class DocumentTest : public TempFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A session configuration of the fixture's protocol, with a reference.
    YUnknownPointer<SessionConfig> MakeConfig(const std::u16string& name,
                                              const std::u16string& host = u"host.example");
    // Opens the document with a first session (its opening configuration and the first
    // tab), connected; pumps until its connection is up.
    void OpenFirst(SessionConfig& config);
    // Adds a tab for the configuration and connects it; pumps until it is up.
    TermSession& AddTab(SessionConfig& config);
    // Pumps the thread's messages until the session's state is the one asked for.
    bool WaitForState(TermSession& session, int state);
    // The host ends the session's "Telnet" connection, with a report code (0: none),
    // as a plug-in reports it.
    void HostCloses(TermSession& session, platform::DWORD code);
    // What the session sent through its "Telnet" connection.
    std::string Sent(TermSession& session);
    // The session's tab label as the session holds it, UTF-8.
    std::string Title(int index);
    // The part of the document that plays the role its caller looks for.
    template <class Role>
    Role& RoleOf() {
        return *FindDocumentRole<Role>(doc_.get());
    }

    // Sets a global option of the process's configuration.
    template <class Key, class Value>
    static void SetGlobal(Key key, Value value) {
        const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(global.Get());
        global->Set(key, value);
    }

    // The protocol of the configurations MakeConfig makes: "RLogin" or "Telnet".
    std::u16string protocol_ = u"RLogin";
    RecordingDocumentWindow window_;
    RecordingDocumentServices services_;
    std::unique_ptr<TermDoc> doc_;

private:
    std::unique_ptr<YIniFileStoreFactory> factory_;
};

std::string DocUtf8(std::u16string_view text);

// The connection of the fixture's "Telnet" sessions, for protocols of a test's own: up at
// once, closed when the session asks or the test's HostCloses says the host ended it.
TermStream* MakeScriptedConnection(ITermSession* session);
