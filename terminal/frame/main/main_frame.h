// MainFrame: the top-level window of the terminal program, one per window thread. Its
// document template makes it together with the window's document and view; the frame
// lives and dies with that thread.
//
// The frame owns what surrounds the terminal view, each a part of its own: its command bars
// (the menus, frame_menus.h; the shortcuts of table 128 with Alt+1 .. Alt+0 for the first
// ten tabs; the status bar's panes, frame_status_bar.h), the tabs (frame_tabs.h), the chat
// window (frame_chat.h) and the user button bar; its size and placement (frame_sizing.h), its
// window modes (frame_window_modes.h) and the global options applied to it
// (global_options_apply.h). The document and the view reach each part through the frame.
// Commands 59000 to 59009 select tabs 1 to 10.
//
// Closing (WM_CLOSE) runs once: a window whose document is already closing ignores it;
// otherwise the document is marked closing, the theme and the toolbar's visibility are kept
// in the global options, the bars' layout is written to "OndrelMenuToolbar.xml" of the
// configuration folder when it changed, and the framework asks the document whether the
// window may close ("Disable Close", the confirmation). A close the document refuses leaves
// the window open and not closing, so that a later close is asked again.
//
// The frame's window class is "Yorlith Software - Ondrel", which the application registers
// and by which later starts of the program find a running window (FindWindowW, across the
// user's processes). The frame answers their requests (messages 1056 to 1058) on its own
// thread, through its document (IFrameDocument, frame_document.h):
//   1056 (lParam: the size of the tab-title mapping, or 0 to ask for it): the window's tab
//        titles written to the mapping (handover_buffer.h); the bytes written or needed, 0
//        when the mapping is too small;
//   1057 (lParam: the bytes of the hand-over mapping): one string, another start's command
//        line, whose sessions open here (the first in place of a fresh window's initial
//        session, the others as tabs) and whose script runs with its own arguments;
//   1058 (wParam: the number of strings, lParam: their bytes): session paths that open
//        together in a new window.
// 1057 and 1058 answer 1 when the window took the request, 0 when it could not (no
// document, a window that is closing, a mapping that could not be read): the sender then
// starts on its own, so nothing it asked for is lost. A tab of another window of the
// process dropped on this one arrives as 1044 (tab_strip.h). The frame's title is not
// extended with the document's name.
#pragma once

#include <memory>
#include <string>

#include "platform/commandbars/command_bars.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "terminal/frame/bars/user_button_bar.h"
#include "terminal/frame/main/frame_chat.h"
#include "terminal/frame/main/frame_commands.h"
#include "terminal/frame/main/frame_find.h"
#include "terminal/frame/main/frame_ids.h"
#include "terminal/frame/main/frame_menus.h"
#include "terminal/frame/main/frame_recent_lists.h"
#include "terminal/frame/main/frame_sizing.h"
#include "terminal/frame/main/frame_start_options.h"
#include "terminal/frame/main/frame_status_bar.h"
#include "terminal/frame/main/frame_tabs.h"
#include "terminal/frame/main/frame_tool_commands.h"
#include "terminal/frame/main/frame_window_modes.h"
#include "terminal/frame/main/global_options_apply.h"
#include "terminal/session/host/frame_document.h"
#include "terminal/session/host/frame_tools_document.h"

class ICustomizeFrame;

// The MainFrame of a window's top level; null when that frame is not one.
class MainFrame;
MainFrame* GetTopLevelMainFrame(platform::HWND window);

class MainFrame : public platform::FrameWnd,
                  private IFrameTabsListener,
                  private IFrameCommandsSite {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The window class the application registers for its frames.
    static constexpr const char16_t* kWindowClassName = kFrameWindowClassName;
    // The frame's resources (menu, accelerators, icon) and the window style it is made with.
    static constexpr platform::UINT kResourceId = kFrameResourceId;
    static constexpr platform::DWORD kFrameStyle = 0x00CF0000;
    static constexpr platform::UINT kMainToolbarId = ::kMainToolbarId;
    // The window's icon (none of the frame's own with "Use Old Icons").
    static constexpr platform::UINT kIconId = 129;
    static constexpr platform::UINT kContextMenuId = kFrameContextMenuId;
    // The requests of other instances.
    static constexpr platform::UINT kTabTitlesMessage = 1056;
    static constexpr platform::UINT kOpenAsTabsMessage = 1057;
    static constexpr platform::UINT kOpenInNewWindowMessage = 1058;
    // The tray mode's word at offset 0 of the window's extra bytes.
    static constexpr platform::DWORD kTrayModeOn = FrameWindowModes::kTrayModeOn;
    static constexpr platform::DWORD kTrayModeOff = FrameWindowModes::kTrayModeOff;

    using StartOptions = FrameStartOptions;

    MainFrame();
    ~MainFrame() override;

    // The window's document (null: none). Each part of the frame is given the role of it
    // that it uses (null when the document does not play it).
    void SetTermDoc(platform::Document* document);
    void SetStartOptions(const StartOptions& options) { options_ = options; }
    // The window opens with a session moved from another window: its cursor stays where it
    // is when the window first shows (otherwise the active session's cursor goes home).
    void SetKeepTabs(bool keep) { sizing_.SetKeepCursor(keep); }

    bool PreCreateWindow(platform::CREATESTRUCTW& create) override;
    // The commands of its parts come after those of its view, its document and its own map:
    // the tabs' (the strip's selection, tabs 1 to 10), the chat's Go to Chat, the window
    // modes', the status bar's panes, the Global Options command, the frame's own commands
    // (frame_commands.h) and its tools.
    bool OnCmdMsg(platform::CommandRequest& request) override;
    // A mouse move to a new place brings a hidden mouse pointer back.
    bool PreTranslateMessage(platform::MSG* message) override;
    // The tray launcher's registered request to show a tab (lParam: its index) comes here.
    platform::LRESULT WindowProc(platform::UINT message, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;
    // Lays the bars out, then fits the window to the terminal again.
    void RecalcLayout() override;
    // The first activation shows the window as its placement was saved.
    void ActivateFrame(int showCommand) override;

    // --- The parts

    platform::CommandBars* GetCommandBars() const override { return commandBars_.get(); }
    FrameMenus& GetMenus() { return menus_; }
    FrameStatusBar& GetStatusBar() { return status_; }
    FrameTabs& GetTabs() { return tabs_; }
    FrameChat& GetChat() { return chat_; }
    FrameSizing& GetSizing() { return sizing_; }
    FrameWindowModes& GetModes() { return modes_; }
    FrameGlobalOptions& GetGlobalOptions() { return globalOptions_; }
    FrameRecentLists& GetRecentLists() override { return recentLists_; }
    FrameToolCommands& GetToolCommands() { return tools_; }
    // The user button bar (user_button_bar.h), along the top while "User Button Bar" is on;
    // its buttons' commands run through the document, and it is locked while the active
    // session is.
    UserDefinedButtonBar& GetButtonBar() { return buttonBar_; }
    bool IsButtonBarVisible() const override;

    // The height of the main toolbar while it shows, else 0.
    int GetToolbarHeight() const;
    // True once the frame's window was made (the view asks before it has the frame refit).
    bool GetResizeFlag() const { return created_; }
    // The customisation changed the bars: their layout is written when the window closes.
    void MarkBarLayoutChanged() { barLayoutChanged_ = true; }
    // The command bars' theme number, kept in "Quelltern Toolbar Theme" when the window
    // closes; the bars take it at once.
    int GetTheme() const override { return theme_; }
    void SetTheme(int theme) override;
    // The modeless find dialog over the document's active session (its window: null while
    // it is closed).
    void ShowFindDialog();
    platform::HWND GetFindDialog() const { return find_.GetDialog(); }

protected:
    platform::LRESULT OnCreate(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnClose(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnTabTitles(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnOpenAsTabs(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnOpenInNewWindow(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnTabDropped(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnDestroy(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnIdleUpdate(platform::WPARAM wParam, platform::LPARAM lParam);
    void OnKeymapEditor();
    void OnUpdateKeymapEditor(platform::CmdUI* ui);
    void OnCustomize();
    // Fills a toolbar's customise drop-down (lParam: its popup).
    platform::LRESULT OnCustomizeDropDown(platform::WPARAM wParam, platform::LPARAM lParam);
    // Sizing and window modes.
    platform::LRESULT OnGetMinMaxInfo(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnMove(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnSizeChanged(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnActivate(platform::WPARAM wParam, platform::LPARAM lParam);
    // The highlighted menu item's prompt in the status bar's first pane, "Ready" again when
    // the menus close.
    platform::LRESULT OnMenuSelect(platform::WPARAM wParam, platform::LPARAM lParam);
    void OnUserButton(platform::UINT id);
    void OnCustomCommand(platform::UINT id);
    void OnUpdateUserButton(platform::CmdUI* ui);

private:
    // What the customisation sheet asks of the frame.
    class CustomizeSite;

    // The tabs' news (IFrameTabsListener).
    void OnTabsChanged() override;
    void OnActiveTabChanged() override;
    // What the frame's commands ask of it (IFrameCommandsSite).
    platform::Document* GetWindowDocument() const override { return document_; }
    const FrameStartOptions& GetStartOptions() const override { return options_; }

    // The document's role, when the document takes requests now (null: none, or closing).
    template <class Role>
    Role* TakingDocument() const;
    bool CreateCommandBars();
    void SaveBarLayout();
    // Shows the window and the tab at the index when there is one.
    void ShowSelectedTab(int index);
    void ShowButtonBar(bool show);

    platform::Document* document_ = nullptr;
    // The roles of the document the frame itself uses.
    IFrameDocument* frameDocument_ = nullptr;
    IFrameToolsDocument* toolsDocument_ = nullptr;
    FrameFind find_;
    StartOptions options_;
    bool created_ = false;
    bool barLayoutChanged_ = false;
    platform::POINT lastMouse_{-1, -1};
    std::unique_ptr<platform::CommandBars> commandBars_;
    int theme_ = 0;
    bool inLayout_ = false;
    FrameStatusBar status_;
    FrameRecentLists recentLists_;
    // The parts hold one another by reference; none uses another while it is made.
    FrameCommands commands_{*this, *this, {tabs_, chat_, menus_, modes_, globalOptions_}};
    FrameMenus menus_{*this, recentLists_, commands_};
    FrameToolCommands tools_{*this, menus_};
    FrameSizing sizing_{*this, modes_, status_, options_};
    FrameWindowModes modes_{*this, sizing_};
    FrameChat chat_{*this, modes_};
    FrameTabs tabs_{*this, *this};
    UserDefinedButtonBar buttonBar_;
    FrameGlobalOptions globalOptions_{{*this, options_, status_, tabs_, sizing_, modes_, menus_,
                                       chat_, commands_, recentLists_, buttonBar_}};
};
