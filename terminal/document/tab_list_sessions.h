// TabListSessions: the sessions every role of a window's document shows (IDocumentSessions),
// answered from the window's tab list: each tab's session, its title, connection, lock and
// settings. The document itself and its parts that play a role are built on it.
#pragma once

#include <string>

#include "terminal/document/tab_list.h"
#include "terminal/session/term_session.h"

template <class Role>
class TabListSessions : public Role {
public:
    explicit TabListSessions(const TabList& tabs) : tabList_(tabs) {}

    int GetSessionCount() override { return tabList_.GetCount(); }
    TermSession* GetSessionAt(int index) override {
        return index >= 0 && index < tabList_.GetCount() ? &tabList_.GetAt(index)->Session()
                                                         : nullptr;
    }
    int IndexOfSession(const TermSession& session) override { return tabList_.IndexOf(session); }
    TermSession* GetActiveSession() override { return GetSessionAt(tabList_.GetActive()); }
    bool IsActiveSession(const TermSession& session) override {
        return GetActiveSession() == &session;
    }

    std::u16string GetSessionTitle(const TermSession& session) override {
        TermSession* tab = TabOf(session);
        return tab != nullptr ? tab->Window().GetTitle() : std::u16string();
    }
    bool IsSessionConnected(const TermSession& session) override {
        TermSession* tab = TabOf(session);
        return tab != nullptr && tab->IsConnected();
    }
    bool IsSessionLocked(const TermSession& session) override {
        TermSession* tab = TabOf(session);
        return tab != nullptr && tab->Window().IsLocked();
    }
    ISessionConfig* GetSessionConfigAt(int index) override {
        TermSession* session = GetSessionAt(index);
        return session != nullptr ? session->GetSessionConfigObject() : nullptr;
    }

private:
    // The session when it is one of the tabs' (the tab's own, not a copy), else null.
    TermSession* TabOf(const TermSession& session) {
        return GetSessionAt(tabList_.IndexOf(session));
    }

    const TabList& tabList_;
};
