// X11TermView: a terminal view in a top-level window of the X11 back end. It plays the
// three roles of the terminal display's view (term_view_roles.h): the drawing surface (the
// window's surface, window_term_surface.h, with the monospace fonts of the four line
// sizes), the frame (sized around the terminal, titled) and the pointer (capture, timers,
// clipboard), and it hands the window's paint, size, focus, timer and mouse messages to the
// display.
//
// There are no scroll bars: the wheel scrolls the view through the display. Everything
// runs on the thread that made the view.
#pragma once

#include <functional>
#include <string>

#include "platform/window/window_types.h"
#include "terminal/emulation/display/term_view_roles.h"
#include "terminal/emulation/display/x11/term_fonts.h"
#include "terminal/emulation/display/x11/window_term_surface.h"

class TermEventHandler;

class X11TermView final : public ITermFrame, public ITermPointer {
public:
    // The cell height of the view's fonts when none is asked for.
    static constexpr int kDefaultFontHeight = 16;
    // The caret blink interval of the blink timer, milliseconds.
    static constexpr platform::UINT kBlinkMilliseconds = 530;

    // Makes the window (hidden) with fonts of that cell height; Window() is null when the
    // window system could not make it.
    X11TermView(const std::u16string& title, int fontHeight = kDefaultFontHeight);
    X11TermView(const X11TermView&) = delete;
    X11TermView& operator=(const X11TermView&) = delete;
    ~X11TermView() override;

    TermViewRoles Roles() { return TermViewRoles{surface_, *this, *this, noScrollBars_}; }
    WindowTermSurface& Surface() { return surface_; }
    // The display that gets the window's messages (null: none).
    void SetHandler(TermEventHandler* handler) {
        handler_ = handler;
        surface_.SetDisplay(handler);
    }
    platform::HWND Window() const { return window_; }
    // Sizes the client area and shows the window with the focus.
    void Show(int clientWidth, int clientHeight);
    // The code page of the code-page text runs and the clipboard.
    void SetCodePage(platform::UINT codePage) {
        codePage_ = codePage;
        surface_.SetCodePage(codePage);
    }

    // Gives the session its new size; the view declines sizes when unset.
    std::function<bool(int rows, int columns)> onResizeTerminal;
    // Posts WM_QUIT when the window is destroyed (the window is the program's only one).
    bool quitWhenDestroyed = false;

    // --- ITermFrame ----------------------------------------------------------------------
    bool IsFrameResizeToTerminal() override { return resizing_; }
    bool IsFramePlacing() override { return false; }
    bool IsFrameZoomed() override;
    bool WasFrameZoomedAtSysCommand() override { return false; }
    bool WasFrameShownMinimized() override { return false; }
    bool IsFrameResizing() override { return resizing_; }
    void ResizeFrameToTerminal(int width, int height, int flag) override;
    void FitFontToSize(int, int) override {}
    void GetAvailableTerminalSize(int& width, int& height) override;
    void RecreateFontsFromDocument() override {}
    bool ResizeTerminal(int rows, int columns) override;
    void UpdateFrameIcon() override {}
    void SelectButtonMap(const YUnicodeString&) override {}
    void SetFrameTitle(const YUnicodeString& text) override;
    void FlashFrame() override {}
    void SetStatusText(const char16_t* text) override;
    YUnicodeString GetStatusText() override { return statusText_; }
    void TrackContextMenu(int, int) override {}
    void ShowRightClickPopupDialog() override {}

    // --- ITermPointer --------------------------------------------------------------------
    void CreateCaret(int, int) override {}
    void DestroyCaret() override {}
    void SetCaretPos(int, int) override {}
    void ShowCaret() override {}
    void HideCaret() override {}
    bool IsFocusedAndConnected() override;
    bool CheckButtonChord(platform::UINT&, int, int, bool) override { return false; }
    void SetCapture() override;
    void ReleaseCapture() override;
    bool IsKeyDown(int virtualKey) override;
    void StartAutoScrollTimer() override;
    void StopAutoScrollTimer() override;
    void StartBlinkTimer() override;
    void StopBlinkTimer() override;
    void CopyTextW(std::u16string_view text) override;
    void Paste(IDisplaySession* session, std::u16string_view prefix) override;
    void SetPrimarySelectionW(std::u16string_view text) override;
    void PastePrimarySelection(IDisplaySession* session) override;

private:
    // Sends pasted text to the session raw, each line after the prefix.
    void SendPastedText(IDisplaySession& session, std::u16string_view text,
                        std::u16string_view prefix);
    static platform::LRESULT Procedure(platform::HWND window, platform::UINT message,
                                       platform::WPARAM wParam, platform::LPARAM lParam);
    // The window's messages for the display; false for those it leaves to the default.
    bool HandleMessage(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);
    bool HandleMouse(platform::UINT message, platform::WPARAM wParam, platform::LPARAM lParam);

    TermFonts fonts_;
    WindowTermSurface surface_{fonts_};
    // The window has no scroll bars.
    NullTermScrollBars noScrollBars_;
    platform::HWND window_ = nullptr;
    TermEventHandler* handler_ = nullptr;
    platform::UINT codePage_ = 1252;
    bool resizing_ = false;
    YUnicodeString statusText_;
    // The last mouse point, repeated by the autoscroll timer.
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    platform::UINT lastMouseFlags_ = 0;
};
