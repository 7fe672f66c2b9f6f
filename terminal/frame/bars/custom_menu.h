// The window's bars built from the definitions of its loaded definition file: YCustomMenu
// fills the menu bar and the terminal's context menu (command bars) and the system menu (a
// menu handle) from a definition; YCustomToolbar fills the main toolbar.
//
// Every build first gives each action item (OPEN_SESSION, OPEN_SESSION_TAB, RUN, SEND) a
// custom command id from the window's registry (custom_menu_toolbar.h), in the order the
// builds reach the items, and keeps a copy of the item there, so that the frame can run it
// and show its prompt. An item's accelerator then names that id. When the ids are used up,
// a message box ("Unable to add menu item:") names the item, which is left out (a menu
// item under its action's bare command would run nothing).
//
// Separators only start a group: the next item added begins one, so two separators in a
// row start one group and a separator at the end has no effect. Below the top level a
// popup also takes a pending group; on the menu bar it does not. A "MENU_WINDOW_LIST1"
// item inside a popup is followed by nine hidden items 32833 to 32841, which the window
// list shows as windows come and go.
//
// A build of a definition that does not exist returns false and leaves the bar untouched,
// except the system menu, which is emptied first: a "[system]" definition replaces the
// whole menu, window-manager commands included (the SYS_MENU_ commands bring them back).
#pragma once

#include <string_view>

#include "platform/commandbars/command_bars.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

class YCustomMenuToolbar;
class YMenuResourceData;
class YMenuToolbar;
class YMenuToolbarItem;

class YCustomMenu {
public:
    explicit YCustomMenu(YCustomMenuToolbar& registry) : registry_(registry) {}

    // Replaces the controls of `bar` (the menu bar or a context menu) with the children of
    // the definition; remembers the bars and the table for later builds.
    bool BuildCommandBar(platform::CommandBars& frame, platform::CommandBar& bar,
                         const YMenuResourceData& commandTable, std::u16string_view name);
    // Empties the menu, then appends the children of the definition.
    bool BuildWindowsMenu(std::u16string_view name, platform::HMENU menu);

private:
    void AddPopupChildren(const YMenuToolbar& popup, platform::CommandBar& bar);
    void AddButton(YMenuToolbarItem item, platform::CommandBar& bar, bool beginGroup);
    void AppendMenuChildren(const YMenuToolbar& definition, platform::HMENU menu);

    YCustomMenuToolbar& registry_;
    platform::CommandBars* frame_ = nullptr;
    const YMenuResourceData* commandTable_ = nullptr;
};

class YCustomToolbar {
public:
    explicit YCustomToolbar(YCustomMenuToolbar& registry) : registry_(registry) {}

    // Sets the button size (the image size and 7 by 6 pixels), then replaces the controls
    // of the toolbar with the children of the definition. A button shows the picture of
    // its item's image file (kept in the frame's image manager under the button's id, in
    // place of the pictures of the buttons it replaces), else its command's own picture,
    // else its tooltip as its caption.
    bool Build(platform::CommandBars& frame, platform::CommandBar& toolbar,
               const YMenuResourceData& commandTable, platform::SIZE imageSize,
               std::u16string_view name);

private:
    YCustomMenuToolbar& registry_;
};
