// ViewScrollBars: the terminal view's scroll bars as the display sees them
// (ITermScrollBars): the view window's vertical bar over the scrollback and horizontal bar
// over the columns, each shown as the shown session's options say.
//
// Used only on the window's thread.
#pragma once

#include "platform/window/window_types.h"
#include "terminal/emulation/display/term_scroll_bars.h"
#include "terminal/emulation/display/term_surface.h"

class SessionDisplays;
class TermViewport;

class ViewScrollBars final : public ITermScrollBars {
public:
    // The horizontal bar's range and page while every column is visible: the thumb fills it.
    static constexpr int kFullThumbMaximum = 32010;
    static constexpr int kFullThumbPage = 32000;

    // The drawing surface (whose cell width and left margin the bars use) and the sessions
    // outlive this object.
    ViewScrollBars(ITermSurface& surface, const SessionDisplays& sessions)
        : surface_(surface), sessions_(sessions) {}

    // The view's window (null: none, the bars are left alone) and the display's viewport,
    // whose positions the bars show.
    void SetWindow(platform::HWND window) { window_ = window; }
    void SetViewport(TermViewport& viewport) { viewport_ = &viewport; }
    // The shown session's "Vertical Scrollbar" (SB_VERT) or "Horizontal Scrollbar" over the
    // global one; false while no session with a configuration is shown.
    bool ShowsBar(int bar) const;

    void SetVerticalScrollPos(int position) override;
    void UpdateVerticalScrollBar() override;
    void UpdateHorizontalScrollBar() override;
    void SetHorizontalScrollPos(int position) override;

private:
    ITermSurface& surface_;
    const SessionDisplays& sessions_;
    TermViewport* viewport_ = nullptr;
    platform::HWND window_ = nullptr;
};
