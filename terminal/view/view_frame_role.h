// ViewFrameRole: the terminal view's frame as the display sees it (ITermFrame): the
// top-level frame window around the view (caption, icon, zoom state, messages) and, for
// what only the program's main frame can do, its services (ITermViewFrame; a plain frame's
// while none is given). It also keeps what the frame shows of the view: the fonts made
// from the shown session's font and fitted to a size, the cursor position pane, and the
// point of the last context menu.
//
// Used only on the window's thread.
#pragma once

#include <memory>
#include <string>

#include "platform/framework/view.h"
#include "terminal/emulation/display/display_services.h"
#include "terminal/emulation/display/term_frame.h"
#include "terminal/emulation/display/view_point.h"
#include "terminal/emulation/display/x11/term_fonts.h"
#include "terminal/view/term_view_frame.h"

class ISettingsInWindow;
class SessionDisplays;
class TermEventHandler;
class ViewScrollBars;
class WindowTermSurface;

class ViewFrameRole final : public ITermFrame {
public:
    // The cell height of the fonts before the first session's font is made.
    static constexpr int kDefaultCellHeight = 16;

    // The view, its sessions and its command line outlive this object.
    ViewFrameRole(platform::View& view, SessionDisplays& sessions,
                  IDisplayCommandLine& commandLine);
    ViewFrameRole(const ViewFrameRole&) = delete;
    ViewFrameRole& operator=(const ViewFrameRole&) = delete;

    // The view's drawing surface, scroll bars and display, made after this object; they
    // outlive it.
    void Attach(WindowTermSurface& drawing, ViewScrollBars& scrollBars, TermEventHandler& display);

    // The main frame's services (null: a plain frame's).
    void SetServices(ITermViewFrame* services) {
        services_ = services != nullptr ? services : &plainServices_;
    }
    ITermViewFrame& Services() { return *services_; }
    // The view stands in the program's main frame (it was given its services).
    bool HasMainFrame() const { return services_ != &plainServices_; }

    const TermFonts& Fonts() const { return *fonts_; }

    // Sends or posts a message to the frame window; 0 or false while there is none.
    platform::LRESULT SendFrameMessage(platform::UINT message, platform::WPARAM wParam = 0,
                                       platform::LPARAM lParam = 0);
    bool PostFrameMessage(platform::UINT message, platform::WPARAM wParam);
    // The frame's big icon: the application's (icon 140 with "Use Old Icons", else 128).
    void SetFrameIcon(int kind);

    // The frame's cursor position pane follows the shown session's cursor (called after
    // the view painted or moved its caret, and after the shown session took received
    // data; only a change is passed on, and none while received output waits for the
    // frame that shows it).
    void ReportCursorPosition();
    // The next report is passed on whatever it says (another session is shown).
    void ForgetReportedCursor() { reportedRow_ = -1; }
    // The last context-menu point, in text-area pixels.
    TermPoint ContextMenuPoint() const { return contextMenuPoint_; }

    // --- ITermFrame -----------------------------------------------------------------------
    bool IsFrameResizeToTerminal() override { return services_->GetResizeFlag(); }
    bool IsFramePlacing() override { return services_->IsPlacing(); }
    bool IsFrameZoomed() override;
    bool WasFrameZoomedAtSysCommand() override { return services_->WasZoomedAtSysCommand(); }
    bool WasFrameShownMinimized() override { return services_->WasShownMinimized(); }
    bool IsFrameResizing() override { return services_->IsResizing(); }
    void ResizeFrameToTerminal(int width, int height, int flag) override;
    void FitFontToSize(int width, int height) override;
    void GetAvailableTerminalSize(int& width, int& height) override;
    void RecreateFontsFromDocument() override;
    bool ResizeTerminal(int rows, int columns) override;
    void UpdateFrameIcon() override;
    void SelectButtonMap(const YUnicodeString& name) override { services_->SelectButtonMap(name); }
    void SetFrameTitle(const YUnicodeString& text) override;
    void FlashFrame() override { services_->FlashIfEnabled(); }
    void SetStatusText(const char16_t* text) override { services_->SetStatusText(text); }
    YUnicodeString GetStatusText() override { return services_->GetStatusText(); }
    void TrackContextMenu(int x, int y) override;
    void ShowRightClickPopupDialog() override;

private:
    // The frame window around the view (null while the view has none).
    platform::HWND FrameWindow() const;
    // The settings in the window of the view's document (null: none plays them).
    ISettingsInWindow* SettingsInWindow() const;
    // Makes the four fonts from the session's font (see the file comment of view_fonts.h).
    void RecreateFonts(const platform::LOGFONTW& font);

    platform::View& view_;
    SessionDisplays& sessions_;
    IDisplayCommandLine& commandLine_;
    WindowTermSurface* drawing_ = nullptr;
    ViewScrollBars* scrollBars_ = nullptr;
    TermEventHandler* display_ = nullptr;
    NullTermViewFrame plainServices_;
    ITermViewFrame* services_ = &plainServices_;
    std::unique_ptr<TermFonts> fonts_;
    TermPoint contextMenuPoint_;
    // The cursor position last shown in the frame's pane (-1: none yet).
    int reportedRow_ = -1;
    int reportedColumn_ = -1;
};
