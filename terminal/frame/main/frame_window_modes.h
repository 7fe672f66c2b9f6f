// FrameWindowModes: the main frame's window modes: full screen (the window manager's
// full-screen state, with the menu bar, toolbar and status bar out of sight meanwhile, kept
// through the system menu's Restore), always on top, a fixed size ("Disable Resize"), the
// window's opacity by the alpha options, the tray mode's word, the mouse pointer hidden while
// typing, the urgency hint, stepping to the program's next or previous window, and the
// scroll-bar commands that change what the window fits around the terminal. The frame offers
// it the commands of these modes (MainFrame::OnCmdMsg), and its sizing asks it for the modes
// (IFrameSizingSite).
#pragma once

#include "platform/framework/cmd_target.h"
#include "platform/window/stored_records.h"
#include "platform/window/window_types.h"
#include "terminal/frame/main/frame_sizing.h"

namespace platform {
class CmdUI;
class CommandBars;
class FrameWnd;
}  // namespace platform

class IFrameDocument;

class FrameWindowModes final : public platform::CmdTarget, public IFrameSizingSite {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The tray mode's word at offset 0 of the window's extra bytes.
    static constexpr platform::DWORD kTrayModeOn = 0x80000000;
    static constexpr platform::DWORD kTrayModeOff = 0x80000001;

    FrameWindowModes(platform::FrameWnd& frame, FrameSizing& sizing)
        : frame_(frame), sizing_(sizing) {}

    void SetDocument(IFrameDocument* document) { document_ = document; }
    // The bars full screen hides (null: none yet).
    void SetCommandBars(platform::CommandBars* bars) { bars_ = bars; }

    // "Disable Resize" of the first session (its own value, or the global one for 2).
    bool IsResizeDisabled() const override;
    // The window's maximize box follows "Disable Resize" of the first session; a window
    // without one keeps the size the terminal gives it.
    void ApplyDisableResize();
    void SetMaximizeBox(bool offered);
    void SetAlwaysOnTop(bool on);
    // The window's opacity by the global alpha options and where the focus is.
    void ApplyTransparency();
    // The tray mode's word by "Minimize To Tray" (no tray launcher runs here: the window only
    // minimizes).
    void UpdateTrayMode();

    bool IsFullScreen() const override { return fullScreen_; }
    void ToggleFullScreen() override;
    // The menu bar, toolbar and status bar show so when full screen ends.
    void SetBarsAfterFullScreen(bool menu, bool toolbar, bool status);

    // Shows or hides the mouse pointer (hidden while a key is typed, say).
    void ShowMouseCursor(bool show);
    bool IsMouseCursorShown() const { return cursorCount_ >= 0; }
    // Asks for the user's attention (the window manager's urgency hint) while the window is
    // minimized or another window is active.
    void FlashIfEnabled();

    // The system menu's Restore: a full-screen window stays full screen; a minimized one comes
    // back with the focus in the view.
    platform::LRESULT OnSysRestore(platform::WPARAM wParam, platform::LPARAM lParam);

private:
    // The commands of the modes.
    void OnAlwaysOnTop();
    void OnUpdateAlwaysOnTop(platform::CmdUI* ui) const;
    void OnUpdateFullScreen(platform::CmdUI* ui) const;
    void OnNeighbourWindow(platform::UINT id);
    void OnScrollbar(platform::UINT id);
    void OnUpdateScrollbar(platform::CmdUI* ui) const;

    void SetFullScreenBars(bool fullScreen);
    // The window manager's full-screen state, with the window over its whole monitor.
    void CoverMonitor();
    platform::HWND Window() const;

    platform::FrameWnd& frame_;
    FrameSizing& sizing_;
    IFrameDocument* document_ = nullptr;
    platform::CommandBars* bars_ = nullptr;
    // What the last ShowCursor answered: the pointer is hidden while it is negative.
    int cursorCount_ = 0;
    // Full screen: the placement to come back to, and the bars hidden meanwhile.
    bool fullScreen_ = false;
    bool maximizedBeforeFullScreen_ = false;
    platform::WINDOWPLACEMENT placementBeforeFullScreen_{};
    bool barsBeforeFullScreen_[3] = {false, false, false};
};
