// What a frame asks of the bars it draws in its own client area (its command bars: menu
// bar, toolbars, status bar): to take their places along its edges first, to paint there,
// to see each message bound for the frame or its descendants before it is dispatched
// (keys for menus and shortcuts, the mouse over the bars), and to update their items from
// the commands at idle time. The frame does not own them.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

class FrameBars {
public:
    virtual ~FrameBars() = default;
    // Places the bars in the client rectangle; the rectangle left for the rest.
    virtual RECT RecalcLayout(const RECT& client) = 0;
    // Paints the bars on the frame's paint context.
    virtual void Paint(HDC dc) const = 0;
    // True when the bars took the message.
    virtual bool PreTranslateMessage(MSG* message) = 0;
    // Asks the update handlers for the state of every item shown.
    virtual void UpdateCommandUI() = 0;
};

}  // namespace platform
