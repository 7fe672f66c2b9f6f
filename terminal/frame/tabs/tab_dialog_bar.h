// TabDialogBar: the bar above the terminal of every program window that holds the window's
// tab strip (tab_strip.h), made from dialog template 231 whose control 1443 becomes the
// strip. The frame creates it, shows or hides it, and forwards its tab operations to it.
//
// Each tab's item data is its session; a tab is found by its session. The bar keeps every
// tab's label fitted to the strip's width (tab_label_fit.h), rebuilt from the session's
// title on every change, so the labels handed to it show only until the next layout. With
// "Show Status Indicators" each tab shows a solid mark of the indicator width: image 0 not
// connected ("Disconnected Color"), 1 connected ("Connected Color"), 2 connected with output
// that arrived while the tab was not active ("New Input Color"); without, no image (-1).
//
// Alerts: a tab blinks to draw the user's eye (a session that closed in the background,
// say): a warning beep, then the tab lights on the odd ticks of a 750 ms timer (9999, shared
// by every blinking tab) until its tenth tick. Selecting the tab ends its alert, and its
// session then reports a close the user had not seen. A removed tab's alert ends with it.
//
// From the strip: a reorder by dragging (1025) makes the document reorder its sessions the
// same way and activate the moved one; a double click (1026) runs the "Double Click Action"
// (1 close the tab, 2 clone its session); the tooltip of a tab is its session's full title.
// A right click on a tab opens the tab's menu (menu 249), its items enabled and named as
// the document says for that tab (which need not be the active one); over no tab no menu
// opens.
// The strip's other notifications (the selection change) go on to the frame.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/controls/dialog_bar.h"
#include "platform/drawing/image_lists.h"
#include "terminal/frame/tabs/tab_strip.h"

class GlobalConfig;
class ITabStripDocument;

class TabDialogBar : public platform::DialogBar {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    static constexpr platform::UINT kTemplateId = 231;
    static constexpr platform::UINT kStripId = 1443;
    static constexpr platform::UINT kBarId = 59393;
    static constexpr platform::UINT kTabMenuId = 249;
    static constexpr platform::UINT_PTR kAlertTimerId = 9999;
    static constexpr platform::UINT kAlertPeriod = 750;
    // The tick at which an alert ends.
    static constexpr int kAlertTicks = 10;

    TabDialogBar() = default;
    ~TabDialogBar() override;

    // Creates the bar on the frame (hidden unless `style` holds WS_VISIBLE), takes the tab
    // options from the configuration and makes control 1443 the strip, a drop target for
    // tabs. `document` (may be null: labels then stay as given) tells what the sessions are.
    bool Create(platform::FrameWnd* frame, ITabStripDocument* document, const GlobalConfig& config,
                platform::DWORD style);
    // Reads the tab options again and sets every tab's image and label anew.
    void ApplyOptions(const GlobalConfig& config);

    TabStrip& GetTabStrip() { return strip_; }
    // The tab of the last context menu or double click (-1: none yet).
    int GetMenuTabIndex() const { return menuTabIndex_; }
    int GetTabCount() const { return strip_.GetTabCount(); }
    int FindTab(const TermSession* session) const;
    TermSession* GetTabSession(int index) const { return strip_.GetTabSession(index); }
    int GetCurSel() const;

    void AddTab(TermSession* session, const std::u16string& label);
    // Inserts the session's tab at the position (or, when it has one, only gives it the
    // label), selects it and lays the tabs out.
    void InsertTab(int position, TermSession* session, const std::u16string& label);
    void SetTabItem(int index, TermSession* session, const std::u16string& label);
    void SetTabText(TermSession* session, const std::u16string& label);
    // Image 0, 1 or 2; nothing while the indicators are off or when the tab shows it.
    void SetTabImage(TermSession* session, int image);
    int GetTabImage(int index) const;
    std::u16string GetTabText(int index) const;
    // Deletes the session's tab (ending its alert); false when it has none.
    bool DeleteTab(TermSession* session);
    void SelectTab(TermSession* session);
    void SelectTabAt(int index);

    void StartTabAlert(TermSession* session);
    void StopTabAlert(TermSession* session);
    bool IsTabAlerting(const TermSession* session) const {
        return alerts_.find(session) != alerts_.end();
    }
    bool IsTabHighlighted(int index) const;

    // Fits every tab's label to the strip (see the file comment).
    void LayoutTabs();
    // Fits the strip to the bar and lays the tabs out.
    void ResizeTabStrip();
    // Every tab's full title, in tab order.
    std::vector<std::u16string> GetTabTitles() const;
    // Asks for a new label of the tab at the index (its session's title to start from): on
    // OK the tab shows it and the session keeps it as the title the user chose. The labels
    // are laid out again either way.
    void RenameTab(int index);

    bool GetShowIndicators() const { return showIndicators_; }
    int GetMinTabWidth() const { return minTabWidth_; }
    int GetIndicatorWidth() const { return indicatorWidth_; }

protected:
    platform::LRESULT OnTimer(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnTabMoved(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnTabDoubleClicked(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnSize(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnContextMenu(platform::WPARAM wParam, platform::LPARAM lParam);
    bool OnNotify(platform::WPARAM wParam, platform::LPARAM lParam,
                  platform::LRESULT* result) override;

private:
    void ReadOptions(const GlobalConfig& config);
    bool BuildImageList();
    // The image a tab of the session shows now.
    int ImageOf(TermSession* session) const;
    std::u16string TitleOf(TermSession* session) const;
    void SetItemText(int index, const std::u16string& text);
    bool TabTextIs(int index, const std::u16string& text) const;
    void Highlight(int index, bool on);

    TabStrip strip_;
    ITabStripDocument* document_ = nullptr;
    int menuTabIndex_ = -1;
    int minTabWidth_ = 40;
    int indicatorWidth_ = 2;
    platform::HIMAGELIST imageList_ = nullptr;
    platform::COLORREF connectedColor_ = 0;
    platform::COLORREF disconnectedColor_ = 0;
    platform::COLORREF newInputColor_ = 0;
    int doubleClickAction_ = 0;
    bool showIndicators_ = false;
    // The blinking tabs' sessions and their ticks.
    std::map<TermSession*, int, std::less<>> alerts_;
    // The labels handed over, shown for sessions whose titles the bar cannot ask for.
    std::map<const TermSession*, std::u16string> labels_;
    // What the bar knows of each tab's title, so that a layout measures only the titles that
    // changed and fits only the labels whose title or room changed.
    struct FittedTitle {
        std::u16string title;
        int width = 0;
        int limit = -1;  // the room the label was fitted to (-1: not fitted yet)
        std::u16string label;
    };
    std::map<const TermSession*, FittedTitle> fitted_;
    // The tooltip's text, kept beyond the notification that asked for it.
    std::u16string tooltip_;
};
