// A command bar: an ordered list of controls shown as a menu bar, a toolbar or a popup
// menu (the bar of a popup control, or a context menu of its own).
//
// A bar owns its controls and a popup control owns the bar it opens, so a menu is one tree.
// Controls are found by id in the bar and, unless told otherwise, in every popup below it,
// depth first in order. Adding at a position moves the later controls up by one; a
// position out of range adds nothing (null). Removing a popup control removes its tree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/commandbars/command_bar_control.h"
#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

enum class CommandBarType { MenuBar, Toolbar, Popup };

class CommandBar {
public:
    CommandBar(CommandBarType type, UINT barId, std::u16string title);
    ~CommandBar();
    CommandBar(const CommandBar&) = delete;
    CommandBar& operator=(const CommandBar&) = delete;

    CommandBarType GetType() const { return type_; }
    UINT GetBarId() const { return barId_; }
    const std::u16string& GetTitle() const { return title_; }
    // The popup control that opens this bar; null for a top-level bar or a context menu.
    CommandBarControl* GetOwnerControl() const { return ownerControl_; }

    int GetCount() const { return static_cast<int>(controls_.size()); }
    // Null out of range.
    CommandBarControl* GetAt(int index) const;
    int IndexOf(const CommandBarControl* control) const;
    // Adds before `before` (-1: at the end); a popup gets an empty bar of its own.
    CommandBarControl* Add(BarControlType type, UINT id, const std::u16string& caption = {},
                           int before = -1);
    bool Remove(int index);
    void RemoveAll();
    // Moves the control at `from` to `to`; false when either is out of range.
    bool Move(int from, int to);
    CommandBarControl* FindControl(UINT id, bool recursive = true) const;

    bool visible = true;
    // The button size of a toolbar (its images are 7 by 6 pixels smaller).
    SIZE buttonSize{24, 22};
    // Where the last layout placed the bar (client coordinates of the owner).
    RECT rect{};
    // Where the last layout placed a toolbar's customise button, after its last control
    // (empty for other bars and for a hidden toolbar).
    RECT customizeRect{};
    // The last layout had no room for some visible controls of the toolbar: they were left
    // with empty rectangles, its customise button shows a chevron, and its drop-down offers
    // them.
    bool controlsHidden = false;

private:
    friend class CommandBarControl;
    CommandBarType type_;
    UINT barId_;
    std::u16string title_;
    CommandBarControl* ownerControl_ = nullptr;
    std::vector<std::unique_ptr<CommandBarControl>> controls_;
};

}  // namespace platform
