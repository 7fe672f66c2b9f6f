// IDocumentSessions: the sessions of a program window's document, one per tab, as every
// role interface of the document shows them to its caller (the view, the frame, its tab
// strip and chat window, a session's scripts); NullDocumentSessions answers as a document
// without sessions.
//
// Sessions are named by reference; a session that is not one of the document's tabs is
// answered as absent (index -1). Every call comes on the window's thread.
#pragma once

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
};
