// IDocumentSessions: the sessions of a program window's document, one per tab, as every
// role interface of the document shows them to its caller (the view, the frame, its tab
// strip and chat window, a session's scripts), with what each tab tells of its session
// (title, connection, lock, settings); NullDocumentSessions answers as a document without
// sessions.
//
// Sessions are named by reference; a session that is not one of the document's tabs is
// answered as absent (index -1). Every call comes on the window's thread.
#pragma once

#include <string>

class ISessionConfig;
class TermSession;

class IDocumentSessions {
public:
    virtual int GetSessionCount() = 0;
    // The session of a tab; null outside 0..count-1.
    virtual TermSession* GetSessionAt(int index) = 0;
    // The session's tab index, -1 when it has none here.
    virtual int IndexOfSession(const TermSession& session) = 0;
    // The session of the active tab; null without tabs.
    virtual TermSession* GetActiveSession() = 0;
    // True when the session is the active tab's.
    virtual bool IsActiveSession(const TermSession& session) = 0;

    // What a tab tells of its session: its full title, whether it is connected, whether
    // the user keeps it locked (empty and false for a session without a tab here).
    virtual std::u16string GetSessionTitle(const TermSession& session) = 0;
    virtual bool IsSessionConnected(const TermSession& session) = 0;
    virtual bool IsSessionLocked(const TermSession& session) = 0;
    // The settings of the session of the tab at `index` (null: no such tab).
    virtual ISessionConfig* GetSessionConfigAt(int index) = 0;

protected:
    ~IDocumentSessions() = default;
};

// The sessions of a document that holds none, under any role interface built on
// IDocumentSessions: the null bases of the roles start from it.
template <class Role>
class NullDocumentSessions : public Role {
public:
    int GetSessionCount() override { return 0; }
    TermSession* GetSessionAt(int) override { return nullptr; }
    int IndexOfSession(const TermSession&) override { return -1; }
    TermSession* GetActiveSession() override { return nullptr; }
    bool IsActiveSession(const TermSession&) override { return false; }
    std::u16string GetSessionTitle(const TermSession&) override { return {}; }
    bool IsSessionConnected(const TermSession&) override { return false; }
    bool IsSessionLocked(const TermSession&) override { return false; }
    ISessionConfig* GetSessionConfigAt(int) override { return nullptr; }
};
