// SessionConnector: opening and connecting sessions: the opening session, connecting in the
// window or in a tab (queued while connections are serialised), the connect dialog, the
// sessions chosen together, another start's command line, a recent session and a script's
// requests for a tab.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "terminal/session/host/session_opening.h"
#include "terminal/session/term_session.h"

class TermDoc;

class SessionConnector final : public ISessionOpening {
public:
    explicit SessionConnector(TermDoc& document) : document_(document) {}
    SessionConnector(const SessionConnector&) = delete;
    SessionConnector& operator=(const SessionConnector&) = delete;

    bool HandleTabRequest(TermSession& requester, int code, ISessionConfig* config);
    bool OpenSession(ISessionConfig& config, TermStream* cloneFrom, bool clone);
    void QueueConnectInTab(ISessionConfig& config) override;
    bool ConnectInTab(ISessionConfig& config, bool forceNewTab, const std::u16string& title);
    bool OpenHandedOverCommandLine(const std::u16string& commandLine) override;
    bool OpenSessionsInNewWindow(const std::vector<std::u16string>& sessionPaths) override;
    bool IsReusable();
    void ConnectSession(ISessionConfig& config, bool inTab, bool forceNewTab) override;
    // Before a session joins this window as a tab: unless "Suppress Different Geometry
    // Dialog" is set, tells the user (an optional box bound to that option) when its rows,
    // columns, fonts or resize mode differ from the first tab's, whose geometry it takes.
    void NoteDifferentGeometry(ISessionConfig& config);
    // The connect dialog (caption "Connect" or "Connect in Tab"), then the chosen sessions
    // open (OpenChosenSessions).
    void ConnectFromDialog(const std::u16string& caption, bool inTab);
    // Sessions chosen together: several of them from a busy window, not in tabs, open as the
    // tabs of one new window (or one new instance); else each opens as ConnectSession says,
    // one after the other while connections are serialised.
    void OpenChosenSessions(const std::vector<YUnknownPointer<ISessionConfig>>& configs,
                            bool inTab);
    bool ResetToConfig(ISessionConfig& config);
    void ConnectNextQueued();
    // A session path chosen from the recent list opens; false, with 0xE100001F shown and
    // the entry removed, when the session database has no such session.
    bool OpenRecentSession(const std::u16string& path);
    YUnknownPointer<TermSession> TakeLinkedSession();

private:
    TermDoc& document_;
    // The configurations waiting to connect while connections are serialised.
    std::deque<YUnknownPointer<ISessionConfig>> pendingConnections_;
    // The window title showed "not connected" once; the configuration the window's session
    // was last reset to.
    bool titlePrefixShown_ = false;
    std::u16string configName_;
};
