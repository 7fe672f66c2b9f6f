// ViewSurface: the terminal view's drawing surface as the display sees it (ITermSurface):
// drawing goes to the window's surface (window_term_surface.h), and the scroll bars are the
// view window's own: the vertical one over the scrollback, the horizontal one over the
// columns, each shown as the shown session's options say.
//
// Used only on the window's thread.
#pragma once

#include "platform/window/window_types.h"
#include "terminal/emulation/display/term_surface.h"
#include "terminal/emulation/display/x11/window_term_surface.h"

class SessionDisplays;
class TermViewport;

class ViewSurface final : public ITermSurface {
public:
    // The horizontal bar's range and page while every column is visible: the thumb fills it.
    static constexpr int kFullThumbMaximum = 32010;
    static constexpr int kFullThumbPage = 32000;

    // The drawing surface and the sessions outlive this object.
    ViewSurface(WindowTermSurface& drawing, const SessionDisplays& sessions)
        : drawing_(drawing), sessions_(sessions) {}

    // The view's window (null: none, the bars are left alone) and the display's viewport,
    // whose positions the bars show.
    void SetWindow(platform::HWND window) { window_ = window; }
    void SetViewport(TermViewport& viewport) { viewport_ = &viewport; }
    // The shown session's "Vertical Scrollbar" (SB_VERT) or "Horizontal Scrollbar" over the
    // global one; false while no session with a configuration is shown.
    bool ShowsBar(int bar) const;

    TermDC CreateClientDC() override { return drawing_.CreateClientDC(); }
    void ReleaseClientDC(TermDC dc) override { drawing_.ReleaseClientDC(dc); }
    void SelectTermFont(TermDC dc, int index) override { drawing_.SelectTermFont(dc, index); }
    void RestoreFont(TermDC dc) override { drawing_.RestoreFont(dc); }
    void DrawTextRunA(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                      int cellHeight, const char* text, int count) override {
        drawing_.DrawTextRunA(dc, fg, bg, flags, x, y, cellWidth, cellHeight, text, count);
    }
    void DrawTextRunW(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                      int cellHeight, const char16_t* text, int count) override {
        drawing_.DrawTextRunW(dc, fg, bg, flags, x, y, cellWidth, cellHeight, text, count);
    }
    void FillSolidRect(TermDC dc, const TermRect& rect, COLORREF color) override {
        drawing_.FillSolidRect(dc, rect, color);
    }
    bool GetSimpleClipBox(TermDC dc, TermRect& rect) override {
        return drawing_.GetSimpleClipBox(dc, rect);
    }
    int GetFontMetric(int index) override { return drawing_.GetFontMetric(index); }
    void InvalidateRect(const TermRect* rect) override { drawing_.InvalidateRect(rect); }
    void UpdateWindow() override { drawing_.UpdateWindow(); }
    void ScrollWindow(int dx, int dy, const TermRect* rect, const TermRect* clip) override {
        drawing_.ScrollWindow(dx, dy, rect, clip);
    }

    void SetVerticalScrollPos(int position) override;
    void UpdateVerticalScrollBar() override;
    void UpdateHorizontalScrollBar() override;
    void SetHorizontalScrollPos(int position) override;

private:
    WindowTermSurface& drawing_;
    const SessionDisplays& sessions_;
    TermViewport* viewport_ = nullptr;
    platform::HWND window_ = nullptr;
};
