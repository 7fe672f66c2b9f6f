// ScriptIoRequests: the script requests a session answers with what it holds itself: its
// connection's addresses, its log and printing, the Zmodem and Xmodem transfers and their
// files, the application's printer, typing (special functions and key strings), the
// session's caption and the interpreter's ignore-escape flag.
//
// Paths from a script name files it may read (uploads) or a file name without a folder
// (an Xmodem receive, into the session's download folder).
#pragma once

#include <string>

#include "terminal/scripting/script_thread_sink.h"

class IScriptedSession;
class SessionScriptHost;

class ScriptIoRequests {
public:
    ScriptIoRequests(IScriptedSession& session, SessionScriptHost& host)
        : session_(session), host_(host) {}

    // True when `code` is one of these requests, with the outcome and the reply filled.
    bool HandleImmediate(int code, ScriptRequest* request, ScriptReply& reply,
                         ScriptOutcome& outcome);
    bool HandleBlocking(int code, ScriptRequest* request, ScriptOutcome& outcome);

private:
    ScriptOutcome StartLog(bool sessionOptions, bool append, bool raw);
    ScriptOutcome AddToUploadList(const std::u16string& path);
    ScriptOutcome StartXmodem(bool send, const std::u16string& path);
    ScriptOutcome SendSpecial(const std::u16string& name);
    ScriptOutcome SendKeys(const std::u16string& keys);
    void TypeKey(bool isCharacter, char16_t character, int virtualKey, bool extended, int modifiers,
                 int count);

    IScriptedSession& session_;
    SessionScriptHost& host_;
};
