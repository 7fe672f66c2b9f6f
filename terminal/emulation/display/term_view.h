// ITermView: the window primitives that the terminal display draws and sizes through.
//
// The display layer (TermEventHandler) never touches the window system: device contexts,
// fonts, text output, rectangles, the caret, timers, scroll bars, the clipboard, mouse
// capture and the frame's states are all reached through this interface, which the
// window's view implements. Tests use a recording implementation.
//
// Coordinates are client pixels of the view. Colours are COLORREF values (0x00BBGGRR).
// Everything is called on the user-interface thread of the view's window.
#pragma once

#include <string_view>

#include "foundation/strings.h"
#include "platform/types.h"

// A colour as the platform spells it: red in the low byte, then green, then blue.
using COLORREF = platform::DWORD;

constexpr COLORREF MakeColor(int red, int green, int blue) {
    return COLORREF(red & 0xFF) | (COLORREF(green & 0xFF) << 8) | (COLORREF(blue & 0xFF) << 16);
}

// A rectangle: left and top inside, right and bottom just outside.
struct TermRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(const TermRect&) const = default;
};

// value / divisor rounded down (divisor > 0): the cell of a pixel left of or above the
// origin is the one before it.
constexpr int FloorDivide(int value, int divisor) {
    return value / divisor - (value % divisor != 0 && value < 0 ? 1 : 0);
}

// A device context of the view: an opaque handle that the view makes and frees.
struct TermDeviceContext;
using TermDC = TermDeviceContext*;

// Text-run flags of DrawTextRunA / DrawTextRunW.
constexpr int TERM_TEXT_OVERSTRIKE = 0x01;  // drawn again one pixel to the right (bold)
constexpr int TERM_TEXT_UNDERLINE = 0x02;   // a line two pixels above the cells' bottom

// Font metric indexes of GetFontMetric.
constexpr int TERM_METRIC_WIDTH_NORMAL = 0;         // width of a cell of line size 0
constexpr int TERM_METRIC_WIDTH_DOUBLE = 1;         // ... double width
constexpr int TERM_METRIC_WIDTH_DOUBLE_TOP = 2;     // ... double height, top half
constexpr int TERM_METRIC_WIDTH_DOUBLE_BOTTOM = 3;  // ... double height, bottom half
constexpr int TERM_METRIC_LINE_HEIGHT = 4;          // the cell height
constexpr int TERM_METRIC_LEFT_MARGIN = 5;          // "View Left Margin", pixels
constexpr int TERM_METRIC_COUNT = 6;

// Size message types.
constexpr platform::UINT TERM_SIZE_RESTORED = 0;
constexpr platform::UINT TERM_SIZE_MINIMIZED = 1;
constexpr platform::UINT TERM_SIZE_MAXIMIZED = 2;

class IDisplaySession;

class ITermView {
public:
    virtual ~ITermView() = default;

    // --- Drawing ------------------------------------------------------------------------

    // A new client device context, prepared for drawing; free it with ReleaseClientDC.
    virtual TermDC CreateClientDC() = 0;
    virtual void ReleaseClientDC(TermDC dc) = 0;
    // Selects the font of a line size (0-3) and keeps the font it replaced.
    virtual void SelectTermFont(TermDC dc, int index) = 0;
    // Selects the kept font back.
    virtual void RestoreFont(TermDC dc) = 0;
    // One run of cells: fills (x, y)-(x + cellWidth * count, y + cellHeight) with bg, draws
    // the characters transparently in fg at the cell pitch; TERM_TEXT_OVERSTRIKE draws them
    // again at x + 1, TERM_TEXT_UNDERLINE a one-pixel line in fg at y + cellHeight - 2.
    // DrawTextRunA takes code-page bytes, DrawTextRunW UTF-16 units (one per cell).
    virtual void DrawTextRunA(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                              int cellWidth, int cellHeight, const char* text, int count) = 0;
    virtual void DrawTextRunW(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                              int cellWidth, int cellHeight, const char16_t* text, int count) = 0;
    virtual void FillSolidRect(TermDC dc, const TermRect& rect, COLORREF color) = 0;

    // --- Metrics ------------------------------------------------------------------------

    // The cell height (metric 4); 0 while the view has no font.
    virtual int GetLineHeight() = 0;
    // Metric 0-5 (TERM_METRIC_...); 0 for any other index.
    virtual int GetFontMetric(int index) = 0;

    // --- The caret (the process-wide system caret) ----------------------------------------

    virtual void CreateCaret(int width, int height) = 0;
    virtual void DestroyCaret() = 0;
    virtual void SetCaretPos(int x, int y) = 0;
    virtual void ShowCaret() = 0;
    virtual void HideCaret() = 0;

    // The view has the focus and its active session is connected.
    virtual bool IsFocusedAndConnected() = 0;

    // --- Status bar and clipboard ---------------------------------------------------------

    // The frame's status text; null shows the frame's idle text.
    virtual void SetStatusText(const char16_t* text) = 0;
    virtual YUnicodeString GetStatusText() = 0;
    // Converts code-page text with the display's code page and puts it on the clipboard
    // (as Unicode text; as plain text when the conversion fails); a failure is shown.
    virtual void CopyTextA(std::string_view text) = 0;

    // --- Timers -------------------------------------------------------------------------

    // Timer 1 every 25 ms (autoscroll of a selection).
    virtual void StartAutoScrollTimer() = 0;
    virtual void StopAutoScrollTimer() = 0;
    // Timer 2 at the caret blink interval, while the window exists.
    virtual void StartBlinkTimer() = 0;
    virtual void StopBlinkTimer() = 0;

    // --- Invalidation and scrolling -------------------------------------------------------

    // Invalidates the rectangle (null: the whole client area); the next UpdateWindow, or
    // the window's own paint message, paints it.
    virtual void InvalidateRect(const TermRect* rect) = 0;
    // Paints the invalid region now.
    virtual void UpdateWindow() = 0;
    // Moves the pixels of rect (null: the client area) by dx, dy, clipped to clip (null:
    // the client area); the uncovered part becomes invalid.
    virtual void ScrollWindow(int dx, int dy, const TermRect* rect, const TermRect* clip) = 0;

    // --- Scroll bars ----------------------------------------------------------------------

    virtual void SetVerticalScrollPos(int position) = 0;
    // Brings the range of a bar up to date from the display's positions.
    virtual void UpdateVerticalScrollBar() = 0;
    virtual void UpdateHorizontalScrollBar() = 0;
    virtual void SetHorizontalScrollPos(int position) = 0;

    // The dc's clip box; true when the clip region is that one rectangle.
    virtual bool GetSimpleClipBox(TermDC dc, TermRect& rect) = 0;

    // --- Mouse --------------------------------------------------------------------------

    // Waits up to 150 ms for the other button (the right one when right is false, else the
    // left one); true when it came, and flags then hold the middle button in place of the
    // left and right ones. False at once while a selection is being made.
    virtual bool CheckButtonChord(platform::UINT& flags, int x, int y, bool right) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    // Pastes the clipboard into the session, each line after the prefix.
    virtual void Paste(IDisplaySession* session, std::u16string_view prefix) = 0;
    // The context menu at a client point.
    virtual void TrackContextMenu(int x, int y) = 0;
    // The one-time question about what the right button should do.
    virtual void ShowRightClickPopupDialog() = 0;
    // The virtual key is held.
    virtual bool IsKeyDown(int virtualKey) = 0;

    // --- The frame ----------------------------------------------------------------------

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
    // Resizes the frame around a client area of width x height.
    virtual void ResizeFrameToTerminal(int width, int height, int flag) = 0;
    // Picks the largest font with which the terminal fits width x height.
    virtual void FitFontToSize(int width, int height) = 0;
    // The largest client size the frame can offer the terminal.
    virtual void GetAvailableTerminalSize(int& width, int& height) = 0;
    // Makes the fonts again from the document's font.
    virtual void RecreateFontsFromDocument() = 0;
    // The frame's icon for the active session's connection state.
    virtual void UpdateFrameIcon() = 0;
    // Shows the user button bar of that name.
    virtual void SelectButtonMap(const YUnicodeString& name) = 0;
    // Gives the sessions a new size; false when the view declines it.
    virtual bool ResizeTerminal(int rows, int columns) = 0;
    virtual void SetFrameTitle(const YUnicodeString& text) = 0;
    // Flashes the frame when its flash option is on.
    virtual void FlashFrame() = 0;
};

// A device context of the view for the lifetime of the guard.
class ScopedClientDC {
public:
    explicit ScopedClientDC(ITermView& view) : view_(view), dc_(view.CreateClientDC()) {}
    ScopedClientDC(const ScopedClientDC&) = delete;
    ScopedClientDC& operator=(const ScopedClientDC&) = delete;
    ~ScopedClientDC() { view_.ReleaseClientDC(dc_); }

    TermDC Get() const { return dc_; }

private:
    ITermView& view_;
    TermDC dc_;
};
