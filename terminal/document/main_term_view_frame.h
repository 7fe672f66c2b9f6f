// MainTermViewFrame: what the terminal view asks of its frame, answered by the program's main
// frame: the status bar's message and size panes, whether the frame refits itself to the
// terminal, the mouse pointer, the attention request, the heights of the bars and the
// terminal's context menu (command bar 132).
//
// What the main frame has no part for yet (its sizing states and resizing around the
// terminal, the tray, the user button bar, the find and Session Options dialogs, the
// right-click question, transparency and the chat bar) answers as a plain frame does.
//
// It finds the frame by its window each time, so that a call after the window was destroyed
// does nothing.
#pragma once

#include "platform/window/window_types.h"
#include "terminal/view/term_view_frame.h"

class MainFrame;

class MainTermViewFrame final : public ITermViewFrame {
public:
    explicit MainTermViewFrame(platform::HWND frame) : frame_(frame) {}

    void SetStatusText(const char16_t* text) override;
    YUnicodeString GetStatusText() override;
    void SetStatusCursorPosition(int rows, int columns) override;

    bool GetResizeFlag() override;
    bool IsPlacing() override { return false; }
    bool WasZoomedAtSysCommand() override { return false; }
    bool WasShownMinimized() override { return false; }
    bool IsResizing() override { return false; }
    void ResizeToTerminal(int, int, int) override {}
    int CalcFrameHeightForTerminal(int clientHeight) override { return clientHeight; }
    void RefitToTerminal() override {}
    void UpdateBars() override {}
    void UpdateTrayMode() override {}
    int GetBarsHeight() override;

    void ShowMouseCursor(bool show) override;
    void FlashIfEnabled() override;
    void SelectButtonMap(const YUnicodeString&) override {}
    void ShowFindDialog() override {}
    bool OpenSessionOptions(ISessionConfig&, bool, bool) override { return false; }
    void TrackContextMenu(int screenX, int screenY) override;
    bool ShowRightClickPopupDialog() override { return false; }
    void ApplyTransparency() override {}
    void UpdateChatFocus(platform::HWND) override {}

    bool ChatCanCopy() override { return false; }
    void ChatCopy() override {}
    void ChatPaste() override {}
    void ChatSelectAll() override {}
    void SetChatFont(platform::HFONT) override {}

private:
    // Null once the window is gone.
    MainFrame* Frame() const;

    platform::HWND frame_;
};
