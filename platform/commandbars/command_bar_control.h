// A control of a command bar: a button (a menu item or a toolbar button), a popup that
// opens a bar of its own, or an edit or combo box on a toolbar.
//
// The plain properties are fields that the bar's owner and the update handlers change at
// will; painting and hit-testing read them at their next run. `rect` is where the last
// layout placed the control, in the owner's client coordinates (empty until then).
//
// Captions mark the mnemonic with '&' ("&File": Alt+F), "&&" stands for one '&', and a tab
// separates a menu item's text from its shortcut text ("&Copy\tCtrl+C").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

class CommandBar;

enum class BarControlType { Button, Popup, Edit, ComboBox };

// What a button shows: Automatic is the caption in menus and the picture on toolbars (the
// caption when its command has no picture, see image_manager.h).
enum class BarButtonStyle { Automatic, Caption, Icon, IconAndCaption };

class CommandBarControl {
public:
    CommandBarControl(BarControlType type, UINT id);
    ~CommandBarControl();
    CommandBarControl(const CommandBarControl&) = delete;
    CommandBarControl& operator=(const CommandBarControl&) = delete;

    BarControlType GetType() const { return type_; }
    // The bar that holds the control.
    CommandBar* GetParent() const { return parent_; }
    // The bar a popup opens; null for the other types.
    CommandBar* GetCommandBar() const { return popup_.get(); }
    // The position within the parent bar, -1 without one.
    int GetIndex() const;
    // Whether a user can run it now: visible and enabled.
    bool IsRunnable() const { return visible && enabled; }

    UINT id;
    std::u16string caption;
    std::u16string description;  // the status-bar prompt
    std::u16string tooltip;      // empty: the caption without its marks
    std::u16string parameter;
    UINT_PTR tag = 0;
    UINT iconId = 0;  // the command whose picture it shows (image_manager.h), 0 for none
    BarButtonStyle style = BarButtonStyle::Automatic;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    bool beginGroup = false;  // a separator line before the control
    bool isDefault = false;   // a menu's default item, shown in bold
    // Edit and combo box: the text, the list and the selected entry, the width in pixels.
    std::u16string text;
    std::vector<std::u16string> items;
    int selection = -1;
    int width = 100;
    RECT rect{};

private:
    friend class CommandBar;
    BarControlType type_;
    CommandBar* parent_ = nullptr;
    std::unique_ptr<CommandBar> popup_;
};

// The caption as shown: marks removed ("&&" becomes '&') and the shortcut text cut off.
std::u16string DisplayCaption(const std::u16string& caption);
// The shortcut text after the tab, empty without one.
std::u16string ShortcutText(const std::u16string& caption);
// The mnemonic in upper case (the character after a single '&'), 0 without one.
char16_t MnemonicOf(const std::u16string& caption);

}  // namespace platform
