// ITermViewFrame: what the terminal view asks of the program's main frame beyond what any
// frame window gives (caption, icon, placement, activation, messages), and
// NullTermViewFrame, the frame of a view that stands in a plain frame window.
//
// The document's side of the program gives the view its frame (TermView::SetViewFrame);
// every call comes on the window's thread.
#pragma once

#include <string>

#include "foundation/strings.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/framework/data_object_wrapper.h"
#include "platform/types.h"

class ISessionConfig;

class ITermViewFrame {
public:
    virtual ~ITermViewFrame() = default;

    // --- The status bar
    // The message pane; null shows the frame's idle message.
    virtual void SetStatusText(const char16_t* text) = 0;
    virtual YUnicodeString GetStatusText() = 0;
    // The rows and columns pane.
    virtual void SetStatusCursorPosition(int rows, int columns) = 0;
    // The cursor position pane: the shown session's cursor row and column, from 0.
    virtual void ShowCursorPosition(int row, int column) = 0;

    // --- Sizing (the frame's states while it fits itself around the terminal)
    virtual bool GetResizeFlag() = 0;
    virtual bool IsPlacing() = 0;
    virtual bool WasZoomedAtSysCommand() = 0;
    virtual bool WasShownMinimized() = 0;
    virtual bool IsResizing() = 0;
    // Resizes the frame around a terminal client area of width x height.
    virtual void ResizeToTerminal(int width, int height, int flag) = 0;
    // The frame's height around a terminal client area of that height.
    virtual int CalcFrameHeightForTerminal(int clientHeight) = 0;
    // The frame fits itself to the terminal again; its bars follow the options again; the
    // tray mode follows "Minimize To Tray".
    virtual void RefitToTerminal() = 0;
    virtual void UpdateBars() = 0;
    virtual void UpdateTrayMode() = 0;
    // The heights of the tool bar, status bar and tab bar (0 while hidden).
    virtual int GetBarsHeight() = 0;

    // --- What the frame shows
    virtual void ShowMouseCursor(bool show) = 0;
    virtual void FlashIfEnabled() = 0;
    virtual void SelectButtonMap(const YUnicodeString& name) = 0;
    virtual void ShowFindDialog() = 0;
    // The Session Options dialog on the configuration; true when it ended with OK.
    virtual bool OpenSessionOptions(ISessionConfig& config, bool connected, bool locked) = 0;
    // The context menu (command bar 132) at a screen point, tracked with the right button.
    virtual void TrackContextMenu(int screenX, int screenY) = 0;
    // The one-time question about what the right button should do; true when it ended with
    // OK.
    virtual bool ShowRightClickPopupDialog() = 0;
    // The frame's transparency after the focus moved; the chat bar's focus mark.
    virtual void ApplyTransparency() = 0;
    virtual void UpdateChatFocus(platform::HWND newFocus) = 0;

    // --- The chat bar, which takes Copy, Paste and Select All while it has the focus
    virtual bool ChatCanCopy() = 0;
    virtual void ChatCopy() = 0;
    virtual void ChatPaste() = 0;
    virtual void ChatSelectAll() = 0;
    virtual void SetChatFont(platform::HFONT font) = 0;

    // --- Tabs dragged onto the view from a tab strip of the process
    // Whether the view (its window) may take the dragged data: a tab of this process, not
    // one of the view's own window.
    virtual bool CanAcceptTab(platform::OleDataObject* data, platform::HWND view) = 0;
    // Takes the dragged tab as the window's last tab; false when the data holds none.
    virtual bool DropTab(platform::OleDataObject* data) = 0;
};

// A frame without bars, chat bar or menus of its own: it keeps the status text and
// otherwise does nothing.
class NullTermViewFrame : public ITermViewFrame {
public:
    void SetStatusText(const char16_t* text) override {
        status_ = text != nullptr ? YUnicodeString(text) : YUnicodeString();
    }
    YUnicodeString GetStatusText() override { return status_; }
    void SetStatusCursorPosition(int, int) override {}
    void ShowCursorPosition(int, int) override {}
    bool GetResizeFlag() override { return false; }
    bool IsPlacing() override { return false; }
    bool WasZoomedAtSysCommand() override { return false; }
    bool WasShownMinimized() override { return false; }
    bool IsResizing() override { return false; }
    void ResizeToTerminal(int, int, int) override {}
    int CalcFrameHeightForTerminal(int clientHeight) override { return clientHeight; }
    void RefitToTerminal() override {}
    void UpdateBars() override {}
    void UpdateTrayMode() override {}
    int GetBarsHeight() override { return 0; }
    void ShowMouseCursor(bool) override {}
    void FlashIfEnabled() override {}
    void SelectButtonMap(const YUnicodeString&) override {}
    void ShowFindDialog() override {}
    bool OpenSessionOptions(ISessionConfig&, bool, bool) override { return false; }
    void TrackContextMenu(int, int) override {}
    bool ShowRightClickPopupDialog() override { return false; }
    void ApplyTransparency() override {}
    void UpdateChatFocus(platform::HWND) override {}
    bool ChatCanCopy() override { return false; }
    void ChatCopy() override {}
    void ChatPaste() override {}
    void ChatSelectAll() override {}
    void SetChatFont(platform::HFONT) override {}
    bool CanAcceptTab(platform::OleDataObject*, platform::HWND) override { return false; }
    bool DropTab(platform::OleDataObject*) override { return false; }

private:
    YUnicodeString status_;
};
