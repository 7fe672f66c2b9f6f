// DocumentView: what the view asks of the window (IViewDocument).
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal/document/document_services.h"
#include "terminal/document/tab_list_sessions.h"
#include "terminal/session/host/view_document.h"
#include "terminal/session/term_session.h"

class TermDoc;

class DocumentView final : public TabListSessions<IViewDocument> {
public:
    DocumentView(TermDoc& document, const TabList& tabs)
        : TabListSessions<IViewDocument>(tabs), document_(document) {}
    DocumentView(const DocumentView&) = delete;
    DocumentView& operator=(const DocumentView&) = delete;

    void TickSessions() override;
    bool CanReconnect() override;

    // The rest of the role, played by the document's other parts.
    void CloseSession(TermSession& session) override;
    void CloseTabAt(int index) override;
    void PrintScreen(TermSession& session) override;
    void ReloadDefaultAccelerator() override;
    bool ApplySessionSettings(TermSession& session) override;
    void SaveSessionConfig(ISessionConfig* config) override;
    int GetViewUpdate(int& value, std::u16string& name) override;
    bool IsColumnMode132() override;

private:
    TermDoc& document_;
};
