// IScriptWindow: what a session's scripts ask of the window that shows the session, through
// the window's document: its tabs (count, position, new tabs), whether it was opened and the
// sessions of connect arguments, the frame window with its prompt dialog, the clipboard and
// the view's selection. The scripts find the rest on it as roles of their own
// (FindDocumentRole): selecting and labelling tabs (ITabSelection), closing them
// (ITabClosing), applying settings (ISettingsInWindow), connecting in tabs (ISessionOpening)
// and the command line's script (IScriptCommandLine). NullScriptWindow answers as a window
// without sessions that takes no request.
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

    // A script asks for a new tab: 57 clones the requester's tab, 58 opens an SFTP tab on
    // it, 59 connects `config` in a new tab. False for any other code.
    virtual bool HandleTabRequest(TermSession& requester, int code, ISessionConfig* config) = 0;

    // --- Connecting

    // True once the document opened a session of its own (not only its placeholder).
    virtual bool WasOpened() = 0;
    // The sessions a script's connect arguments name (a command line of the program's
    // session options); false when they cannot be read.
    virtual bool ReadConnectArguments(const std::u16string& arguments,
                                      std::vector<YUnknownPointer<ISessionConfig>>& configs) = 0;

    // --- The frame and the clipboard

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

    bool HandleTabRequest(TermSession&, int, ISessionConfig*) override { return false; }
    bool WasOpened() override { return false; }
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
    std::u16string GetSelectedText(TermSession&) override { return {}; }
};
