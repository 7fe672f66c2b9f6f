// DocumentFrame: what the frame asks of the window (IFrameDocument): closing, the requests of
// other instances, the tabs, the idle prompt's state and the recent lists.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include "terminal/document/tab_list_sessions.h"
#include "terminal/session/host/frame_document.h"
#include "terminal/session/term_session.h"

class TermDoc;

class DocumentFrame final : public TabListSessions<IFrameDocument> {
public:
    DocumentFrame(TermDoc& document, const TabList& tabs)
        : TabListSessions<IFrameDocument>(tabs), document_(document) {}
    DocumentFrame(const DocumentFrame&) = delete;
    DocumentFrame& operator=(const DocumentFrame&) = delete;

    bool IsClosing() override;
    void SetClosing(bool closing) override;
    void SetActiveSession(TermSession& session) override;
    IdleState GetActiveIdleState() override;
    void HomeActiveCursor() override;
    bool NeedsTabBar() override;

    // Played by the document's part that moves sessions between windows.
    void OnTabDropped(int tabIndex, int insertPosition,
                      platform::DWORD destinationThreadId) override;

private:
    TermDoc& document_;
};
