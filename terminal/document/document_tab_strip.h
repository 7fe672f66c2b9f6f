// DocumentTabStrip: what the tab strip asks of the window (ITabStripDocument): what a tab
// shows, the tabs' titles, renaming and moving tabs, and the commands of a tab's menu.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <string>
#include <vector>

#include "terminal/document/tab_list_sessions.h"
#include "terminal/session/host/tab_strip_document.h"
#include "terminal/session/term_session.h"

class TermDoc;

class DocumentTabStrip final : public TabListSessions<ITabStripDocument> {
public:
    DocumentTabStrip(TermDoc& document, const TabList& tabs)
        : TabListSessions<ITabStripDocument>(tabs), document_(document) {}
    DocumentTabStrip(const DocumentTabStrip&) = delete;
    DocumentTabStrip& operator=(const DocumentTabStrip&) = delete;

    std::vector<std::u16string> GetTabTitles() override;
    bool HasNewOutput(const TermSession& session) override;
    void ReportClosedUnseen(TermSession& session) override;
    void SetUserTitle(TermSession& session, const std::u16string& label) override;
    TabCommandState GetTabCommandState(int index, platform::UINT command) override;
    void RunTabCommand(int index, platform::UINT command) override;
    void MoveTab(int to, int from, int newActive) override;

private:
    TermDoc& document_;
};
