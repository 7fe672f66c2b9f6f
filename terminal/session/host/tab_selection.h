// ITabSelection: a window's tabs as a session's scripts select and label them: the session's
// tab made the active one, and the text its tab shows.
//
// Every call comes on the window's thread.
#pragma once

#include <string>

class TermSession;

class ITabSelection {
public:
    // Selects the session's tab and makes it the most recently used.
    virtual void ActivateSession(TermSession& session) = 0;
    // The text the session's tab shows (nothing for a session without a tab here).
    virtual void SetTabText(TermSession& session, const std::u16string& text) = 0;

protected:
    ~ITabSelection() = default;
};
