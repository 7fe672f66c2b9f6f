// The terminal view's received output: while a receive pass of the shown session runs, what
// the display draws outside the window's paint is kept as damage, and it is painted at most
// once per frame interval, so that a flood of output costs a paint per frame rather than one
// per line or text run.
#include <algorithm>

#include "platform/window/message_clock.h"
#include "platform/window/window.h"
#include "platform/window/window_timers.h"
#include "terminal/view/term_view.h"

void TermView::BeginReceivedOutput() {
    if (outputDeferrals_++ == 0) {
        surface_.SetDeferredPainting(true);
    }
}

void TermView::EndReceivedOutput() {
    if (outputDeferrals_ == 0 || --outputDeferrals_ > 0) {
        return;
    }
    surface_.SetDeferredPainting(false);
    if (keptOutput_.IsEmpty()) {
        return;
    }
    // A frame no sooner than the frame interval after the last one ended, nor before the
    // stream had a few times that frame's painting to itself: a window that is slow to
    // paint shows fewer frames instead of taking fewer bytes. One slow paint (the first
    // one's fonts) holds output back no longer than the limit.
    const platform::DWORD gap = std::clamp(kOutputPaintShare * lastOutputPaintTime_,
                                           kOutputFrameMilliseconds, kOutputFrameLimitMilliseconds);
    const platform::DWORD since = platform::GetTickCount() - lastOutputShown_;
    if (!outputShown_ || since >= gap) {
        ShowKeptOutput();
    } else if (!outputFrameTimer_ && hwnd_ != nullptr) {
        outputFrameTimer_ = true;
        platform::SetTimer(hwnd_, kOutputFrameTimer, gap - since, nullptr);
    }
}

void TermView::KeepOutputDamage(const TermRect& rect) {
    if (rect.IsEmpty()) {
        return;
    }
    if (keptOutput_.IsEmpty()) {
        keptOutput_ = rect;
        return;
    }
    keptOutput_.left = std::min(keptOutput_.left, rect.left);
    keptOutput_.top = std::min(keptOutput_.top, rect.top);
    keptOutput_.right = std::max(keptOutput_.right, rect.right);
    keptOutput_.bottom = std::max(keptOutput_.bottom, rect.bottom);
}

void TermView::ShowKeptOutput() {
    if (outputFrameTimer_) {
        outputFrameTimer_ = false;
        platform::KillTimer(hwnd_, kOutputFrameTimer);
    }
    if (keptOutput_.IsEmpty()) {
        return;
    }
    // The window's paint takes the kept damage (OnPaint) with the rest of its invalid part.
    surface_.InvalidateRect(&keptOutput_);
    surface_.UpdateWindow();
}

void TermView::PaintWithKeptOutput() {
    const bool showsOutput = !keptOutput_.IsEmpty();
    if (showsOutput) {
        surface_.InvalidateRect(&keptOutput_);
        keptOutput_ = TermRect{};
    }
    const platform::DWORD start = platform::GetTickCount();
    ++paintDepth_;
    surface_.Paint(*handler_);
    --paintDepth_;
    if (showsOutput) {
        outputShown_ = true;
        lastOutputShown_ = platform::GetTickCount();
        lastOutputPaintTime_ = lastOutputShown_ - start;
    }
}

// --- ITermSurface: drawing outside the paint is kept while output is deferred ----------------

bool TermView::KeepsDrawing(const TermRect* rect) {
    if (!IsKeepingOutput()) {
        return false;
    }
    if (rect != nullptr) {
        KeepOutputDamage(*rect);
    } else {
        platform::RECT client{};
        platform::GetClientRect(hwnd_, &client);
        KeepOutputDamage(TermRect{client.left, client.top, client.right, client.bottom});
    }
    return true;
}

void TermView::DrawTextRunA(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                            int cellWidth, int cellHeight, const char* text, int count) {
    // Bold text is struck again one pixel to the right.
    const TermRect run{x, y, x + cellWidth * count + 1, y + cellHeight};
    if (!KeepsDrawing(&run)) {
        surface_.DrawTextRunA(dc, fg, bg, flags, x, y, cellWidth, cellHeight, text, count);
    }
}

void TermView::DrawTextRunW(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                            int cellWidth, int cellHeight, const char16_t* text, int count) {
    const TermRect run{x, y, x + cellWidth * count + 1, y + cellHeight};
    if (!KeepsDrawing(&run)) {
        surface_.DrawTextRunW(dc, fg, bg, flags, x, y, cellWidth, cellHeight, text, count);
    }
}

void TermView::FillSolidRect(TermDC dc, const TermRect& rect, COLORREF color) {
    if (!KeepsDrawing(&rect)) {
        surface_.FillSolidRect(dc, rect, color);
    }
}

void TermView::InvalidateRect(const TermRect* rect) {
    if (!KeepsDrawing(rect)) {
        surface_.InvalidateRect(rect);
    }
}

void TermView::UpdateWindow() {
    if (!IsKeepingOutput()) {
        surface_.UpdateWindow();
    }
}

void TermView::ScrollWindow(int dx, int dy, const TermRect* rect, const TermRect* clip) {
    if (!IsKeepingOutput()) {
        surface_.ScrollWindow(dx, dy, rect, clip);
        return;
    }
    // The rows that moved are painted again from the screen with the next frame.
    TermRect area = rect != nullptr ? *rect : TermRect{0, 0, kWholeArea, kWholeArea};
    if (clip != nullptr) {
        area.left = std::max(area.left, clip->left);
        area.top = std::max(area.top, clip->top);
        area.right = std::min(area.right, clip->right);
        area.bottom = std::min(area.bottom, clip->bottom);
    }
    KeepsDrawing(&area);
}
