// WindowTermSurface: the terminal display's drawing surface (term_surface.h) over one
// window of the window core: device contexts of the window with the fonts of the four line
// sizes (term_fonts.h), text runs at the cell pitch, filled rectangles and invalidation.
// Any terminal window draws through one: the X11 terminal view of the tools and the
// program's own view.
//
// Received output: while a receive pass runs (BeginReceivedOutput .. EndReceivedOutput),
// what the display draws outside the window's paint is kept as one damaged rectangle. The
// end of the pass paints it at once, and hands the window's frame to the server, when no
// output came for kOutputFrameMilliseconds before it (a lone echo, however soon after the
// last frame); it paints it at once, too, when the frame gap has passed since
// received output was last shown; else the window's timer kOutputFrameTimer, whose ticks
// the window's owner hands to ShowKeptOutput, paints it when the gap has passed. The gap is
// kOutputPaintShare times the last such frame's cost (its paint, and the composition and
// upload of the window's last frame), kept between kOutputFrameMilliseconds and
// kOutputFrameLimitMilliseconds: a flood shows a frame at a time, never more often than the
// display refreshes, while the screen takes every byte. Scrolling invalidates the rows that
// moved; the window's scroll bars, where it has any, are another role's.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window/window_types.h"
#include "terminal/emulation/display/term_surface.h"
#include "terminal/emulation/display/x11/term_fonts.h"

class TermEventHandler;

class WindowTermSurface final : public ITermSurface {
public:
    // The fonts outlive the surface; the window is given once it exists.
    explicit WindowTermSurface(const TermFonts& fonts);

    void SetWindow(platform::HWND window);
    // Fonts made afresh (the session's font changed); they outlive their use here.
    void SetFonts(const TermFonts& fonts) { fonts_ = &fonts; }
    // The blank column left of the cells, in pixels (metric TERM_METRIC_LEFT_MARGIN).
    void SetLeftMargin(int pixels) { leftMargin_ = pixels; }
    // The code page of the code-page text runs.
    void SetCodePage(platform::UINT codePage) { codePage_ = codePage; }
    // The display that the window shows: the kept output is narrowed to what can have
    // changed on its rows (TermPainter::OutputToPaint) before it is painted. Null: none.
    void SetDisplay(TermEventHandler* display) { display_ = display; }
    // The window's paint handler: the display paints the invalid part, with the kept output.
    void Paint(TermEventHandler& handler);

    // The window timer that shows the next frame of received output.
    static constexpr platform::UINT_PTR kOutputFrameTimer = 5;
    // Received output is shown at most once in this time while it keeps coming ...
    static constexpr platform::DWORD kOutputFrameMilliseconds = 16;
    // ... nor before this many times the last frame's cost (paint, composition, upload) has
    // passed, up to the limit: the frames of a stream take a sixth of the thread at most. A
    // wide window's frame (200 x 60 cells: about 6 ms) comes some 30 times a second then,
    // and the stream has the rest of the thread.
    static constexpr platform::DWORD kOutputPaintShare = 5;
    static constexpr platform::DWORD kOutputFrameLimitMilliseconds = 200;
    // Brackets a receive pass; brackets nest.
    void BeginReceivedOutput();
    void EndReceivedOutput();
    // Paints the kept output now (the frame timer's tick).
    void ShowKeptOutput();
    // Received output waits for its frame (kept, or handed to the window and not yet
    // painted): what follows the shown screen waits for that frame's paint too.
    bool WaitsForFrame() const { return !kept_.IsEmpty() || outputInvalid_; }
    // How many paints have shown received output: a frame is presented when it grows.
    unsigned OutputFramesShown() const { return outputFrames_; }

    TermDC CreateClientDC() override;
    void ReleaseClientDC(TermDC dc) override;
    void SelectTermFont(TermDC dc, int index) override;
    void RestoreFont(TermDC dc) override;
    void DrawTextRunA(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                      int cellHeight, const char* text, int count) override;
    void DrawTextRunW(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                      int cellHeight, const char16_t* text, int count) override;
    void FillSolidRect(TermDC dc, const TermRect& rect, COLORREF color) override;
    bool GetSimpleClipBox(TermDC dc, TermRect& rect) override;
    int GetFontMetric(int index) override;
    unsigned DeferringPass() const override { return IsKeepingOutput() ? outputPass_ : 0; }
    // Adds to what the window is to paint (null: all of it): at once, or during a receive
    // pass, to the output kept for the next frame.
    void InvalidateRect(const TermRect* rect) override;
    void UpdateWindow() override;
    void ScrollWindow(int dx, int dy, const TermRect* rect, const TermRect* clip) override;

private:
    // One text run in the font of the line size selected on the dc.
    // Without a context (a receive pass paints later) a run only marks its cells for the
    // paint: true then.
    bool MarkForPaint(TermDC dc, int x, int y, int cellWidth, int cellHeight, int count);
    void DrawRun(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                 int cellHeight, std::u16string_view text);
    // Drawing outside the window's paint is kept, not drawn.
    bool IsKeepingOutput() const { return receivePasses_ > 0 && painting_ == 0; }
    // Makes the kept output part of the window's invalid area.
    void HandKeptOutputToWindow();

    const TermFonts* fonts_;
    platform::HWND window_ = nullptr;
    TermEventHandler* display_ = nullptr;
    int leftMargin_ = 0;
    platform::UINT codePage_ = 1252;
    int receivePasses_ = 0;
    // The number of the outermost receive pass running or last run.
    unsigned outputPass_ = 0;
    int painting_ = 0;
    // Drawn outside the paint during a receive pass; empty when nothing is kept.
    TermRect kept_{};
    // Kept output was handed to the window and is not yet painted.
    bool outputInvalid_ = false;
    bool frameTimer_ = false;
    bool outputShown_ = false;
    unsigned outputFrames_ = 0;
    // When the last receive pass that drew output ended (after its paint, if it painted).
    bool outputSeen_ = false;
    platform::DWORD lastOutputSeen_ = 0;
    // When the last paint that showed received output ended, and how long it took.
    platform::DWORD lastOutputShown_ = 0;
    platform::DWORD lastOutputPaintTime_ = 0;
    // The characters of the bytes 0-255 in the code page byteCharsPage_ (0: none yet).
    std::array<char16_t, 256> byteChars_{};
    platform::UINT byteCharsPage_ = 0;
    // Kept from run to run, so that drawing a run allocates nothing once they have grown.
    std::u16string runText_;
    std::vector<int> advances_;
};
