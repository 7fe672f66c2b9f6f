// The view tests' document.
#include "terminal/view/tests/fake_term_doc.h"

#include <algorithm>

#include "terminal/session/term_session.h"

// Stands in for a document by writing requests into calls under the session's tab index and by
// answering from its public fields, which a test sets beforehand.
void FakeTermDoc::CloseSession(TermSession& session) {
    calls.push_back("close " + std::to_string(IndexOfSession(session)));
}

// Gives -1 for a session that is not held, so a call for it is recorded as "close -1".
int FakeTermDoc::IndexOfSession(const TermSession& session) {
    const auto found = std::find(sessions.begin(), sessions.end(), &session);
    return found == sessions.end() ? -1 : static_cast<int>(found - sessions.begin());
}

void FakeTermDoc::PrintScreen(TermSession& session) {
    calls.push_back("print " + std::to_string(IndexOfSession(session)));
}

TermSession* FakeTermDoc::GetSessionAt(int index) {
    // The range check comes before the cast, which would turn -1 into a huge index.
    return index >= 0 && index < GetSessionCount() ? sessions[static_cast<std::size_t>(index)]
                                                   : nullptr;
}

int FakeTermDoc::GetViewUpdate(int& value, std::u16string& name) {
    value = 0;
    name.clear();
    return 0;
}

bool FakeTermDoc::ApplySessionSettings(TermSession& session) {
    calls.push_back("apply " + std::to_string(IndexOfSession(session)));
    // The test chooses this answer; true makes ApplySessionOptions ask for a repaint.
    return relayout;
}

void FakeTermDoc::TickSessions() {
    for (TermSession* session : sessions) {
        // A tab may hold a null session.
        if (session != nullptr) {
            session->OnIdleCheck();
        }
    }
}
