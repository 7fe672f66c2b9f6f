// The tab label the user gives a session: it stands over the titles the host sends.
#include "terminal/document/term_doc.h"

void TermDoc::SetUserTitle(TermSession& session, const std::u16string& label) {
    if (IndexOfTab(session) < 0) {
        return;
    }
    session.Window().SetTitle(label, false, true);
    if (GetActiveSession() == &session) {
        titles_.SetWindowTitle(session.Window().GetWindowTitle());
    }
}
