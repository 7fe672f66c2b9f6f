// One tab of a document: the document's reference on the tab's session and the host it
// gives the session. Closing the tab takes its host from the session before the reference
// goes, so the session never calls a host that is gone.
#pragma once

#include "terminal/document/tab_session_host.h"
#include "terminal/document/term_doc.h"

struct TermDoc::Tab {
    Tab(TermDoc& document, TermSession& session) : session_(&session), host_(document, session) {
        session.SetDocument(&host_);
    }
    ~Tab() { Close(); }
    Tab(const Tab&) = delete;
    Tab& operator=(const Tab&) = delete;

    TermSession& Session() const { return *session_.Get(); }
    // The session with a reference for the caller.
    YUnknownPointer<TermSession> Reference() const { return session_; }
    // The session leaves the tab (a tab removed, a session moved or a window closed).
    void Close() {
        if (session_.IsValid()) {
            session_->SetDocument(nullptr);
            session_ = YUnknownPointer<TermSession>();
        }
    }

private:
    YUnknownPointer<TermSession> session_;
    TabSessionHost host_;
};
