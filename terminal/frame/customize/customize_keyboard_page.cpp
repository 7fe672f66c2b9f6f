// The customisation sheet's keyboard page: the shortcuts of the frame's bars by command,
// a new one taken from a key press, one taken away.
#include <algorithm>
#include <map>

#include "linkdesk/keyboard/next_key_dialog.h"
#include "linkdesk/keymap/keymap.h"
#include "platform/commandbars/command_bars.h"
#include "platform/controls/combo_box.h"
#include "platform/controls/list_box.h"
#include "platform/framework/message_map.h"
#include "platform/window/keyboard_layout.h"
#include "platform/window/window.h"
#include "platform/window/window_messages.h"
#include "terminal/frame/customize/customization_dialog.h"
#include "terminal/frame/terminal_frame_registration.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// The commands of a category that can have a shortcut (the items of its popups too),
// each once, in their order.
void FlattenCommands(const std::vector<CustomizeCommand>& commands,
                     std::vector<CustomizeCommand>& flat) {
    for (const CustomizeCommand& command : commands) {
        if (command.popup) {
            FlattenCommands(command.items, flat);
        } else if (std::none_of(flat.begin(), flat.end(), [&](const CustomizeCommand& listed) {
                       return listed.id == command.id;
                   })) {
            flat.push_back(command);
        }
    }
}

// Two shortcuts are the same key when the key code and the modifiers agree and both are virtual
// keys or both characters. Other flag bits, such as FNOINVERT, are masked out so that they cannot
// make equal keys look different.
bool SameKey(const ACCEL& one, const ACCEL& other) {
    constexpr BYTE kKeyFlags = FVIRTKEY | FSHIFT | FCONTROL | FALT;
    return (one.fVirt & kKeyFlags) == (other.fVirt & kKeyFlags) && one.key == other.key;
}

// Replaces the whole table: the old one is dropped, then each entry is added again. The callers
// pass a list of their own, which clearing the bars' table does not affect.
void ReplaceAccelerators(CommandBars& bars, const std::vector<ACCEL>& accelerators) {
    bars.SetAccelerators(nullptr);
    for (const ACCEL& accelerator : accelerators) {
        bars.AddAccelerator(accelerator.fVirt, accelerator.key, accelerator.cmd);
    }
}

}  // namespace

std::u16string AcceleratorText(const ACCEL& accelerator) {
    std::u16string text;
    if ((accelerator.fVirt & FCONTROL) != 0) {
        text += u"Ctrl+";
    }
    if ((accelerator.fVirt & FALT) != 0) {
        text += u"Alt+";
    }
    if ((accelerator.fVirt & FSHIFT) != 0) {
        text += u"Shift+";
    }
    // Without FVIRTKEY the key field holds a character code, so the character itself is shown
    // after the modifiers.
    if ((accelerator.fVirt & FVIRTKEY) == 0) {
        return text + std::u16string(1, static_cast<char16_t>(accelerator.key));
    }
    std::u16string name = LookupVirtualKeyName(accelerator.key);
    // A name such as "VK_F5" is shown as "F5"; names without the prefix stay as they are.
    if (name.starts_with(u"VK_")) {
        name.erase(0, 3);
    }
    return text + name;
}

// Translates the dialog's modifier bits one by one into accelerator flags. For Ctrl+Shift the
// modifiers are 0x600, which gives FVIRTKEY, FCONTROL and FSHIFT together.
ACCEL AcceleratorOfKey(int scanCode, int modifiers, UINT command) {
    BYTE flags = FVIRTKEY;
    if ((modifiers & IKeymap::kCtrl) != 0) {
        flags |= FCONTROL;
    }
    if ((modifiers & IKeymap::kShift) != 0) {
        flags |= FSHIFT;
    }
    if ((modifiers & IKeymap::kAlt) != 0) {
        flags |= FALT;
    }
    // The dialog reports a scan code, the position of the key, while the accelerator needs a
    // virtual key, so the keyboard layout takes part in the result.
    const UINT key = MapVirtualKeyW(static_cast<UINT>(scanCode), MAPVK_VSC_TO_VK);
    return ACCEL{flags, static_cast<WORD>(key), static_cast<WORD>(command)};
}

// Erases by key alone, whatever the command, so that one key never leads to two commands. If
// Ctrl+F5 ran command 100 and is assigned to 200, command 100 loses that shortcut but keeps its
// others.
void AssignShortcut(CommandBars& bars, const ACCEL& accelerator) {
    std::vector<ACCEL> accelerators = bars.GetAccelerators();
    std::erase_if(accelerators, [&](const ACCEL& other) { return SameKey(other, accelerator); });
    accelerators.push_back(accelerator);
    ReplaceAccelerators(bars, accelerators);
}

// Both the key and the command must match, so the same key held by another command is left alone.
void RemoveShortcut(CommandBars& bars, const ACCEL& accelerator) {
    std::vector<ACCEL> accelerators = bars.GetAccelerators();
    std::erase_if(accelerators, [&](const ACCEL& other) {
        return SameKey(other, accelerator) && other.cmd == accelerator.cmd;
    });
    ReplaceAccelerators(bars, accelerators);
}

CustomizeKeyboardPage::CustomizeKeyboardPage(ICustomizeFrame& frame, ICustomizeChanges& changes,
                                             const CommandCategories& categories)
    : PropertyPage(kTemplateId), frame_(frame), changes_(changes), categories_(categories) {
    RegisterTerminalFrameResources();
}

bool CustomizeKeyboardPage::OnInitDialog() {
    PropertyPage::OnInitDialog();
    const HWND categories = GetDlgItem(IDC_CUSTOMIZE_KEY_CATEGORY);
    for (const CommandCategory& category : categories_.Get()) {
        SendMessageW(categories, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(category.name.c_str()));
    }
    // Selecting by message sends no CBN_SELCHANGE, so the handler is called directly to fill the
    // lists below. Positions in the box serve as indexes into categories_.Get(), so both must keep
    // the same order.
    SendMessageW(categories, CB_SETCURSEL, 0, 0);
    OnCategoryChange();
    return true;
}

UINT CustomizeKeyboardPage::SelectedCommand() const {
    const auto index = SendMessageW(GetDlgItem(IDC_CUSTOMIZE_KEY_COMMANDS), LB_GETCURSEL, 0, 0);
    // With no selection the list box returns LB_ERR, which is negative, and this gives 0, the
    // value the callers take as no command.
    if (index < 0 || static_cast<std::size_t>(index) >= commands_.size()) {
        return 0;
    }
    return commands_[static_cast<std::size_t>(index)].id;
}

// Rebuilds commands_ and the list box together, as SelectedCommand uses a list position as an
// index into commands_.
void CustomizeKeyboardPage::OnCategoryChange() {
    const auto index = SendMessageW(GetDlgItem(IDC_CUSTOMIZE_KEY_CATEGORY), CB_GETCURSEL, 0, 0);
    commands_.clear();
    if (index >= 0 && static_cast<std::size_t>(index) < categories_.Get().size()) {
        FlattenCommands(categories_.Get()[static_cast<std::size_t>(index)].commands, commands_);
    }
    const HWND list = GetDlgItem(IDC_CUSTOMIZE_KEY_COMMANDS);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const CustomizeCommand& command : commands_) {
        const std::u16string name = DisplayCaption(command.caption);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    // LB_SETCURSEL does not notify the page either. In an empty category nothing gets selected,
    // and this call then clears the shortcuts and disables both buttons.
    OnCommandChange();
}

// Reads the shortcuts from the bars each time instead of tracking changes, so it also serves as
// the refresh after one was added or removed. keys_ follows the order of the list box, which
// OnRemove relies on.
void CustomizeKeyboardPage::OnCommandChange() {
    const UINT command = SelectedCommand();
    keys_.clear();
    for (const ACCEL& accelerator : frame_.GetCommandBars().GetAccelerators()) {
        if (command != 0 && accelerator.cmd == command) {
            keys_.push_back(accelerator);
        }
    }
    const HWND list = GetDlgItem(IDC_CUSTOMIZE_KEYS);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const ACCEL& key : keys_) {
        const std::u16string text = AcceleratorText(key);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    EnableWindow(GetDlgItem(IDC_CUSTOMIZE_NEW_KEY), command != 0);
    EnableWindow(GetDlgItem(IDC_CUSTOMIZE_REMOVE_KEY), !keys_.empty());
}

void CustomizeKeyboardPage::OnNewKey() {
    const UINT command = SelectedCommand();
    if (command == 0) {
        return;
    }
    NextKeyDialog dialog(this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    AssignShortcut(frame_.GetCommandBars(),
                   AcceleratorOfKey(dialog.GetScanCode(), dialog.GetModifiers(), command));
    // The bars are changed before the report, so that the frame keeps the new shortcuts; the
    // page's own list is refreshed last.
    changes_.OnCommandBarsCustomized();
    OnCommandChange();
}

void CustomizeKeyboardPage::OnRemove() {
    const auto index = SendMessageW(GetDlgItem(IDC_CUSTOMIZE_KEYS), LB_GETCURSEL, 0, 0);
    // The button is enabled as soon as there are shortcuts, even with none selected, so a missing
    // selection is possible here and changes nothing.
    if (index < 0 || static_cast<std::size_t>(index) >= keys_.size()) {
        return;
    }
    RemoveShortcut(frame_.GetCommandBars(), keys_[static_cast<std::size_t>(index)]);
    changes_.OnCommandBarsCustomized();
    OnCommandChange();
}

// The table and the map are static because the returned pointer is used after the call. Messages
// without an entry here go on to PropertyPage's map.
const MessageMap* CustomizeKeyboardPage::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapControl<&CustomizeKeyboardPage::OnCategoryChange>(CBN_SELCHANGE,
                                                             IDC_CUSTOMIZE_KEY_CATEGORY),
        MapControl<&CustomizeKeyboardPage::OnCommandChange>(LBN_SELCHANGE,
                                                            IDC_CUSTOMIZE_KEY_COMMANDS),
        MapCommand<&CustomizeKeyboardPage::OnNewKey>(IDC_CUSTOMIZE_NEW_KEY),
        MapCommand<&CustomizeKeyboardPage::OnRemove>(IDC_CUSTOMIZE_REMOVE_KEY),
    };
    static const MessageMap map = MessageMap::Of<PropertyPage>(entries);
    return &map;
}
