// The customisation sheet's command categories, read from the menu resource.
#include "terminal/frame/customize/customize_commands.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "platform/commandbars/command_bar_control.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// The items of a menu template from `at` that lie one level below `depth`, with the
// popups' items beneath them; `at` ends after the last of them.
std::vector<CustomizeCommand> ReadMenuItems(const MenuTemplate& menu, std::size_t& at, UINT depth) {
    // The depth of the items drives the recursion: the loop stops at the first item that is not at
    // this depth, which is either a shallower one that belongs to the caller or the end of the
    // template. Since `at` is shared by reference, each nested call leaves it past the items it
    // consumed, and the caller goes on from there.
    std::vector<CustomizeCommand> items;
    bool separator = false;
    while (at < menu.itemCount && menu.items[at].depth == depth) {
        const MenuItemTemplate& item = menu.items[at++];
        if ((item.flags & MF_SEPARATOR) != 0) {
            // A separator is not kept as an item but marks the next one as starting a group. One
            // at the top of a menu is ignored, two in a row count once, and one at the end leaves
            // no trace. "New, separator, Exit" gives two commands, with beginGroup set on Exit.
            separator = !items.empty();
            continue;
        }
        CustomizeCommand command;
        command.caption = item.text != nullptr ? item.text : u"";
        command.beginGroup = separator;
        separator = false;
        if ((item.flags & MF_POPUP) != 0) {
            command.popup = true;
            // The popup's items follow it directly in the template, one level deeper, so this must
            // run before the loop looks at the next item.
            command.items = ReadMenuItems(menu, at, depth + 1);
        } else {
            command.id = item.id;
        }
        items.push_back(std::move(command));
    }
    return items;
}

// `loaded` tells a menu that was not found from one that has no items, as both give an empty
// vector.
std::vector<CustomizeCommand> ReadMenu(UINT menuId, bool& loaded) {
    const MenuTemplate* menu = FindMenuTemplate(nullptr, menuId);
    loaded = menu != nullptr;
    if (menu == nullptr) {
        return {};
    }
    std::size_t at = 0;
    return ReadMenuItems(*menu, at, 0);
}

// Popups are only descended into, so the map holds plain commands. Its key is the display caption,
// which sorts the commands by name.
void CollectCommands(const std::vector<CustomizeCommand>& commands,
                     std::map<std::u16string, CustomizeCommand>& byName) {
    for (const CustomizeCommand& command : commands) {
        if (command.popup) {
            CollectCommands(command.items, byName);
        } else {
            CustomizeCommand plain = command;
            plain.beginGroup = false;
            // emplace keeps the entry already there, so of several commands with the same display
            // caption the first one met stays, even if the ids differ.
            byName.emplace(DisplayCaption(command.caption), plain);
        }
    }
}

}  // namespace

CommandCategories::CommandCategories(bool scriptingDisabled, bool termcapEditing)
    : scriptingDisabled_(scriptingDisabled), termcapEditing_(termcapEditing) {
    RegisterTerminalFrameResources();
}

std::u16string CategoryName(const std::u16string& caption) {
    return DisplayCaption(caption);
}

// Works in two passes over each level: the unwanted plain commands are erased first, then the same
// is done inside the popups that remain. A popup is kept even if all its items go.
void CommandCategories::RemoveToolsCommands(std::vector<CustomizeCommand>& commands) const {
    auto removed = [this](const CustomizeCommand& command) {
        if (command.popup) {
            return false;
        }
        if (std::find(std::begin(kKeyWizardCommands), std::end(kKeyWizardCommands), command.id) !=
            std::end(kKeyWizardCommands)) {
            return true;
        }
        return command.id == IDM_FRAME_TOOLS_TERMCAP && !termcapEditing_;
    };
    std::erase_if(commands, removed);
    for (CustomizeCommand& command : commands) {
        RemoveToolsCommands(command.items);
    }
}

void CommandCategories::AddMenuCategories(UINT menuId) {
    bool loaded = false;
    // Items of the menu's top level that are not popups make no category. The popups belong to
    // this temporary vector, so their items can be moved out instead of copied.
    for (CustomizeCommand& popup : ReadMenu(menuId, loaded)) {
        if (!popup.popup) {
            continue;
        }
        CommandCategory category{CategoryName(popup.caption), std::move(popup.items)};
        // The name compared has its mnemonic marks removed already, so "&Script" in the menu
        // matches here.
        if (category.name == u"Script" && scriptingDisabled_) {
            continue;
        }
        if (category.name == u"Tools") {
            RemoveToolsCommands(category.commands);
        }
        categories_.push_back(std::move(category));
    }
}

void CommandCategories::AddBuiltInMenusCategory(UINT menuId, UINT nameStringId, int position) {
    bool loaded = false;
    std::vector<CustomizeCommand> popups = ReadMenu(menuId, loaded);
    if (!loaded) {
        return;
    }
    CommandCategory category{LoadResourceString(nameStringId), {}};
    for (CustomizeCommand& item : popups) {
        // Here the popups keep their raw captions, since they go back on a bar as they are, so the
        // comparison includes the mnemonic marks.
        if (item.caption == u"&Script" && scriptingDisabled_) {
            continue;
        }
        if (item.caption == u"Too&ls") {
            RemoveToolsCommands(item.items);
        }
        item.beginGroup = false;
        category.commands.push_back(std::move(item));
    }
    // With three categories, position 1 makes this the second one, while -1, 3 or 7 put it after
    // the last.
    const bool atEnd = position < 0 || static_cast<std::size_t>(position) >= categories_.size();
    categories_.insert(atEnd ? categories_.end() : categories_.begin() + position,
                       std::move(category));
}

// Reads only the categories added before this call, so the order of the Add calls decides what it
// covers.
void CommandCategories::AddAllCommandsCategory(UINT nameStringId) {
    std::map<std::u16string, CustomizeCommand> byName;
    for (const CommandCategory& category : categories_) {
        CollectCommands(category.commands, byName);
    }
    CommandCategory all{LoadResourceString(nameStringId), {}};
    for (auto& [name, command] : byName) {
        all.commands.push_back(std::move(command));
    }
    categories_.push_back(std::move(all));
}

void CommandCategories::AddNewMenuCategory(UINT nameStringId) {
    const std::u16string name = LoadResourceString(nameStringId);
    CustomizeCommand popup;
    popup.caption = name;
    popup.popup = true;
    categories_.push_back(CommandCategory{name, {popup}});
}

// Names are compared exactly and the first match wins. The pointer leads into categories_, so
// adding another category can invalidate it.
const CommandCategory* CommandCategories::Find(const std::u16string& name) const {
    for (const CommandCategory& category : categories_) {
        if (category.name == name) {
            return &category;
        }
    }
    return nullptr;
}
