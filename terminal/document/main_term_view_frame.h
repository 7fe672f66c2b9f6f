// MainTermViewFrame: what the terminal view asks of its frame, answered by the program's main
// frame: the status bar's message and size panes, whether the frame refits itself to the
// terminal, the mouse pointer, the attention request, the heights of the bars and the
// terminal's context menu (command bar 132), and the one-time question of what the right
// button does.
//
// The frame fits itself around the terminal (ResizeToTerminal, RefitToTerminal, IsPlacing
// while it applies a saved placement), shows its bars by the options, follows the tray
// option and sets its opacity when the focus moves, and shows its find dialog. The Session
// Options dialog is the program's: it runs through the opener the program installs. What
// the main frame has no part for yet (the chat bar's focus mark) answers as a plain frame
// does (NullTermViewFrame).
//
// It finds the frame by its window each time, so that a call after the window was destroyed
// does nothing.
#pragma once

#include <functional>

#include "platform/window/window_types.h"
#include "terminal/view/term_view_frame.h"

class MainFrame;

class MainTermViewFrame final : public NullTermViewFrame {
public:
    explicit MainTermViewFrame(platform::HWND frame) : frame_(frame) {}

    void SetStatusText(const char16_t* text) override;
    YUnicodeString GetStatusText() override;
    void SetStatusCursorPosition(int rows, int columns) override;
    void ShowCursorPosition(int row, int column) override;
    bool GetResizeFlag() override;
    bool IsPlacing() override;
    void ResizeToTerminal(int width, int height, int flag) override;
    int CalcFrameHeightForTerminal(int clientHeight) override;
    void RefitToTerminal() override;
    void UpdateBars() override;
    void UpdateTrayMode() override;
    void ApplyTransparency() override;
    int GetBarsHeight() override;
    void ShowMouseCursor(bool show) override;
    void FlashIfEnabled() override;
    void TrackContextMenu(int screenX, int screenY) override;
    // The question of what the right button does (RightClickPopup), over the frame.
    bool ShowRightClickPopupDialog() override;
    // The chat window takes Copy, Paste and Select All while it has the focus, and the
    // terminal's font.
    bool ChatCanCopy() override;
    void ChatCopy() override;
    void ChatPaste() override;
    void ChatSelectAll() override;
    void SetChatFont(platform::HFONT font) override;
    bool CanAcceptTab(platform::OleDataObject* data, platform::HWND view) override;
    bool DropTab(platform::OleDataObject* data) override;
    void SelectButtonMap(const YUnicodeString& name) override;
    void ShowFindDialog() override;
    // The installed opener's answer; false (nothing opened) without one.
    bool OpenSessionOptions(ISessionConfig& config, bool connected, bool locked) override;

    // The program's Session Options dialog for a session (connected, locked): true when it
    // ended with OK. Installed once at start-up, before any window.
    using SessionOptionsOpener =
        std::function<bool(ISessionConfig& config, bool connected, bool locked)>;
    static void SetSessionOptionsOpener(SessionOptionsOpener opener);

private:
    // Null once the window is gone.
    MainFrame* Frame() const;

    platform::HWND frame_;
};
