// IDocumentServices: what a window's document asks of the program around it: new windows
// on threads of their own, new program instances, the options of the program's command
// line that the first session takes, the command lines other starts hand over, reports to
// the user, and moving a live session to the thread of another window of the process.
// NullDocumentServices answers every request with "no" (a document of tests, or one whose
// program offers none of this).
//
// QueuedSessionDescriptor is what a new window opens when its thread starts; SessionMoveRecord
// carries one session to another window's thread, one record per message, owned by its
// receiver. Both hold the session and the configuration by counted references, so a session
// between two windows is kept alive by the record alone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/report.h"
#include "linkdesk/config/session_config_interface.h"
#include "platform/types.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/host/script_command_line.h"

class TermSession;

struct QueuedSessionDescriptor {
    // A session moved with its connection from another window; empty otherwise.
    YUnknownPointer<TermSession> liveSession;
    YUnknownPointer<ISessionConfig> config;
    // A connection to clone for the session, or empty.
    YUnknownPointer<TermStream> connection;
    // For a cloned connection: the clone is an SFTP tab.
    bool flag = false;
};

// Where a new window starts: at a given left and top, or where the window manager puts it.
struct WindowPlacement {
    bool given = false;
    int left = 0;
    int top = 0;
};

// The sessions of a command line another start handed over, each to open under the line's
// "/N" name (empty: their own titles).
struct HandedOverSessions {
    std::vector<YUnknownPointer<ISessionConfig>> configs;
    std::u16string tabName;
};

struct SessionMoveRecord {
    // The tab position at which the receiving window inserts the session.
    int position = 0;
    YUnknownPointer<TermSession> session;
    // The source frame, when the moved tab was its last: the receiver closes it.
    platform::HWND sourceFrame = nullptr;
};

// The command line's script and arguments are the scripts' (IScriptCommandLine).
class IDocumentServices : public IScriptCommandLine {
public:
    // Starts a window thread that opens the descriptors (the first as the window's session,
    // the rest as tabs); `showStartupDialogs` false for a window that receives a moved
    // session, whose windows go to the new thread with it. False when no thread could be
    // started.
    virtual bool StartWindow(std::vector<QueuedSessionDescriptor> queue,
                             const WindowPlacement& placement, bool showStartupDialogs) = 0;
    // Starts another instance of the program with the session options; false when it could
    // not be started (the user has been told).
    virtual bool LaunchNewInstance(const std::u16string& options) = 0;
    // Posts the record to the window thread of that id as thread message 1024, the
    // session's windows handed to that thread first; the thread then owns it. False, with
    // the record and the windows left to the caller, when no such thread runs or the post
    // failed.
    virtual bool PostTabMove(platform::DWORD threadId,
                             std::unique_ptr<SessionMoveRecord>& record) = 0;

    // The window title given on the command line (empty: none).
    virtual std::u16string GetCommandLineTitle() = 0;
    // The command line's tab name, handed out once.
    virtual std::u16string TakeTabName() = 0;
    // Gives a taken script path back, for the session's logon to take.
    virtual void SetScriptPath(const std::u16string& path) = 0;
    // The sessions of a script's connect arguments, read as a command line another start
    // handed over; false when it could not be read (the user has been told).
    virtual bool ReadHandedOverCommandLine(const std::u16string& commandLine,
                                           std::vector<YUnknownPointer<ISessionConfig>>& out) = 0;
    // What a window opens for another start's command line (see
    // IFrameDocument::OpenHandedOverCommandLine); the line's "/SCRIPT" and "/ARG" become the
    // program's, so that its script runs with its own arguments. False when there is nothing
    // to open (the user has been told when the line lacked a host name or could not be read).
    virtual bool ReadHandOver(const std::u16string& commandLine, HandedOverSessions& out) = 0;
    // Shows a report to the user from the window's thread.
    virtual void Report(const YReportMessageParams& report) = 0;

protected:
    ~IDocumentServices() = default;
};

class NullDocumentServices final : public IDocumentServices {
public:
    bool StartWindow(std::vector<QueuedSessionDescriptor>, const WindowPlacement&, bool) override {
        return false;
    }
    bool LaunchNewInstance(const std::u16string&) override { return false; }
    bool PostTabMove(platform::DWORD, std::unique_ptr<SessionMoveRecord>&) override {
        return false;
    }
    std::u16string GetCommandLineTitle() override { return {}; }
    std::u16string TakeScriptPath() override { return {}; }
    void SetScriptPath(const std::u16string&) override {}
    std::u16string TakeTabName() override { return {}; }
    std::vector<std::u16string> GetScriptArguments() override { return {}; }
    bool ReadHandedOverCommandLine(const std::u16string&,
                                   std::vector<YUnknownPointer<ISessionConfig>>&) override {
        return false;
    }
    bool ReadHandOver(const std::u16string&, HandedOverSessions&) override { return false; }
    void Report(const YReportMessageParams&) override {}
};
