// One tab of a document: its session's reference and host.
#include "terminal/document/document_tab.h"

#include "terminal/session/term_session.h"

DocumentTab::DocumentTab(TermDoc& document, TermSession& session)
    : session_(&session), host_(document, session) {
    session.SetDocument(&host_);
}

DocumentTab::~DocumentTab() {
    Close();
}

void DocumentTab::Close() {
    if (session_.IsValid()) {
        session_->SetDocument(nullptr);
        session_ = YUnknownPointer<TermSession>();
    }
}
