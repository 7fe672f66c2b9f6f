// FrameTabs: the main frame's tab bar (tab_dialog_bar.h) in a rebar along the top, with the
// hidden flat toolbar that shares the rebar. The document tells it of every tab to add,
// label, mark or remove; the user's choice of a tab goes back to the document. The bar shows
// while "Show Session Tabs" is on and either "Show Multiple Tabs Only" is off or the
// document needs it. The frame offers it the strip's selection changes and the commands that
// select tabs 1 to 10 (MainFrame::OnCmdMsg).
#pragma once

#include <string>

#include "platform/controls/rebar.h"
#include "platform/controls/toolbar_bar.h"
#include "platform/framework/cmd_target.h"
#include "terminal/frame/tabs/tab_dialog_bar.h"

class GlobalConfig;
class IFrameDocument;
class ITabStripDocument;
class TermSession;

namespace platform {
class CmdUI;
class FrameWnd;
}  // namespace platform

// What the tabs tell their frame.
class IFrameTabsListener {
public:
    // A tab was added, inserted, selected or removed.
    virtual void OnTabsChanged() = 0;
    // Another tab became the active one.
    virtual void OnActiveTabChanged() = 0;

protected:
    ~IFrameTabsListener() = default;
};

class FrameTabs final : public platform::CmdTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kRebarId = 59396;
    // The flat toolbar that shares the rebar with the tab bar, hidden.
    static constexpr platform::UINT kHiddenToolbarId = 256;

    FrameTabs(platform::FrameWnd& frame, IFrameTabsListener& listener)
        : frame_(frame), listener_(listener) {}

    // The document the tabs report to (null: none).
    void SetDocument(IFrameDocument* document) { document_ = document; }
    // Makes the rebar with the tab bar (its strip's labels from the global options).
    bool Create(ITabStripDocument* document, const GlobalConfig& config);

    TabDialogBar& GetTabBar() { return tabBar_; }
    TabStrip& GetTabStrip() { return tabBar_.GetTabStrip(); }
    platform::ReBar& GetRebar() { return rebar_; }

    void AddTab(TermSession& session, const std::u16string& title);
    void InsertTab(int index, TermSession& session, const std::u16string& title);
    // Selects the session's tab; a connected session's tab loses its new-output mark.
    void SelectTab(TermSession& session);
    // Deletes the session's tab, lays the tabs out again and selects the first.
    void RemoveTab(TermSession& session);
    void MarkTabDisconnected(TermSession& session);
    void MarkTabConnected(TermSession& session);
    void MarkTabActivity(TermSession& session);
    // Makes the session's tab blink, with a warning beep.
    void AlertTab(TermSession& session);
    // Asks for a new label of the tab at the index (the tab bar's rename).
    void RenameTab(int index) { tabBar_.RenameTab(index); }
    // Shows or hides the bar by the tab options and the document's need.
    void UpdateTabBarVisibility();
    bool IsTabBarVisible() const;
    // Makes the tab at the index (when there is one) the document's active session.
    void SelectTabAt(int index);

    // The frame's message that a tab of this window was dropped on another (lParam: the
    // TabMoveRecord, freed here).
    void OnTabDropped(platform::LPARAM lParam);

private:
    // The strip's selection changed (TCN_SELCHANGE): its tab's session becomes the active one.
    void OnSelectionChanged(platform::NMHDR* header, platform::LRESULT* result);
    // The commands that select tabs 1 to 10, enabled while the tab exists.
    void OnSelectTab(platform::UINT id);
    void OnUpdateSelectTab(platform::CmdUI* ui) const;

    platform::FrameWnd& frame_;
    IFrameTabsListener& listener_;
    IFrameDocument* document_ = nullptr;
    TabDialogBar tabBar_;
    platform::ReBar rebar_;
    platform::ToolBar hiddenToolbar_;
};
