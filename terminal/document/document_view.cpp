// What the view asks of the window.
#include "terminal/document/document_view.h"

void DocumentView::TickSessions() {
    for (int i = 0; i < tabs_.GetCount(); ++i) {
        // The tab holds the session while it works, should the work close the tab.
        const TabList::TabRef tab = tabs_.GetAt(i);
        tab->Session().OnIdleCheck();
    }
}

bool DocumentView::CanReconnect() {
    TermSession* session = GetActiveSession();
    return session != nullptr && session->CanReconnect();
}
