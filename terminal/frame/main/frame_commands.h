// FrameCommands: the commands the main frame runs itself, and the items it adds to its
// system menu. The frame offers every command to it after its view, its document and its own
// map (MainFrame::OnCmdMsg), so the commands of the view and the document come first.
//
// Bar toggles (menu bar 32911, toolbar 32912, chat window 32913, status bar 32914, button
// bar 32999) read the active session's option of the bar: "use the global setting" (2)
// inverts the global option, any other value becomes 1 from 0 and 0 otherwise. The bars then
// follow the options again, and with "Save Session Window State" the document saves its
// sessions. The menu bar and the toolbar items are disabled with "/NOMENU" or "/NOTOOLBAR".
//
// Session tabs (32945) inverts "Show Session Tabs"; the themes Shaded (33021), Office 2000
// (33022), Office XP (33023) and Office 2003 (33024) give the bars the theme 4, 0, 2 or 5;
// window transparency (33038) inverts "Alpha Transparency" and is disabled while both alpha
// values are opaque. Reconnect All (33039) and Disconnect All (33040) go to the document,
// enabled while some tab is disconnected or connected; Close (32961) closes the active tab of
// a window with two or more, unless it is locked or, with "Disable Close", connected. The tab
// list (32978 .. 32987) names the first ten tabs ("&1 title" .. "&0 title") and selects the
// one chosen. About (57664) shows the About box, Web Page (32934) opens the product's page. Quick
// Connect (32897) shows the Quick Connect dialog on the folder of the active session and connects
// what it made, in a tab with "Open Sessions In Tab".
//
// Global options changed here are applied to this window's bars and tab bar.
//
// System menu: in front of its "Close" the frame adds "&Always on Top" (32903, checked
// while the active session's "AlwaysOnTop" is set), "Save Settings No&w" (32794), "&Toggle
// Menu Bar" (32911) and a separator, while no definition file makes the menus; they are added again
// whenever a tab is added, inserted, selected or closed, and run as the commands of the same ids.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/cmd_target.h"
#include "platform/window/window_types.h"

namespace platform {
class CommandBars;
class Document;
class FrameWnd;
}  // namespace platform

class FrameChat;
class FrameGlobalOptions;
class FrameMenus;
class FrameRecentLists;
class FrameTabs;
class FrameWindowModes;
class IFrameCommandsDocument;
class SessionConfig;
struct FrameStartOptions;

// What the frame's commands ask of their frame itself; its parts they use directly
// (FrameCommands::Parts).
class IFrameCommandsSite {
public:
    // The window's document (null: none); the commands find their roles on it.
    virtual platform::Document* GetWindowDocument() const = 0;
    virtual platform::CommandBars* GetCommandBars() const = 0;
    virtual const FrameStartOptions& GetStartOptions() const = 0;
    virtual FrameRecentLists& GetRecentLists() = 0;
    // The command bars' theme number.
    virtual int GetTheme() const = 0;
    virtual void SetTheme(int theme) = 0;
    virtual bool IsButtonBarVisible() const = 0;

protected:
    ~IFrameCommandsSite() = default;
};

class FrameCommands : public platform::CmdTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The theme number each theme command gives the bars, in command order.
    static constexpr int kThemes[] = {4, 0, 2, 5};

    // The parts of the frame whose state the commands read and change: the tab bar and its
    // selection, whether the chat window shows, whether the default menus are in use, the
    // window modes, and the bars and global options applied again after a toggle.
    struct Parts {
        FrameTabs& tabs;
        const FrameChat& chat;
        const FrameMenus& menus;
        const FrameWindowModes& modes;
        FrameGlobalOptions& globalOptions;
    };

    FrameCommands(platform::FrameWnd& frame, IFrameCommandsSite& site, const Parts& parts)
        : frame_(frame), site_(site), parts_(parts) {}

    // Rebuilds the system menu from the standard items and adds the frame's items.
    void AddSystemMenuItems();
    // Brings the system menu's check mark up to date (before the menu shows).
    void UpdateSystemMenu();

    // The active session's "Show Chat Window" (the global option without a session).
    bool IsChatWindowOn() const;
    // The active session's "User Button Bar" (the global option without a session).
    bool IsButtonBarOn() const;

    // The text of the tab list's item for tab `index` (from 0): "&" + the digit
    // (index + 1) mod 10, a blank and the title.
    static std::u16string TabListText(int index, const std::u16string& title);

private:
    void OnBarToggle(platform::UINT id);
    void OnUpdateBarToggle(platform::CmdUI* ui);
    void OnSessionTabs();
    void OnUpdateSessionTabs(platform::CmdUI* ui);
    void OnTheme(platform::UINT id);
    void OnUpdateTheme(platform::CmdUI* ui);
    void OnTransparency();
    void OnUpdateTransparency(platform::CmdUI* ui);
    void OnReconnectAll();
    void OnUpdateReconnectAll(platform::CmdUI* ui);
    void OnDisconnectAll();
    void OnUpdateDisconnectAll(platform::CmdUI* ui);
    void OnCloseActiveTab();
    void OnUpdateCloseActiveTab(platform::CmdUI* ui);
    void OnTabList(platform::UINT id);
    void OnUpdateTabList(platform::CmdUI* ui);
    // Makes the tab list's items after its first one where they are missing, and shows the
    // first `shown` of them.
    void MakeTabListItems(int shown);
    void OnAbout();
    void OnQuickConnect();
    void OnWebPage();
    void OnUpdateRecentSessions(platform::CmdUI* ui);

    // After a toggle: the bars follow the options, and the sessions are saved when the
    // window's state is kept.
    // The bars follow the options; a global option changed is applied as a change of the
    // global options.
    void AfterOptionsChanged(bool globalChanged);
    // Whether the bar of a toggle command shows now.
    bool IsBarShown(platform::UINT id) const;
    // The window's document as the commands use it (null: none).
    IFrameCommandsDocument* Document() const;

    platform::FrameWnd& frame_;
    IFrameCommandsSite& site_;
    Parts parts_;
};
