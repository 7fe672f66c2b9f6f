// The update protocol of command user interfaces: before a menu is shown, and at idle time
// for toolbar buttons and status panes, each item asks the command route for the state of
// its command. The item is a CmdUI with the command's id; an update handler found on the
// route sets it (enabled, checked, radio mark, text). An item whose command has no update
// handler is disabled when the caller asks so and no command handler exists on the route
// either, so that a command nobody runs never looks available.
//
// This base records the state; menus, toolbars and status panes derive from it to apply it
// to their items (they see every call through the virtual setters).
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

class CmdTarget;

class CmdUI {
public:
    explicit CmdUI(UINT commandId = 0) : id(commandId) {}
    virtual ~CmdUI() = default;

    virtual void Enable(bool on = true);
    // 0 unchecked, 1 checked, 2 indeterminate.
    virtual void SetCheck(int state = 1);
    virtual void SetRadio(bool on = true);
    virtual void SetText(const std::u16string& newText);
    // Shows or hides the item (a list of entries whose length changes, say).
    virtual void Show(bool on = true);
    // Called by an update handler that leaves the decision to the next target of the route.
    void ContinueRouting() { continueRouting = true; }

    // Sends the update request along the route that starts at `target` (see the file
    // comment). True when an update handler took it.
    bool DoUpdate(CmdTarget& target, bool disableIfNoHandler);

    UINT id;
    bool enabled = true;
    bool enableChanged = false;  // some handler called Enable
    int check = 0;
    bool radio = false;
    std::u16string text;
    bool textChanged = false;
    bool shown = true;
    bool continueRouting = false;
};

}  // namespace platform
