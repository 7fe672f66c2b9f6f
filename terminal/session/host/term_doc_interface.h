// ITermDoc: what the view, the frame, the tab bar and the scripting side ask of the document
// of a program window (TermDoc): the window's sessions, one per tab, their states, tabs,
// titles, connections in new tabs, scripts and printers. A session itself reaches its
// window through its own host (session_host.h), which the document gives each tab.
//
// NullTermDoc, below, answers as a document without sessions.
//
// Sessions are named by reference; a session that is not one of the document's tabs is
// answered as absent (index -1, no tab to select). Every call comes on the window's thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/interfaces.h"
#include "platform/types.h"
#include "platform/window/window_types.h"
#include "terminal/emulation/printer_stream_interface.h"

class IPublicKeyAssistant;
class ISessionConfig;
class TermSession;
class TermStream;

// The frame's recent-session and recent-script lists (most recent first) as the document
// fills and reads them; the frame shows them as menu entries.
class IRecentLists {
public:
    virtual void AddRecentSession(const std::u16string& path) = 0;
    virtual void RemoveRecentSession(const std::u16string& path) = 0;
    // Entry `index` from 0; empty out of range.
    virtual std::u16string GetRecentSession(int index) = 0;
    virtual void AddRecentScript(const std::u16string& path) = 0;
    virtual void RemoveRecentScript(const std::u16string& path) = 0;
    virtual std::u16string GetRecentScript(int index) = 0;
    virtual int GetRecentScriptCount() = 0;

protected:
    ~IRecentLists() = default;
};

class ITermDoc {
public:
    // --- Sessions and their states

    // A session's connection state changed (1 disconnected, 2 connected, 4 up but still
    // authenticating); the report may carry the reason of a close.
    virtual void OnSessionStateChanged(TermSession& session, int state,
                                       const std::u16string& statusText,
                                       const IReportMessageParams& report) = 0;
    // Closes the session's tab (the window, when it is the only one).
    virtual void CloseSession(TermSession& session) = 0;
    // Clones the session into a new tab right after it, as an SFTP channel of its connection
    // when asked; the new tab's connection (with a reference for the caller) when
    // `outConnection` is given. False when the connection could not be cloned.
    virtual bool CloneSessionInTab(TermSession& source, bool sftp, TermStream** outConnection) = 0;
    // The session's tab index, -1 when it has none here.
    virtual int IndexOfSession(const TermSession& session) = 0;
    // True when the document traces its connections.
    virtual bool IsTraceEnabled() = 0;
    // Prints the session's screen.
    virtual void PrintScreen(TermSession& session) = 0;
    // The document's key functions: 113 selects the next tab, 114 the previous one; false
    // for every other code.
    virtual bool HandleKeyFunction(int code) = 0;
    virtual bool IsActiveSession(const TermSession& session) = 0;
    // True when the window's frame exists.
    virtual bool HasFrame() = 0;
    // True while the window closes: it takes no more requests.
    virtual bool IsClosing() = 0;
    // New output in a background tab: the tab is marked.
    virtual void MarkTabActivity(TermSession& session) = 0;
    virtual int GetSessionCount() = 0;
    // The session of a tab; null outside 0..count-1.
    virtual TermSession* GetSessionAt(int index) = 0;

    // --- Tabs

    virtual void SetTabText(TermSession& session, const std::u16string& text) = 0;
    // Selects the session's tab and makes it the most recently used.
    virtual void ActivateSession(TermSession& session) = 0;
    virtual void SelectTab(TermSession& session) = 0;
    // A script asks for a new tab: 57 clones the requester's tab, 58 opens an SFTP tab on
    // it, 59 connects `config` in a new tab. False for any other code.
    virtual bool HandleTabRequest(TermSession& requester, int code, ISessionConfig* config) = 0;
    // Closes a tab (after the user confirmed disconnecting it); nothing when the window has
    // a single tab or the index is out of range.
    virtual void CloseTabAt(int index) = 0;

    // --- Opening and connecting

    // True once the document opened a session of its own (not only its placeholder).
    virtual bool WasOpened() = 0;
    // Makes the configuration the window's only session and connects it, as a clone of
    // `cloneFrom`'s connection when one is given.
    virtual bool OpenSession(ISessionConfig& config, TermStream* cloneFrom, bool clone) = 0;
    // Connects the configuration in a new tab now, or queues it while connections are
    // serialised.
    virtual void QueueConnectInTab(ISessionConfig& config) = 0;
    // Connects the configuration in the active tab when that can be reused, else in a new
    // tab; `title` names the tab when not empty.
    virtual bool ConnectInTab(ISessionConfig& config, bool forceNewTab,
                              const std::u16string& title) = 0;
    // Starts a script file in a session.
    virtual void RunScript(TermSession& session, const std::u16string& path, bool synchronous) = 0;
    // The window title for a configuration ("Title Bar" template, prefix and extra text).
    virtual std::u16string FormatTitle(ISessionConfig& config, const std::u16string& prefix,
                                       const std::u16string& extra) = 0;
    // Switches the first tab to 80 or 132 columns.
    virtual void SetColumns80() = 0;
    virtual void SetColumns132() = 0;
    // Opens a URL with the desktop's handler; true when it was started.
    virtual bool OpenUrl(const std::u16string& url) = 0;

    // --- Printing and saving

    // The printer stream of the host's printer-controller data; null when there is none.
    virtual std::shared_ptr<IPrinterStream> CreatePassThroughPrinter(TermSession& session) = 0;
    // A new page printer for the session's auto print; null when there is no printer.
    virtual std::shared_ptr<IPrinterStream> CreatePagePrinter(TermSession& session) = 0;
    // With "Auto Save Options" on: saves the configuration (when given) and the global
    // settings.
    virtual void SaveSessionConfig(ISessionConfig* config) = 0;

    // --- The frame's own commands (frame_commands.h)

    // True while the user keeps the session locked.
    virtual bool IsSessionLocked(const TermSession& session) = 0;
    // Kind 1: some tab is not connected; kind 2: some tab is connected (locked tabs only
    // with includeLocked). False before the document was opened.
    virtual bool AnySessionInState(int kind, bool includeLocked) = 0;
    // Reconnects every tab that can be (one after another while connections are
    // serialised); disconnects every connected tab after the user confirmed it.
    virtual void ReconnectAll() = 0;
    virtual void DisconnectAll() = 0;
    // Every tab's configuration and the global settings, when forced or with "Auto Save
    // Options"; false when nothing could be saved (the user has been told).
    virtual bool SaveSessions(bool force) = 0;
    // Connects the configuration: in a tab (a new one when forced, else the active one when
    // it can be reused) or as the window's session.
    virtual void ConnectSession(ISessionConfig& config, bool inTab, bool forceNewTab) = 0;

    // --- The chat window: the sessions of the tabs (chat_host.h)

    // Starts sending the text to the tab's session through a paced sender; false when the
    // tab has no session or its session is still sending earlier text.
    virtual bool StartChatSend(int index, std::u16string_view text) = 0;
    // The tab's chat history.
    virtual void AddChatHistory(int index, std::u16string_view text) = 0;
    virtual bool GetOlderChatHistory(int index, std::u16string& text) = 0;
    virtual bool GetNewerChatHistory(int index, std::u16string& text) = 0;
    virtual bool IsChatHistoryReset(int index) = 0;
    // The text the active session's key map sends for the key code; false when the key
    // sends no text of the map.
    virtual bool GetMappedKeyText(int keyCode, std::u16string& text) = 0;

    // --- The frame: closing and the requests of other instances

    // Set while the window closes (the frame's close, the end of the desktop session).
    virtual void SetClosing(bool closing) = 0;
    // One title per tab, in tab order: the session's title, with " - not connected" for a
    // session without a connection; "not connected" alone before a session of the window's
    // own was opened.
    virtual std::vector<std::u16string> GetTabTitles() = 0;
    // Another start's command line (the first layer's text, "/T" included): its sessions
    // open as tabs of this window. False when the window could not take it; a request the
    // window took but found wanting is answered with a report to the user.
    virtual bool OpenHandedOverCommandLine(const std::u16string& commandLine) = 0;
    // Session paths chosen in another start's connect dialog: they open together in a new
    // window. False when no window thread could be started.
    virtual bool OpenSessionsInNewWindow(const std::vector<std::u16string>& sessionPaths) = 0;

    // --- What the window's view asks of its document

    // Cycles through the tabs in most-recently-used order while the user holds Ctrl; the
    // cycle ends when Ctrl is released.
    virtual void NextMruTab() = 0;
    virtual void PreviousMruTab() = 0;
    virtual void EndMruCycle() = 0;
    // Resizes every session of the window to rows x columns; false when it declined.
    virtual bool ResizeTerminal(int rows, int columns) = 0;
    // The update the document announced before it updated its views: kind 0 nothing, 1 the
    // resize mode (value), 2 the column count (value), 3 the colour scheme (name), 4 the
    // font, 5 a search found text.
    virtual int GetViewUpdate(int& value, std::u16string& name) = 0;
    // The window runs in 132-column mode (the narrow font is chosen then).
    virtual bool IsColumnMode132() = 0;
    // The document allows reconnecting its active session.
    virtual bool CanReconnect() = 0;
    // "CUA Copy Paste" changed: the accelerators are loaded again.
    virtual void ReloadDefaultAccelerator() = 0;
    // Applies the session's changed settings to it and its window; true when the view must
    // be laid out again.
    virtual bool ApplySessionSettings(TermSession& session) = 0;
    // The key map the keymap editor starts from: the active session's "Keymap Name" and,
    // for "Custom", its "Keymap Filename" with path variables expanded (else empty); false
    // without an active session or while it is locked.
    virtual bool GetActiveKeymap(std::u16string& name, std::u16string& file) = 0;
    // The active session takes the key map "Custom" from the file (read again when it is the
    // file it has, so that edits take effect).
    virtual void LoadActiveCustomKeymap(const std::u16string& file) = 0;

    // --- The user button bar

    // The active session carries out a button's function as it does a mapped key's (the
    // key-function code and the text it runs); false without an active session or while
    // it is locked.
    virtual bool RunButtonFunction(int code, const std::u16string& text) = 0;
    // The active session shows the button bar of that name ("User Button Bar Name").
    virtual void SetActiveButtonBarName(const std::u16string& name) = 0;

    // --- The frame and its tab bar

    // The session of the active tab; null without tabs.
    virtual TermSession* GetActiveSession() = 0;
    // The user chose the session's tab: it becomes the active session, and its tab is
    // marked connected when it is.
    virtual void SetActiveSession(TermSession& session) = 0;
    // A tab was dragged inside the strip from `from` to `to`: the sessions take the same
    // order and the tab at `newActive` becomes the active one.
    virtual void MoveTab(int to, int from, int newActive) = 0;
    // This window's tab at `tabIndex` was dropped on another window of the process, whose
    // thread is `destinationThreadId`, before its tab `insertPosition`: the session moves
    // there with its connection (a report when that thread is gone).
    virtual void OnTabDropped(int tabIndex, int insertPosition,
                              platform::DWORD destinationThreadId) = 0;
    // True when the window has more than one tab or keeps its tab bar while a tab is added.
    virtual bool NeedsTabBar() = 0;
    // What a tab shows of its session: its full title, whether it is connected and whether
    // output arrived since its tab was last active.
    virtual std::u16string GetSessionTitle(const TermSession& session) = 0;
    virtual bool IsSessionConnected(const TermSession& session) = 0;
    virtual bool HasNewOutput(const TermSession& session) = 0;
    // The user looked at a tab that blinked: a close that happened unseen is reported now.
    virtual void ReportClosedUnseen(TermSession& session) = 0;
    // The user renamed the session's tab: the label becomes the session's title, kept over
    // the titles the host sends; the window title follows when the session is the active one.
    virtual void SetUserTitle(TermSession& session, const std::u16string& label) = 0;
    // The commands of a tab's context menu (menu 249: rename 32948, reconnect 32877,
    // disconnect 32964, close 32953, lock 33019, clone 32962, clone in a new window 33025,
    // send to a new window 33026, SFTP tab 32950, the file-transfer program 32957, session
    // options 32963) for the tab at `index`: whether the command can run now and the text
    // its item shows (empty: the menu's own), and the command run (the document makes its
    // own checks, so a double click runs close and clone without asking first).
    struct TabCommandState {
        bool enabled = false;
        std::u16string text;
    };
    virtual TabCommandState GetTabCommandState(int index, platform::UINT command) = 0;
    virtual void RunTabCommand(int index, platform::UINT command) = 0;
    // The settings of the session of the tab at `index` (null: no such tab), by which the
    // frame sizes, places and shows itself.
    virtual ISessionConfig* GetSessionConfigAt(int index) = 0;

    // --- The frame's find dialog and recent lists

    // Searches the active screen from row and column (negative rows: the scrollback) for
    // the text with TERM_FIND_... flags; a hit moves row and column past it and the view
    // selects and shows it. False when nothing was found.
    virtual bool Find(const std::u16string& text, platform::DWORD flags, int& row, int& column) = 0;
    // The active screen's first line index (0, or negative into the scrollback).
    virtual int GetFirstLineIndex() = 0;
    // The active screen's last row and that row's last used column, where a search upwards
    // starts.
    virtual void GetLastPosition(int& row, int& column) = 0;
    // Holds (or lets through again) what the active session receives, while the find
    // dialog is open.
    virtual void SetActiveInputPaused(bool paused) = 0;
    // The frame's recent lists (null: none). The document adds the sessions it opens and
    // the scripts it runs, and runs the entries the user chooses (57616-57631, 32880-32889).
    virtual void SetRecentLists(IRecentLists* lists) = 0;
    // What the status bar's idle prompt tells of the active session.
    struct IdleState {
        bool screenHeld = false;       // its screen is held
        bool outputSuspended = false;  // its output is suspended (Ctrl+S)
        bool locked = false;           // the user locked it
        std::u16string monitorStatus;  // its monitor server's state; empty: none
    };
    virtual IdleState GetActiveIdleState() = 0;

    // --- What a session's script asks of the window

    // The frame window (null: none): a script reads and sets its caption, state and
    // activation, and owns its message boxes with it.
    virtual platform::HWND GetFrameWindow() = 0;
    // The scripts' prompt dialog over the frame: true with the answer after OK, false when
    // cancelled.
    virtual bool PromptForText(const std::u16string& prompt, const std::u16string& title,
                               const std::u16string& defaultText, bool password,
                               std::u16string& answer) = 0;
    // The clipboard's text in the format of a "Clipboard Data Format" name (empty: the
    // global default); UTF-16 text put on the clipboard. False with the report filled.
    virtual bool GetClipboardText(const std::u16string& formatName, std::u16string& text,
                                  IReportMessageParams& report) = 0;
    virtual bool SetClipboardText(const std::u16string& text, IReportMessageParams& report) = 0;
    // The script arguments of the program's command line ("/ARG"), in order.
    virtual std::vector<std::u16string> GetScriptArguments() = 0;
    // The script the command line names ("/SCRIPT"), handed out once: the first session
    // that logs on runs it instead of its own logon actions. Empty: none (any more).
    virtual std::u16string TakeScriptPath() = 0;
    // The text of the session's selection in the view, as the view's Copy takes it (empty
    // when the view does not show the session or nothing is selected).
    virtual std::u16string GetSelectedText(TermSession& session) = 0;
    // The sessions a script's connect arguments name (a command line of the program's
    // session options); false when they cannot be read.
    virtual bool ReadConnectArguments(const std::u16string& arguments,
                                      std::vector<YUnknownPointer<ISessionConfig>>& configs) = 0;

    // --- The frame's key tools

    // The active connection's public-key assistant (public_key_assistant.h); null without
    // an active session, while it is not connected or when its connection has none.
    virtual IPublicKeyAssistant* GetPublicKeyAssistant() = 0;

protected:
    ~ITermDoc() = default;
};

// A document that holds no sessions and takes no request: every query answers "none" or
// "no", every request is declined. Stand-ins of a window's document start from it and
// answer only what they are asked about.
class NullTermDoc : public ITermDoc {
public:
    virtual ~NullTermDoc() = default;

    void OnSessionStateChanged(TermSession&, int, const std::u16string&,
                               const IReportMessageParams&) override {}
    void CloseSession(TermSession&) override {}
    bool CloneSessionInTab(TermSession&, bool, TermStream**) override { return false; }
    int IndexOfSession(const TermSession&) override { return -1; }
    bool IsTraceEnabled() override { return false; }
    void PrintScreen(TermSession&) override {}
    bool HandleKeyFunction(int) override { return false; }
    bool IsActiveSession(const TermSession&) override { return false; }
    bool HasFrame() override { return false; }
    bool IsClosing() override { return false; }
    void MarkTabActivity(TermSession&) override {}
    int GetSessionCount() override { return 0; }
    TermSession* GetSessionAt(int) override { return nullptr; }
    void SetTabText(TermSession&, const std::u16string&) override {}
    void ActivateSession(TermSession&) override {}
    void SelectTab(TermSession&) override {}
    bool HandleTabRequest(TermSession&, int, ISessionConfig*) override { return false; }
    void CloseTabAt(int) override {}
    bool WasOpened() override { return false; }
    bool OpenSession(ISessionConfig&, TermStream*, bool) override { return false; }
    void QueueConnectInTab(ISessionConfig&) override {}
    bool ConnectInTab(ISessionConfig&, bool, const std::u16string&) override { return false; }
    void RunScript(TermSession&, const std::u16string&, bool) override {}
    std::u16string FormatTitle(ISessionConfig&, const std::u16string&,
                               const std::u16string&) override {
        return {};
    }
    void SetColumns80() override {}
    void SetColumns132() override {}
    bool OpenUrl(const std::u16string&) override { return false; }
    std::shared_ptr<IPrinterStream> CreatePassThroughPrinter(TermSession&) override {
        return nullptr;
    }
    std::shared_ptr<IPrinterStream> CreatePagePrinter(TermSession&) override { return nullptr; }
    void SaveSessionConfig(ISessionConfig*) override {}
    bool IsSessionLocked(const TermSession&) override { return false; }
    bool AnySessionInState(int, bool) override { return false; }
    void ReconnectAll() override {}
    void DisconnectAll() override {}
    bool SaveSessions(bool) override { return false; }
    void ConnectSession(ISessionConfig&, bool, bool) override {}
    bool StartChatSend(int, std::u16string_view) override { return false; }
    void AddChatHistory(int, std::u16string_view) override {}
    bool GetOlderChatHistory(int, std::u16string&) override { return false; }
    bool GetNewerChatHistory(int, std::u16string&) override { return false; }
    bool IsChatHistoryReset(int) override { return true; }
    bool GetMappedKeyText(int, std::u16string&) override { return false; }
    void SetClosing(bool) override {}
    std::vector<std::u16string> GetTabTitles() override { return {}; }
    bool OpenHandedOverCommandLine(const std::u16string&) override { return false; }
    bool OpenSessionsInNewWindow(const std::vector<std::u16string>&) override { return false; }
    void NextMruTab() override {}
    void PreviousMruTab() override {}
    void EndMruCycle() override {}
    bool ResizeTerminal(int, int) override { return false; }
    int GetViewUpdate(int& value, std::u16string& name) override {
        value = 0;
        name.clear();
        return 0;
    }
    bool IsColumnMode132() override { return false; }
    bool CanReconnect() override { return false; }
    void ReloadDefaultAccelerator() override {}
    bool ApplySessionSettings(TermSession&) override { return false; }
    bool GetActiveKeymap(std::u16string& name, std::u16string& file) override {
        name.clear();
        file.clear();
        return false;
    }
    void LoadActiveCustomKeymap(const std::u16string&) override {}
    bool RunButtonFunction(int, const std::u16string&) override { return false; }
    void SetActiveButtonBarName(const std::u16string&) override {}
    TermSession* GetActiveSession() override { return nullptr; }
    ISessionConfig* GetSessionConfigAt(int) override { return nullptr; }
    void SetActiveSession(TermSession&) override {}
    void MoveTab(int, int, int) override {}
    void OnTabDropped(int, int, platform::DWORD) override {}
    bool NeedsTabBar() override { return false; }
    std::u16string GetSessionTitle(const TermSession&) override { return {}; }
    bool IsSessionConnected(const TermSession&) override { return false; }
    bool HasNewOutput(const TermSession&) override { return false; }
    void ReportClosedUnseen(TermSession&) override {}
    void SetUserTitle(TermSession&, const std::u16string&) override {}
    TabCommandState GetTabCommandState(int, platform::UINT) override { return {}; }
    void RunTabCommand(int, platform::UINT) override {}
    bool Find(const std::u16string&, platform::DWORD, int&, int&) override { return false; }
    int GetFirstLineIndex() override { return 0; }
    void GetLastPosition(int& row, int& column) override {
        row = 0;
        column = 0;
    }
    void SetActiveInputPaused(bool) override {}
    void SetRecentLists(IRecentLists*) override {}
    IdleState GetActiveIdleState() override { return {}; }
    platform::HWND GetFrameWindow() override { return nullptr; }
    bool PromptForText(const std::u16string&, const std::u16string&, const std::u16string&, bool,
                       std::u16string& answer) override {
        answer.clear();
        return false;
    }
    bool GetClipboardText(const std::u16string&, std::u16string& text,
                          IReportMessageParams&) override {
        text.clear();
        return false;
    }
    bool SetClipboardText(const std::u16string&, IReportMessageParams&) override { return false; }
    std::vector<std::u16string> GetScriptArguments() override { return {}; }
    std::u16string GetSelectedText(TermSession&) override { return {}; }
    std::u16string TakeScriptPath() override { return {}; }
    bool ReadConnectArguments(const std::u16string&,
                              std::vector<YUnknownPointer<ISessionConfig>>&) override {
        return false;
    }
    IPublicKeyAssistant* GetPublicKeyAssistant() override { return nullptr; }
};
