// TabListSessions: the sessions every role of a window's document shows (IDocumentSessions),
// answered from the window's tab list; the base of the document's parts that play a role.
#pragma once

#include "terminal/document/tab_list.h"

template <class Role>
class TabListSessions : public Role {
public:
    explicit TabListSessions(const TabList& tabs) : tabs_(tabs) {}

    int GetSessionCount() override { return tabs_.GetCount(); }
    TermSession* GetSessionAt(int index) override { return tabs_.GetSessionAt(index); }
    int IndexOfSession(const TermSession& session) override { return tabs_.IndexOf(session); }
    TermSession* GetActiveSession() override { return tabs_.GetActiveSession(); }

private:
    const TabList& tabs_;
};
