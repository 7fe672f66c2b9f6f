// FrameMenus: the main frame's menu bar (menu 128, without "&Script" while scripting is off),
// its main toolbar (toolbar 133), the terminal's right-click menu (menu 132) and its system
// menu's items, made from their defaults or from a menu and toolbar definition file
// (frame_menu_definitions.h); given their defaults back, or remade from another file.
#pragma once

#include <string>

#include "platform/window/window_types.h"
#include "terminal/frame/bars/frame_menu_definitions.h"

namespace platform {
class CommandBar;
class CommandBars;
class FrameWnd;
}  // namespace platform

class FrameCommands;
class FrameRecentLists;
class IFrameToolsDocument;
class IRecentListsHolder;
class ISettingsInWindow;

class FrameMenus {
public:
    FrameMenus(platform::FrameWnd& frame, FrameRecentLists& recentLists, FrameCommands& commands)
        : frame_(frame), recentLists_(recentLists), commands_(commands) {}

    // What the window's document takes of the menus: the recent lists they show and the
    // accelerators that go with their definition file (null: none).
    void SetDocument(IRecentListsHolder* recentListsHolder, ISettingsInWindow* settings) {
        recentListsHolder_ = recentListsHolder;
        settings_ = settings;
    }
    // Makes the bars of the window: the default menu bar, right-click menu and main toolbar,
    // then the definition file's (empty: none) in their place, or else the layout kept in
    // the configuration folder (empty: none). False when the menu bar cannot be made.
    bool Create(platform::CommandBars& bars, const std::u16string& menuFile,
                const std::u16string& configFolder, const std::u16string& layoutFile);

    platform::CommandBars* GetCommandBars() const { return bars_; }
    // The terminal's right-click menu (menu 132).
    platform::CommandBar* GetContextMenuBar() const;
    // True while no definition file makes the bars.
    bool UsesDefaultMenus() const { return !definitions_.InUse(); }
    // The custom commands the file's items added (ids, items, accelerators).
    YCustomMenuToolbar& GetCustomCommands() { return definitions_.GetCustomCommands(); }

    // Gives the menu bar its default menus again (its visibility kept).
    void LoadMainMenu();
    // Gives the main toolbar its default buttons.
    void LoadMainToolbar(platform::CommandBar& toolbar);
    // The default menu bar with the recent lists bound to it again, while a definition file
    // makes the bars; afterwards the frame uses the default menus.
    void LoadDefaultMenuBar();
    // The system menu's standard items, with the frame's own added.
    void LoadDefaultSystemMenu();
    // The main toolbar's default buttons.
    void LoadDefaultToolbar();
    // The terminal's context menu made from menu 132 again.
    void LoadDefaultContextMenu();
    // The bars of a definition file (empty: the default bars): the four bars go back to
    // their defaults, then the file's sections replace them; a file that cannot be used
    // leaves the bars in use.
    void ReloadMenus(const std::u16string& fileName);

    // Runs a custom command of the file's items.
    void RunCustomCommand(platform::UINT id, IFrameToolsDocument* document);
    // Fills a toolbar's customise drop-down (lParam: its popup).
    static platform::LRESULT FillCustomizeDropDown(platform::LPARAM lParam);

private:
    platform::FrameWnd& frame_;
    FrameRecentLists& recentLists_;
    FrameCommands& commands_;
    IRecentListsHolder* recentListsHolder_ = nullptr;
    ISettingsInWindow* settings_ = nullptr;
    platform::CommandBars* bars_ = nullptr;
    // The file of the bars' layout, which a definition file's bars are never laid out from.
    std::u16string layoutFile_;
    FrameMenuDefinitions definitions_;
};
