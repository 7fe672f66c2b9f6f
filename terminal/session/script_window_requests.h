// ScriptWindowRequests: the script requests a session answers through its window's document
// (IScriptWindow): the tabs (the script's own, one by index, a tab's position, the count,
// activating, closing, cloning and connecting tabs, moving the script to another tab), the
// frame (caption, state, activation, closing), the scripts' dialogs (prompt and message
// box), the clipboard, the command line's script arguments, printing the screen and a
// configuration applied again.
//
// A session that no window shows answers as a window without tabs, frame or clipboard.
// Tabs named by a request are sessions the script holds counted; one that is no longer a
// tab of the window is answered as absent.
#pragma once

#include "terminal/scripting/script_thread_sink.h"

class ISessionConfig;
class IScriptWindow;
class IScriptedSession;
class SessionScriptHost;
class TermSession;

class ScriptWindowRequests {
public:
    ScriptWindowRequests(IScriptedSession& session, SessionScriptHost& host)
        : session_(session), host_(host) {}

    // The immediate requests of the window (codes 2-5, 10, 20-28, 54, 64, 67, 69-72):
    // true when `code` is one, with the outcome and the reply filled.
    bool HandleImmediate(int code, ScriptRequest* request, ScriptReply& reply,
                         ScriptOutcome& outcome);
    // The blocking requests of the window (9, 65, 66, 73): true when `code` is one.
    bool HandleBlocking(int code, ScriptRequest* request, ScriptOutcome& outcome);

    // The session's caption from a script (codes 24 and 69).
    void SetCaption(const std::u16string& caption);
    // The session of a tab named by a request (null: not a tab of this window).
    TermSession* FindTab(platform::IUnknown* session);
    // A session as a script's reply holds it.
    static void ReplySession(ScriptReply& reply, platform::IUnknown* session);
    // Asks the document for a new tab (57 a clone, 58 an SFTP tab, 59 the configuration)
    // linked to this session, whose pending Connect answers with the new tab.
    ScriptOutcome ConnectInNewTab(int documentRequest, ISessionConfig* config,
                                  bool waitForFullConnection);

private:
    ScriptOutcome MoveScriptTo(platform::IUnknown* target);
    ScriptOutcome GetTab(int index, ScriptReply& reply);
    ScriptOutcome CloseTab(platform::IUnknown* target);
    ScriptOutcome MessageBox(const DlgMessageBoxRequest& request, ScriptReply& reply);
    int WindowState();
    IScriptWindow* Document();
    platform::HWND Frame();

    IScriptedSession& session_;
    SessionScriptHost& host_;
};
