// IScriptWindow: what a session's scripts ask of the window that shows the session, through
// the window's document: its tabs (count, position, title, activation, new and closed tabs),
// connecting in tabs, the frame window with its prompt dialog, the clipboard, the program's
// script arguments and the view's selection. NullScriptWindow answers as a window without
// sessions that takes no request.
//
// Every call comes on the window's thread.
#pragma once

#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/interfaces.h"
#include "platform/window/window_types.h"
#include "terminal/session/host/document_sessions.h"

class ISessionConfig;

class IScriptWindow : public IDocumentSessions {
public:
    // --- The tabs

    virtual bool IsActiveSession(const TermSession& session) = 0;
    virtual void SetTabText(TermSession& session, const std::u16string& text) = 0;
    // Selects the session's tab and makes it the most recently used.
    virtual void ActivateSession(TermSession& session) = 0;
    // A script asks for a new tab: 57 clones the requester's tab, 58 opens an SFTP tab on
    // it, 59 connects `config` in a new tab. False for any other code.
    virtual bool HandleTabRequest(TermSession& requester, int code, ISessionConfig* config) = 0;
    // Closes a tab; nothing when the window has a single tab or the index is out of range.
    virtual void CloseTabAt(int index) = 0;
    // Applies the session's changed settings to it and its window; true when the view must
    // be laid out again.
    virtual bool ApplySessionSettings(TermSession& session) = 0;

    // --- Connecting

    // True once the document opened a session of its own (not only its placeholder).
    virtual bool WasOpened() = 0;
    // Connects the configuration in a new tab now, or queues it while connections are
    // serialised.
    virtual void QueueConnectInTab(ISessionConfig& config) = 0;
    // The sessions a script's connect arguments name (a command line of the program's
    // session options); false when they cannot be read.
    virtual bool ReadConnectArguments(const std::u16string& arguments,
                                      std::vector<YUnknownPointer<ISessionConfig>>& configs) = 0;

    // --- The frame, the clipboard and the program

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

protected:
    ~IScriptWindow() = default;
};

// A window without sessions as a script sees it: every query answers "none" or "no",
// every request is declined. Stand-ins start from it and answer only what they are asked.
class NullScriptWindow : public NullDocumentSessions<IScriptWindow> {
public:
    virtual ~NullScriptWindow() = default;

    bool IsActiveSession(const TermSession&) override { return false; }
    void SetTabText(TermSession&, const std::u16string&) override {}
    void ActivateSession(TermSession&) override {}
    bool HandleTabRequest(TermSession&, int, ISessionConfig*) override { return false; }
    void CloseTabAt(int) override {}
    bool ApplySessionSettings(TermSession&) override { return false; }
    bool WasOpened() override { return false; }
    void QueueConnectInTab(ISessionConfig&) override {}
    bool ReadConnectArguments(const std::u16string&,
                              std::vector<YUnknownPointer<ISessionConfig>>&) override {
        return false;
    }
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
    std::u16string TakeScriptPath() override { return {}; }
    std::u16string GetSelectedText(TermSession&) override { return {}; }
};
