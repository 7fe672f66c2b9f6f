// DocumentTab: one tab of a document: the document's reference on the tab's session and the
// host it gives the session. Closing the tab takes its host from the session before the
// reference goes, so the session never calls a host that is gone.
#pragma once

#include "foundation/counted_object.h"
#include "terminal/document/tab_session_host.h"
#include "terminal/session/term_session.h"

class TermDoc;

class DocumentTab {
public:
    DocumentTab(TermDoc& document, TermSession& session);
    ~DocumentTab();
    DocumentTab(const DocumentTab&) = delete;
    DocumentTab& operator=(const DocumentTab&) = delete;

    TermSession& Session() const { return *session_.Get(); }
    // The session with a reference for the caller.
    YUnknownPointer<TermSession> Reference() const { return session_; }
    // The session leaves the tab (a tab removed, a session moved or a window closed).
    void Close();

private:
    YUnknownPointer<TermSession> session_;
    TabSessionHost host_;
};
