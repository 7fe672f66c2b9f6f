// What the find dialog asks of the window.
#include "terminal/document/document_find.h"

#include <algorithm>

#include "terminal/document/term_doc.h"
#include "terminal/view/term_view.h"

bool DocumentFind::Find(const std::u16string& text, platform::DWORD flags, int& row, int& column) {
    TermView* view = document_.GetTermView();
    if (view == nullptr || document_.GetActiveSession() == nullptr) {
        return false;
    }
    // FindText receives row and column by reference; a failed search returns before the views are
    // told of a match.
    if (!view->GetEventHandler().Selection().FindText(ToYUnicodeString(text), flags, row, column)) {
        return false;
    }
    document_.Settings().UpdateViews(TermDoc::kUpdateFound, 0);
    return true;
}

void DocumentFind::GetLastPosition(int& row, int& column) {
    // Set first, so that without an active session the caller gets 0, 0.
    row = 0;
    column = 0;
    if (TermSession* session = document_.GetActiveSession()) {
        const TermScreen& screen = session->GetScreen();
        // Rows count from 0: a screen of 24 rows gives 23.
        row = screen.GetRows() - 1;
        // A negative last used column is raised to 0, so -1 becomes 0 and the position stays on
        // the line.
        column = std::max(screen.GetLine(row)->GetLastUsedColumn(), 0);
    }
}

void DocumentFind::SetActiveInputPaused(bool paused) {
    if (TermSession* session = document_.GetActiveSession()) {
        session->SetInputPaused(paused);
    }
}

int DocumentFind::GetFirstLineIndex() {
    TermSession* session = document_.GetActiveSession();
    // Without an active session the answer is 0, the same value as a real row 0.
    return session != nullptr ? session->GetScreen().GetLowestUsedRow() : 0;
}
