// ITermApp: what sessions and scripts ask of the application object: its command line, and
// nested message loops of the calling window thread. Each loop pumps only the calling
// thread's messages, through that thread's pre-translation, so a window thread's own
// thread messages (a moved session, queued reports) are handled inside a loop too.
#pragma once

#include <functional>
#include <string>

class TermCommandLine;
class TermSession;

class ITermApp {
public:
    // The application's command line (its second layer).
    virtual TermCommandLine& GetCommandLine() = 0;
    // The configuration folder as a path (empty before one is chosen) and the menu and
    // toolbar definition file named by "/MENU_TOOLBAR" (empty: none), for the windows' bars.
    virtual std::u16string GetConfigFolderPath() = 0;
    virtual std::u16string GetMenuToolbarFile() = 0;
    // Waits, dispatching messages, while a script waits on a session: true with outcome 0
    // when the session is not connected, true with -1 when WM_QUIT came (it is posted again)
    // or, when a script waited on the session as the wait began, the script's pending
    // command is gone; false when the connection can take output and no message waits (the
    // caller goes on). The session's paced sends wait here between their chunks.
    virtual bool WaitForSession(TermSession& session, int& outcome) = 0;
    // Dispatches the waiting keyboard messages away, then waits and dispatches while the
    // condition holds. The condition's last answer, or 0 when WM_QUIT came (it is consumed).
    virtual int RunModalLoop(const std::function<int()>& condition) = 0;
    // Waits for one message and dispatches it with every one already waiting; true when it
    // was WM_QUIT.
    virtual bool PumpOnce() = 0;
    // Starts a further instance of the program with this one's start-up choices and the
    // arguments; false when it could not be started (the user has been told).
    virtual bool LaunchNewInstance(const std::u16string& extraArguments) = 0;
    // Whether a default printer exists; asked once per process.
    virtual bool HasDefaultPrinter() = 0;
    // Dispatches one waiting socket notification (message kSocketNotifyMessage whose lParam
    // low word is kSocketNotifyEvent), when one waits.
    virtual void DispatchSocketNotify() = 0;

    static constexpr unsigned int kSocketNotifyMessage = 0x373;
    static constexpr unsigned int kSocketNotifyEvent = 4;

protected:
    ~ITermApp() = default;
};
