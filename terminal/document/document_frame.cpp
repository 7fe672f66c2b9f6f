// What the frame asks of the window.
#include "terminal/document/document_frame.h"

#include "terminal/document/term_doc.h"

IFrameDocument::IdleState DocumentFrame::GetActiveIdleState() {
    IdleState state;
    if (TermSession* session = document_.GetActiveSession()) {
        state.screenHeld = static_cast<ITermSession&>(*session).IsHoldScreen();
        state.outputSuspended = session->IsOutputSuspended();
        state.locked = session->Window().IsLocked();
        state.monitorStatus = session->Monitor().GetStatusText();
    }
    return state;
}

void DocumentFrame::HomeActiveCursor() {
    // Output shown before the window's first activation (which a window manager may give
    // late) has placed the cursor where the next output continues.
    TermSession* session = document_.GetActiveSession();
    if (session != nullptr && !session->HasShownOutput()) {
        TermScreen& screen = session->GetScreen();
        screen.SetCursorRow(0);
        screen.SetCursorColumn(0, true);
    }
}

bool DocumentFrame::IsClosing() {
    return document_.closing_;
}

void DocumentFrame::SetClosing(bool closing) {
    document_.closing_ = closing;
}

void DocumentFrame::SetActiveSession(TermSession& session) {
    document_.windowTabs_.ActivateSession(session);
}

bool DocumentFrame::NeedsTabBar() {
    return document_.GetSessionCount() > 1 || document_.keepTabBar_;
}

void DocumentFrame::OnTabDropped(int tabIndex, int insertPosition,
                                 platform::DWORD destinationThreadId) {
    document_.moves_.OnTabDropped(tabIndex, insertPosition, destinationThreadId);
}
