// A window's document as the frame's tests need it: the framework's document (which the
// frame asks whether it may close) and what the frame, its tab bar, its commands, chat window,
// find dialog and tools ask of it (their role interfaces, and the narrow roles of opening
// sessions, closing tabs, saving and reconnecting). Its
// sessions are tokens the frame only names; each has a title, a connection state and a new-output
// mark. What the frame asks of it is kept as one text line per call.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "linkdesk/config/session_config.h"
#include "platform/framework/document.h"
#include "platform/framework/view.h"
#include "terminal/frame/main/main_frame.h"
#include "terminal/session/host/chat_document.h"
#include "terminal/session/host/find_document.h"
#include "terminal/session/host/frame_commands_document.h"
#include "terminal/session/host/frame_document.h"
#include "terminal/session/host/frame_tools_document.h"
#include "terminal/session/host/reconnecting.h"
#include "terminal/session/host/session_opening.h"
#include "terminal/session/host/settings_saving.h"
#include "terminal/session/host/tab_closing.h"
#include "terminal/session/host/tab_strip_document.h"

class FrameTestDocument : public platform::Document,
                          public NullFrameDocument,
                          public NullTabStripDocument,
                          public NullFrameCommandsDocument,
                          public NullChatDocument,
                          public NullFindDocument,
                          public NullFrameToolsDocument,
                          public NullSessionOpening,
                          public NullTabClosing,
                          public NullSettingsSaving,
                          public IReconnecting {
public:
    static constexpr int kMaxSessions = 256;

    struct Session {
        std::u16string title;
        bool connected = false;
        bool newOutput = false;
        bool locked = false;
    };

    FrameTestDocument() { autoDelete = false; }

    // The sessions in tab order: the frame's tokens and their state.
    TermSession& Token(int index);
    int IndexOfToken(const TermSession& session) const;
    // Adds a session (to the end of the tab order); its index.
    int AddSession(const std::u16string& title, bool connected = false);
    Session& StateOf(int index) {
        return sessions_[static_cast<std::size_t>(order_[static_cast<std::size_t>(index)])];
    }
    std::vector<std::string> TakeCalls();
    const std::vector<std::string>& Calls() const { return calls_; }

    // Commands of the document's own (a terminal's, such as Clear Scrollback) that this one
    // takes: enabled, and recorded as "command <id>" when run.
    std::vector<platform::UINT> takenCommands;
    bool OnCmdMsg(platform::CommandRequest& request) override;

    // "Disable Close" with a connected tab refuses; a connected tab is confirmed through a
    // message box (Yes closes).
    bool disableClose = false;
    // The active session's key map as the keymap editor gets it (no name: none to edit).
    std::u16string keymapName;
    std::u16string keymapFile;
    bool CanCloseFrame(platform::FrameWnd* frame) override;

    // The frame: closing and the requests of other instances
    bool IsClosing() override { return closing_; }
    void SetClosing(bool closing) override { closing_ = closing; }
    std::vector<std::u16string> GetTabTitles() override { return {}; }
    bool OpenHandedOverCommandLine(const std::u16string&) override { return false; }
    bool OpenSessionsInNewWindow(const std::vector<std::u16string>&) override { return false; }

    // What the frame and its tab bar use
    TermSession* GetActiveSession() override;
    void SetActiveSession(TermSession& session) override;
    void MoveTab(int to, int from, int newActive) override;
    void OnTabDropped(int tabIndex, int insertPosition,
                      platform::DWORD destinationThreadId) override;
    bool NeedsTabBar() override { return order_.size() > 1; }
    std::u16string GetSessionTitle(const TermSession& session) override;
    bool IsSessionConnected(const TermSession& session) override;
    bool HasNewOutput(const TermSession& session) override;
    void ReportClosedUnseen(TermSession& session) override;
    // Records "user title tabN TEXT" (UTF-8) and makes the text the tab's title.
    void SetUserTitle(TermSession& session, const std::u16string& label) override;
    // Every tab command runs; close needs two tabs; a locked session's lock item reads
    // "Unloc&k Session...".
    TabCommandState GetTabCommandState(int index, platform::UINT command) override;
    void RunTabCommand(int index, platform::UINT command) override;
    int IndexOfSession(const TermSession& session) override { return IndexOfToken(session); }
    int GetSessionCount() override { return static_cast<int>(order_.size()); }
    TermSession* GetSessionAt(int index) override;

    bool GetActiveKeymap(std::u16string& name, std::u16string& file) override {
        name = keymapName;
        file = keymapFile;
        return !keymapName.empty();
    }
    void LoadActiveCustomKeymap(const std::u16string& file) override {
        calls_.push_back("load-keymap " + std::string(file.begin(), file.end()));
    }
    // Each session's settings, made with every default under its title ("Default": the
    // Default session) when the session is added.
    SessionConfig& ConfigOf(int index) {
        return *configs_[static_cast<std::size_t>(order_[static_cast<std::size_t>(index)])].Get();
    }
    ISessionConfig* GetSessionConfigAt(int index) override {
        return index >= 0 && index < static_cast<int>(order_.size()) ? &ConfigOf(index) : nullptr;
    }
    // The user button bar's requests, recorded ("button 1 uptime", "bar-name Work").
    bool RunButtonFunction(int code, const std::u16string& text) override {
        calls_.push_back("button " + std::to_string(code) + " " +
                         std::string(text.begin(), text.end()));
        return true;
    }
    void SetActiveButtonBarName(const std::u16string& name) override {
        calls_.push_back("bar-name " + std::string(name.begin(), name.end()));
    }

    // The frame's own commands (each recorded as "reconnect all", "disconnect
    // all", "save sessions", "close tab<i>", "connect ...")
    bool IsSessionLocked(const TermSession& session) override;
    bool AnySessionInState(int kind, bool includeLocked) override;
    void ReconnectAll() override { calls_.push_back("reconnect all"); }
    void DisconnectAll() override { calls_.push_back("disconnect all"); }
    bool SaveSessions(bool) override {
        calls_.push_back("save sessions");
        return true;
    }
    void CloseTabAt(int index) override { calls_.push_back("close tab" + std::to_string(index)); }
    // Recorded as "chat tab<i> <text>"; the history as "history tab<i> <text>". A tab whose
    // session is still sending (`busy`) refuses.
    bool StartChatSend(int index, std::u16string_view text) override;
    void AddChatHistory(int index, std::u16string_view text) override;
    bool busy = false;
    // What the status bar's idle prompt is told of the active session.
    IdleState idleState;
    IdleState GetActiveIdleState() override { return idleState; }
    // Recorded as "home cursor".
    void HomeActiveCursor() override { calls_.push_back("home cursor"); }
    // Recorded as "connect <session path> in tab|window".
    void ConnectSession(ISessionConfig& config, bool inTab, bool forceNewTab) override;
    // The active connection's public-key assistant (null: none).
    IPublicKeyAssistant* assistant = nullptr;
    IPublicKeyAssistant* GetPublicKeyAssistant() override { return assistant; }

private:
    std::string Name(const TermSession& session) const;

    // Each session's token is the address of its slot; the frame never looks inside.
    std::array<int, kMaxSessions> slots_{};
    std::array<Session, kMaxSessions> sessions_{};
    // Each slot's settings, made when its session is added.
    std::array<YUnknownPointer<SessionConfig>, kMaxSessions> configs_;
    // Slots in tab order.
    std::vector<int> order_;
    int active_ = -1;
    bool closing_ = false;
    std::vector<std::string> calls_;
};

// The plain view the test frames show; it keeps the hints of the updates it is given.
class FrameTestView : public platform::View {
public:
    void OnUpdate(platform::View* sender, platform::LPARAM hint,
                  platform::CmdTarget* hintObject) override {
        hints.push_back(hint);
        platform::View::OnUpdate(sender, hint, hintObject);
    }
    std::vector<platform::LPARAM> hints;
};

// Registers the frames' window class once, with the framework's procedure as the program
// does; false when it cannot be registered.
bool RegisterFrameClass();
// A frame on the document showing a FrameTestView, at (x, 0) and 800 x 400; null when it could
// not be made. The frame deletes itself with its window.
MainFrame* MakeFrame(FrameTestDocument& document, const MainFrame::StartOptions& options = {},
                     int x = 0);
// A key typed (with Alt held when `alt`) and the thread's messages run as the program's loop
// runs them: the windows' pre-translation, with the frame's bars, first.
void TypeFrameKey(int key, bool alt = false);
