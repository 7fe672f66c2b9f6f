// ITermFrame: the frame around the view, one of the view's three roles: the frame's states
// while it is sized, fitting it around the terminal and the font to it, the terminal size
// given to the sessions, the caption, icon, user button bar and status bar, the context
// menu and the one-time question about the right button.
//
// Everything is called on the user-interface thread of the view's window.
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"

// Size message types.
constexpr platform::UINT TERM_SIZE_RESTORED = 0;
constexpr platform::UINT TERM_SIZE_MINIMIZED = 1;
constexpr platform::UINT TERM_SIZE_MAXIMIZED = 2;

class ITermFrame {
public:
    virtual ~ITermFrame() = default;

    // --- States while the frame is sized ------------------------------------------------

    // The frame is refitting itself to the terminal.
    virtual bool IsFrameResizeToTerminal() = 0;
    // The frame is being placed from the saved configuration.
    virtual bool IsFramePlacing() = 0;
    // The frame is maximised.
    virtual bool IsFrameZoomed() = 0;
    // The frame was maximised when the system command in progress began.
    virtual bool WasFrameZoomedAtSysCommand() = 0;
    // The frame was first shown minimised.
    virtual bool WasFrameShownMinimized() = 0;
    // The frame is resizing itself to the terminal size.
    virtual bool IsFrameResizing() = 0;

    // --- Sizing -----------------------------------------------------------------------------

    // Resizes the frame around a client area of width x height.
    virtual void ResizeFrameToTerminal(int width, int height, int flag) = 0;
    // Picks the largest font with which the terminal fits width x height.
    virtual void FitFontToSize(int width, int height) = 0;
    // The largest client size the frame can offer the terminal.
    virtual void GetAvailableTerminalSize(int& width, int& height) = 0;
    // Makes the fonts again from the document's font.
    virtual void RecreateFontsFromDocument() = 0;
    // Gives the sessions a new size; false when the view declines it.
    virtual bool ResizeTerminal(int rows, int columns) = 0;

    // --- What the frame shows ---------------------------------------------------------------

    // The frame's icon for the active session's connection state.
    virtual void UpdateFrameIcon() = 0;
    // Shows the user button bar of that name.
    virtual void SelectButtonMap(const YUnicodeString& name) = 0;
    virtual void SetFrameTitle(const YUnicodeString& text) = 0;
    // Flashes the frame when its flash option is on.
    virtual void FlashFrame() = 0;
    // The frame's status text; null shows the frame's idle text.
    virtual void SetStatusText(const char16_t* text) = 0;
    virtual YUnicodeString GetStatusText() = 0;
    // The context menu at a client point.
    virtual void TrackContextMenu(int x, int y) = 0;
    // The one-time question about what the right button should do.
    virtual void ShowRightClickPopupDialog() = 0;
};
