// FrameStatusBar: the panes of the main frame's status bar and what they show. Its panes, in
// order: the prompt (stretching), the connection, the cursor position ("%3d, %3d", row and
// column counted from 1), the terminal size ("%3d Rows, %3d Cols"), the emulation, the
// connected time, Caps Lock and Num Lock. The cursor position, the size and the connected
// time show only while their global indicators are on; the view and the document tell the
// frame what the panes show.
//
// The prompt pane shows a menu item's prompt while the menus are open and the idle message
// ("Ready") otherwise; when it comes back to "Ready", the next idle update shows instead, for
// the active session, the first that holds of: "Hold screen", "Suspend output", "Locked",
// its monitor server's state.
//
// The frame offers it the update requests of its panes (MainFrame::OnCmdMsg).
#pragma once

#include <string>

#include "platform/framework/cmd_target.h"
#include "platform/window/window_types.h"

namespace platform {
class CommandBars;
class CmdUI;
}  // namespace platform

class IFrameDocument;

class FrameStatusBar final : public platform::CmdTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The panes of the bars made for the window (before: none, every call does nothing).
    void Create(platform::HWND window, platform::CommandBars& bars);
    // The document whose active session the idle prompt tells of (null: none).
    void SetDocument(IFrameDocument* document) { document_ = document; }

    // The prompt pane's message; null shows the idle message ("Ready").
    void SetStatusText(const char16_t* text);
    std::u16string GetStatusText() const;
    void SetStatusWindowSize(int rows, int columns);
    int GetStatusRows() const { return rows_; }
    int GetStatusColumns() const { return columns_; }
    // The cursor's row and column, counted from 0.
    void SetStatusCursorPosition(int row, int column);
    // The text of the connection, emulation or connected-time pane.
    void SetStatusPaneText(platform::UINT paneId, const std::u16string& text);
    // What a pane shows now (empty while it is disabled or unknown).
    std::u16string GetStatusPaneText(platform::UINT paneId) const;
    // While the prompt pane shows the idle prompt, the next idle update tells the active
    // session's state again.
    void RefreshIdlePrompt();

    // The frame's messages: a menu item highlighted (WM_MENUSELECT), and the idle update
    // after the commands' own.
    void OnMenuSelect(platform::WPARAM wParam, platform::LPARAM lParam);
    void OnIdleUpdate();

    // The texts of the cursor and size panes.
    static std::u16string FormatCursorPosition(int row, int column);
    static std::u16string FormatWindowSize(int rows, int columns);

private:
    // The update handler of the emulation and connected-time panes.
    void OnUpdatePane(platform::CmdUI* ui) const;
    bool IsPaneShown(platform::UINT paneId) const;

    platform::HWND window_ = nullptr;
    platform::CommandBars* bars_ = nullptr;
    IFrameDocument* document_ = nullptr;
    // What the prompt pane shows (57345: the idle message, 0: another text), and what the
    // last idle update saw.
    platform::UINT promptId_ = 57345;
    platform::UINT lastIdlePrompt_ = 0;
    int rows_ = 0;
    int columns_ = 0;
    int cursorRow_ = 0;
    int cursorColumn_ = 0;
    std::u16string connectionText_;
    std::u16string emulationText_;
    std::u16string elapsedText_;
};
