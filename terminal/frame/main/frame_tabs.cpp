// The main frame's tabs: the tab bar in its rebar and what the document tells of its tabs.
#include "terminal/frame/main/frame_tabs.h"

#include <memory>

#include "linkdesk/config/global_config.h"
#include "platform/controls/tab_control.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_map.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "terminal/frame/main/control_bar_shown.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/frame_document.h"

using namespace platform;

namespace {

// The tab bar's style: along the top, bordered right and below, as wide as the frame.
constexpr DWORD kTabBarStyle = CBRS_ALIGN_TOP | CBRS_BORDER_RIGHT | CBRS_BORDER_BOTTOM |
                               CBRS_SIZE_DYNAMIC | WS_CHILD | WS_VISIBLE;

}  // namespace

// The select commands are mapped as one range, and their handlers subtract the first id to get a
// tab index, so the ten ids must stay consecutive and in tab order.
const MessageMap* FrameTabs::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapNotify<&FrameTabs::OnSelectionChanged>(TCN_SELCHANGE, TabDialogBar::kStripId),
        MapCommandRange<&FrameTabs::OnSelectTab>(IDM_FRAME_TAB_SELECT_1, IDM_FRAME_TAB_SELECT_10),
        MapUpdateCommandRange<&FrameTabs::OnUpdateSelectTab>(IDM_FRAME_TAB_SELECT_1,
                                                             IDM_FRAME_TAB_SELECT_10),
    };
    static const MessageMap map = MessageMap::Of<CmdTarget>(entries);
    return &map;
}

// The rebar comes first because the two bars are then added to it. The first step that fails
// returns false and leaves what was made before it in place. The document passed here serves the
// tab bar only; the one the tabs report to is set by SetDocument.
bool FrameTabs::Create(ITabStripDocument* document, const GlobalConfig& config) {
    if (!rebar_.Create(&frame_, WS_CHILD | WS_VISIBLE | CBRS_TOP, kRebarId)) {
        return false;
    }
    if (!tabBar_.Create(&frame_, document, config, kTabBarStyle)) {
        return false;
    }
    rebar_.AddBar(&tabBar_, RBBS_NOGRIPPER);
    // Created without WS_VISIBLE, unlike the tab bar, so it starts hidden.
    if (!hiddenToolbar_.CreateEx(&frame_, TBSTYLE_FLAT, WS_CHILD | CBRS_TOP, kHiddenToolbarId) ||
        !rebar_.AddBar(&hiddenToolbar_, RBBS_NOGRIPPER)) {
        return false;
    }
    // The tab bar and rebar were created visible, so the options have to be applied once before
    // any tab is added.
    UpdateTabBarVisibility();
    return true;
}

// The visibility is settled before the listener is told, so the frame finds the bar as it will
// stay. InsertTab keeps the same order.
void FrameTabs::AddTab(TermSession& session, const std::u16string& title) {
    tabBar_.AddTab(&session, title);
    UpdateTabBarVisibility();
    listener_.OnTabsChanged();
}

void FrameTabs::InsertTab(int index, TermSession& session, const std::u16string& title) {
    tabBar_.InsertTab(index, &session, title);
    UpdateTabBarVisibility();
    listener_.OnTabsChanged();
}

// Does not tell the document; SelectTabAt does that before it calls this.
void FrameTabs::SelectTab(TermSession& session) {
    tabBar_.SelectTab(&session);
    // A session that is not connected keeps the image it has, so selecting its tab does not make
    // it look connected.
    if (document_ != nullptr && document_->IsSessionConnected(session)) {
        tabBar_.SetTabImage(&session, 1);
    }
    listener_.OnTabsChanged();
    listener_.OnActiveTabChanged();
}

// A session without a tab changes nothing and tells nobody. Otherwise the first tab is selected in
// the bar alone: document_ is not told here and OnActiveTabChanged is not raised.
void FrameTabs::RemoveTab(TermSession& session) {
    if (!tabBar_.DeleteTab(&session)) {
        return;
    }
    tabBar_.LayoutTabs();
    tabBar_.SelectTabAt(0);
    UpdateTabBarVisibility();
    listener_.OnTabsChanged();
}

// The tab images are numbered by state: 0 disconnected, 1 connected, 2 new output.
void FrameTabs::MarkTabDisconnected(TermSession& session) {
    tabBar_.SetTabImage(&session, 0);
}

void FrameTabs::MarkTabConnected(TermSession& session) {
    tabBar_.SetTabImage(&session, 1);
}

void FrameTabs::MarkTabActivity(TermSession& session) {
    tabBar_.SetTabImage(&session, 2);
}

void FrameTabs::AlertTab(TermSession& session) {
    tabBar_.StartTabAlert(&session);
}

bool FrameTabs::IsTabBarVisible() const {
    return IsControlBarShown(tabBar_);
}

void FrameTabs::UpdateTabBarVisibility() {
    // There is nothing to show or hide until Create has made the tab bar.
    if (tabBar_.GetSafeHwnd() == nullptr) {
        return;
    }
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    const bool needed = document_ != nullptr ? document_->NeedsTabBar() : tabBar_.GetTabCount() > 1;
    // With both options on and no document, one tab keeps the bar hidden and a second one brings
    // it up. With "Show Session Tabs" off, nothing else counts.
    const bool show = config->Get(opt::global::ShowSessionTabs) != 0 &&
                      (!config->Get(opt::global::ShowMultipleTabsOnly) || needed);
    // Runs on every added or removed tab, so an unchanged state returns before the frame is laid
    // out again.
    if (show == IsTabBarVisible()) {
        return;
    }
    ShowWindow(tabBar_.GetSafeHwnd(), show ? SW_SHOW : SW_HIDE);
    // The rebar goes with the tab bar; left visible, it would keep its strip along the top of the
    // frame.
    ShowWindow(rebar_.GetSafeHwnd(), show ? SW_SHOW : SW_HIDE);
    frame_.RecalcLayout();
    if (show) {
        // Comes after RecalcLayout, so the strip is fitted to the size the bar has just been
        // given.
        tabBar_.ResizeTabStrip();
    }
}

void FrameTabs::OnSelectionChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    // TCN_SELCHANGE is sent after the strip has moved its selection, so this is the new tab's
    // index and the tab need not be selected again here.
    const int index = static_cast<int>(GetTabStrip().SendMessage(TCM_GETCURSEL));
    TermSession* session = tabBar_.GetTabSession(index);
    if (session == nullptr) {
        return;
    }
    if (document_ != nullptr) {
        document_->SetActiveSession(*session);
    }
    tabBar_.StopTabAlert(session);
    listener_.OnTabsChanged();
    listener_.OnActiveTabChanged();
}

// An index below 0 or without a session does nothing. The document switches first, so the
// listeners that SelectTab calls already find the new session active.
void FrameTabs::SelectTabAt(int index) {
    TermSession* session = index >= 0 ? tabBar_.GetTabSession(index) : nullptr;
    if (session == nullptr) {
        return;
    }
    if (document_ != nullptr) {
        document_->SetActiveSession(*session);
    }
    SelectTab(*session);
}

void FrameTabs::OnSelectTab(UINT id) {
    SelectTabAt(static_cast<int>(id - IDM_FRAME_TAB_SELECT_1));
}

void FrameTabs::OnUpdateSelectTab(CmdUI* ui) const {
    // With 3 tabs, the commands for indexes 0 to 2 are enabled and the other seven are not.
    ui->Enable(static_cast<int>(ui->id - IDM_FRAME_TAB_SELECT_1) < tabBar_.GetTabCount());
}

void FrameTabs::OnTabDropped(LPARAM lParam) {
    // Takes ownership at once, so the record is freed on the early return too. The sender must
    // have allocated it with new and must not free it.
    const std::unique_ptr<TabMoveRecord> move(reinterpret_cast<TabMoveRecord*>(lParam));
    if (move == nullptr || document_ == nullptr) {
        return;
    }
    // The tab is found by its session: one closed since the drop moves nothing.
    const int index = tabBar_.FindTab(move->session);
    if (index >= 0) {
        document_->OnTabDropped(index, move->insertPosition, move->destinationThreadId);
    }
}
