// ConnectToolbar: the connect dialog's toolbar of twelve buttons and six separators:
// Connect, Quick Connect | New Session | Cut, Copy, Paste | Delete, Properties, Find |
// New Folder | Create Shortcut | Help. Buttons are 26 x 22 pixels; the images come from
// the bitmap 135 in a terminal program (its name holds "Ondrel") and 134 otherwise, whose
// number is also the toolbar's control id. Its width is the sum of the buttons' widths and
// 10 pixels for each separator, the least width of the dialog.
//
// A button's tool tip is the text after the last line feed of the string of its command
// (the whole string when it has none), cut to fit the tip's buffer.
#pragma once

#include "foundation/strings.h"
#include "platform/controls/tooltip.h"
#include "platform/framework/wnd.h"

class ConnectToolbar : public platform::Wnd {
public:
    ConnectToolbar();

    platform::UINT GetControlId() const { return bitmapId_; }
    int GetWidth() const { return width_; }

    // Makes the toolbar window with the style, rectangle, parent and id, sets the button
    // size, adds the buttons in order and then the bitmap. False when the window cannot be
    // made.
    bool Create(platform::DWORD style, const platform::RECT& rect, platform::Wnd* parent,
                platform::UINT id);
    void DeleteButton(int index);
    void EnableButton(platform::UINT command, bool enabled);
    bool IsButtonEnabled(platform::UINT command) const;
    int GetButtonCount() const;

    // The tip of a command's button.
    static YUnicodeString ToolTipText(platform::UINT command);
    // Answers the tool tip's request for a button's text (TTN_GETDISPINFOW).
    static void FillToolTip(platform::NMTTDISPINFOW* request);

private:
    platform::UINT bitmapId_;
    int width_ = 0;
};
