// WindowTabs: the window's tabs as the user and the sessions select them: selecting a tab (its
// session shown in the view), the next and previous tab in tab order and in most-recently-used
// order, a tab's label and activity mark, and removing a tab (a placeholder "Default" session
// takes the last one's place). It plays the scripts' ITabSelection.
//
// A part of the window's document (term_doc.h), which owns it; every call comes on the window's
// thread.
#pragma once

#include <string>

#include "terminal/session/host/tab_selection.h"

class TermDoc;
class TermSession;

class WindowTabs final : public ITabSelection {
public:
    explicit WindowTabs(TermDoc& document) : document_(document) {}
    WindowTabs(const WindowTabs&) = delete;
    WindowTabs& operator=(const WindowTabs&) = delete;

    void MarkTabActivity(TermSession& session);
    void SetTabText(TermSession& session, const std::u16string& text) override;
    void ActivateSession(TermSession& session) override;
    void SelectTab(TermSession& session);
    void NextMruTab();
    void PreviousMruTab();
    void SelectSessionAt(int index, bool touchMru);
    void NextTab();
    void PreviousTab();
    // The tab goes, and its session ends with it (its connection too).
    void RemoveSessionAt(int index);
    // Removes the tab; with `endSession` its session is closed down once it has left the
    // window, else it keeps its connection for a window that takes it over.
    void RemoveTabAt(int index, bool endSession);
    void ShowSessionInView(TermSession* session);

private:
    TermDoc& document_;
};
