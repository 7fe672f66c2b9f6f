// DocumentView: what the view asks of the window (IViewDocument): the tabs' sessions, their
// one-second tick and whether the active one can reconnect, all answered from the tab list.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include "terminal/document/tab_list_sessions.h"
#include "terminal/session/host/view_document.h"

class DocumentView final : public TabListSessions<IViewDocument> {
public:
    explicit DocumentView(const TabList& tabs)
        : TabListSessions<IViewDocument>(tabs), tabs_(tabs) {}
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    void TickSessions() override;
    bool CanReconnect() override;

private:
    const TabList& tabs_;
};
