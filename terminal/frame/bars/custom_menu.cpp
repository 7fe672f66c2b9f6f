// The menu bar, context menu, system menu and main toolbar built from definitions.
#include "terminal/frame/bars/custom_menu.h"

#include "foundation/report.h"
#include "platform/commandbars/menus.h"
#include "platform/framework/app_state.h"
#include "platform/framework/message_box.h"
#include "platform/framework/resources.h"
#include "terminal/frame/bars/custom_menu_toolbar.h"
#include "terminal/frame/bars/menu_resource_data.h"
#include "terminal/frame/bars/menu_toolbar_item.h"
#include "terminal/frame/frame_messages.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// The window list's first item and the nine that follow it.
constexpr char16_t kWindowListCommand[] = u"MENU_WINDOW_LIST1";
// Counts the first item too: the ids run from IDM_FRAME_WINDOW_LIST to IDM_FRAME_WINDOW_LIST + 9.
constexpr UINT kWindowListCount = 10;

// Test and conversion in one: null means the item is not a popup, and callers go on to treat it as
// a button or menu item.
const YMenuToolbar* AsPopup(const YMenuToolbarItem& item) {
    return item.GetId() == YMenuToolbarItem::kPopupId ? dynamic_cast<const YMenuToolbar*>(&item)
                                                      : nullptr;
}

bool IsSeparator(const YMenuToolbarItem& item) {
    return item.GetId() == YMenuToolbarItem::kSeparatorId;
}

const YMenuToolbar* FindDefinition(const YCustomMenuToolbar& registry, std::u16string_view name) {
    return registry.GetDefinitions().FindDefinition(name);
}

// Gives an action item the next custom id and keeps a copy of it under that id; its
// accelerator names the id. False, after telling the user, when no id is left.
bool AssignCustomId(YCustomMenuToolbar& registry, YMenuToolbarItem& item, HWND owner) {
    // An item that is not an action keeps the id of its definition and uses up no custom id; true
    // tells the caller to go on and add it.
    if (!item.IsAction()) {
        return true;
    }
    const int id = registry.AllocateCommandId();
    if (id == 0) {
        YReportMessageParams report(MNU_W_NO_COMMAND_ID);
        report.AddInsert(static_cast<const char16_t*>(item.GetCommandName()));
        report.AddInsert(static_cast<const char16_t*>(item.GetArgument()));
        MessageBoxW(owner, report.GetText(), AfxGetAppName().c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    item.SetId(id);
    // The accelerator still names the command of the definition; without the new id its key would
    // not reach this item.
    if (ACCEL accelerator = item.GetAccelerator(); accelerator.key != 0) {
        accelerator.cmd = static_cast<WORD>(id);
        item.SetAccelerator(accelerator);
    }
    // Stored last, so that the registry's copy has both the new id and the changed accelerator.
    registry.SetItem(id, item);
    return true;
}

// What a control shows and carries of its item; its accelerator goes to the window's
// shortcuts and to the registry's list.
void FillControl(CommandBarControl& control, const YMenuToolbarItem& item, bool beginGroup,
                 CommandBars& frame, YCustomMenuToolbar& registry) {
    control.beginGroup = beginGroup;
    control.caption = static_cast<const char16_t*>(item.GetLabel());
    control.parameter = static_cast<const char16_t*>(item.GetArgument());
    if (item.IsAction()) {
        // An action's id is a custom one by now, so the tag is where the control keeps the base
        // command.
        control.tag = static_cast<UINT_PTR>(item.GetBaseCommand());
    }
    // An empty tooltip is not copied; the toolbar's Build tests the control's tooltip afterwards
    // to choose a substitute.
    if (!item.GetTooltip().IsEmpty()) {
        control.tooltip = static_cast<const char16_t*>(item.GetTooltip());
    }
    if (!item.GetPrompt().IsEmpty()) {
        control.description = static_cast<const char16_t*>(item.GetPrompt());
    }
    const ACCEL& accelerator = item.GetAccelerator();
    // Key 0 means that the item has no accelerator.
    if (accelerator.key != 0) {
        frame.AddAccelerator(accelerator.fVirt, accelerator.key, accelerator.cmd);
        registry.AddAccelerator(accelerator);
    }
}

}  // namespace

// --- Command bars ------------------------------------------------------------------------

bool YCustomMenu::BuildCommandBar(CommandBars& frame, CommandBar& bar,
                                  const YMenuResourceData& commandTable, std::u16string_view name) {
    // Kept for AddButton, AddPopupChildren and AppendMenuChildren, which use these pointers later;
    // the frame must therefore outlive any later BuildWindowsMenu call on this object.
    frame_ = &frame;
    commandTable_ = &commandTable;
    const YMenuToolbar* definition = FindDefinition(registry_, name);
    // Looked up before anything is removed, so an unknown name leaves the bar as it was.
    if (definition == nullptr) {
        return false;
    }
    frame.CloseMenus();
    bar.RemoveAll();
    bool beginGroup = false;
    for (const auto& child : definition->GetChildren()) {
        // A separator makes no control of its own but marks the next button as the start of a
        // group. Two in a row count as one, and one at the end has no effect.
        if (IsSeparator(*child)) {
            beginGroup = true;
        } else if (const YMenuToolbar* popup = AsPopup(*child)) {
            // On the bar itself a popup starts no group.
            CommandBarControl* control =
                bar.Add(BarControlType::Popup, 0, static_cast<const char16_t*>(popup->GetLabel()));
            AddPopupChildren(*popup, *control->GetCommandBar());
            beginGroup = false;
        } else {
            AddButton(*child, bar, beginGroup);
            beginGroup = false;
        }
    }
    return true;
}

// Calls itself for nested popups, to whatever depth the definition has. Unlike on the bar itself,
// a popup in here does start a group after a separator.
void YCustomMenu::AddPopupChildren(const YMenuToolbar& popup, CommandBar& bar) {
    bool beginGroup = false;
    for (const auto& child : popup.GetChildren()) {
        if (IsSeparator(*child)) {
            beginGroup = true;
            continue;
        }
        if (const YMenuToolbar* nested = AsPopup(*child)) {
            CommandBarControl* control =
                bar.Add(BarControlType::Popup, 0, static_cast<const char16_t*>(nested->GetLabel()));
            control->beginGroup = beginGroup;
            AddPopupChildren(*nested, *control->GetCommandBar());
        } else {
            AddButton(*child, bar, beginGroup);
            // AddButton changed only its own copy, so child still has the id of its definition, by
            // which the table knows it.
            if (commandTable_->NameOf(static_cast<DWORD>(child->GetId())) == kWindowListCommand) {
                // The item just added is the first of the list, so the loop starts at + 1 and adds
                // nine hidden buttons right behind it, keeping the ten together and in id order.
                for (UINT id = IDM_FRAME_WINDOW_LIST + 1;
                     id < IDM_FRAME_WINDOW_LIST + kWindowListCount; ++id) {
                    bar.Add(BarControlType::Button, id)->visible = false;
                }
            }
        }
        beginGroup = false;
    }
}

// The item is taken by value because AssignCustomId writes an id and accelerator into it; the
// definition stays unchanged and can be built from again. Each build allocates new ids for its
// actions. When no id is left the button is simply not added.
void YCustomMenu::AddButton(YMenuToolbarItem item, CommandBar& bar, bool beginGroup) {
    if (!AssignCustomId(registry_, item, frame_->GetOwner())) {
        return;
    }
    CommandBarControl* control = bar.Add(BarControlType::Button, static_cast<UINT>(item.GetId()));
    FillControl(*control, item, beginGroup, *frame_, registry_);
}

// --- The system menu ---------------------------------------------------------------------

bool YCustomMenu::BuildWindowsMenu(std::u16string_view name, HMENU menu) {
    // Deletes at position 0 until nothing is left, as the later items move up each time.
    // DeleteMenu also destroys the sub-menus. This comes before the lookup, so an unknown name
    // returns false with the menu already empty.
    while (GetMenuItemCount(menu) > 0) {
        DeleteMenu(menu, 0, MF_BYPOSITION);
    }
    const YMenuToolbar* definition = FindDefinition(registry_, name);
    if (definition == nullptr) {
        return false;
    }
    AppendMenuChildren(*definition, menu);
    return true;
}

void YCustomMenu::AppendMenuChildren(const YMenuToolbar& definition, HMENU menu) {
    // The frame is known only after BuildCommandBar; before that a message box has no owner
    // window.
    const HWND owner = frame_ != nullptr ? frame_->GetOwner() : nullptr;
    for (const auto& child : definition.GetChildren()) {
        if (IsSeparator(*child)) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        if (const YMenuToolbar* popup = AsPopup(*child)) {
            // The item owns its sub-menu: it goes when the menu or the item does.
            const HMENU subMenu = CreatePopupMenu();
            // With MF_POPUP the id argument carries the sub-menu's handle, so the sub-menu is
            // created and filled first and then attached.
            AppendMenuChildren(*popup, subMenu);
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(subMenu),
                        static_cast<const char16_t*>(popup->GetLabel()));
            continue;
        }
        YMenuToolbarItem item = *child;
        if (!AssignCustomId(registry_, item, owner)) {
            continue;
        }
        YMenuToolbarItem held;
        // Keeps the item under its base command as well, so that its prompt can be found there. An
        // item already held is not replaced: of two items with the same base command, the first
        // with a prompt stays.
        if (!item.GetPrompt().IsEmpty() && !registry_.LookupItem(item.GetBaseCommand(), held)) {
            registry_.SetItem(item.GetBaseCommand(), item);
        }
        // Sets the command for items that are not actions too, which AssignCustomId passes over.
        // There is no control here, so FillControl does not register the accelerator.
        if (ACCEL accelerator = item.GetAccelerator(); accelerator.key != 0) {
            accelerator.cmd = static_cast<WORD>(item.GetId());
            registry_.AppendAccelerator(accelerator);
        }
        AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(item.GetId()),
                    static_cast<const char16_t*>(item.GetLabel()));
    }
}

// --- The toolbar -------------------------------------------------------------------------

bool YCustomToolbar::Build(CommandBars& frame, CommandBar& toolbar,
                           const YMenuResourceData& commandTable, SIZE imageSize,
                           std::u16string_view name) {
    const YMenuToolbar* definition = FindDefinition(registry_, name);
    if (definition == nullptr) {
        return false;
    }
    // Room around the picture: images of 16 by 15 give buttons of 23 by 21.
    toolbar.buttonSize = SIZE{imageSize.cx + 7, imageSize.cy + 6};
    frame.CloseMenus();
    // The pictures of the buttons built before go with them.
    ImageManager& images = frame.GetImageManager();
    // Must run before RemoveAll, since the ids of the pictures are read from the old buttons.
    for (int at = 0; at < toolbar.GetCount(); ++at) {
        images.RemoveIcon(toolbar.GetAt(at)->id);
    }
    toolbar.RemoveAll();
    bool beginGroup = false;
    for (const auto& child : definition->GetChildren()) {
        if (IsSeparator(*child)) {
            beginGroup = true;
            continue;
        }
        // A toolbar holds buttons only: a popup there would be a button that runs nothing.
        if (AsPopup(*child) != nullptr) {
            // beginGroup is left alone, so a separator before the skipped popup still starts a
            // group at the next button.
            continue;
        }
        YMenuToolbarItem item = *child;
        if (!AssignCustomId(registry_, item, frame.GetOwner())) {
            continue;
        }
        const auto id = static_cast<UINT>(item.GetId());
        CommandBarControl* control = toolbar.Add(BarControlType::Button, id);
        FillControl(*control, item, beginGroup, frame, registry_);
        beginGroup = false;
        // The picture of the item's image file becomes the picture of the button's id; a
        // built-in command's button has its own picture; a button without a picture shows
        // its tooltip (or its command's name) instead.
        const auto command = static_cast<UINT>(item.GetBaseCommand());
        // A command's string may hold a prompt and a tooltip parted by a line feed: "Saves the
        // file\nSave" gives "Save". Without a line feed rfind returns npos, npos + 1 wraps to 0,
        // and the whole string is used.
        if (control->tooltip.empty()) {
            const std::u16string prompt = LoadResourceString(command);
            control->tooltip = prompt.substr(prompt.rfind(u'\n') + 1);
        }
        // FillControl has set the label as caption; it is cleared so that a button with a picture
        // shows no text.
        control->caption.clear();
        // When SetIcon fails, the button falls through to the command's own picture and then to
        // text, as if the item had no image.
        if (item.GetBitmap() && images.SetIcon(item.GetBitmap()->Get(), id)) {
            control->iconId = id;
        } else if (FindImageTemplate(nullptr, ImageKind::Icon, command) != nullptr) {
            control->iconId = command;
        } else {
            control->caption =
                !control->tooltip.empty() ? control->tooltip : commandTable.NameOf(command);
        }
    }
    return true;
}
