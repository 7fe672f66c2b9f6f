// The commands the customisation sheet offers, by category: one category per popup of the
// main menu ("File", "Edit", ...), "All Commands", "Built-in Menus" (the main menu's
// popups, to put back on a bar) and "New Menu" (an empty popup). A command is a menu item
// (its id and caption) or a popup with its items.
//
// What is never offered: "Script" and the "&Script" popup while scripting is disabled; in
// "Tools" (at every depth) the key wizards' commands, and the termcap emulations command
// unless termcap editing is enabled.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/resources.h"
#include "platform/types.h"
#include "terminal/frame/terminal_frame_resources.h"

struct CustomizeCommand {
    platform::UINT id = 0;  // 0 for a popup
    std::u16string caption;
    bool popup = false;
    bool beginGroup = false;  // a separator came before it
    std::vector<CustomizeCommand> items;
};

struct CommandCategory {
    std::u16string name;
    std::vector<CustomizeCommand> commands;
};

// The commands that the "Tools" category never offers.
constexpr platform::UINT kKeyWizardCommands[] = {
    IDM_FRAME_TOOLS_CREATE_PUBLIC_KEY, IDM_FRAME_TOOLS_CONVERT_PRIVATE_KEY,
    IDM_FRAME_TOOLS_EXPORT_PUBLIC_KEY, IDM_FRAME_TOOLS_PUBLIC_KEY_ASSISTANT};

// A caption as a category's name: mnemonic marks removed, cut at the first tab.
std::u16string CategoryName(const std::u16string& caption);

class CommandCategories {
public:
    // The names of the extra categories are the frame's strings.
    CommandCategories(bool scriptingDisabled, bool termcapEditing);

    // One category per popup of the menu resource; nothing when it cannot be loaded.
    void AddMenuCategories(platform::UINT menuId);
    // One category named by the string resource, at `position` (-1: after the last),
    // holding the menu's popups.
    void AddBuiltInMenusCategory(platform::UINT menuId, platform::UINT nameStringId, int position);
    // Every command of the categories so far, once each, in the order of their names.
    void AddAllCommandsCategory(platform::UINT nameStringId);
    // One empty popup named by the string resource, in a category of that name.
    void AddNewMenuCategory(platform::UINT nameStringId);

    const std::vector<CommandCategory>& Get() const { return categories_; }
    // Null when there is no category of that name.
    const CommandCategory* Find(const std::u16string& name) const;

private:
    // Removes what "Tools" never offers, at every depth.
    void RemoveToolsCommands(std::vector<CustomizeCommand>& commands) const;

    bool scriptingDisabled_;
    bool termcapEditing_;
    std::vector<CommandCategory> categories_;
};
