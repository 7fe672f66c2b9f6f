// The drawing surface of a terminal window: device contexts of the window, the fonts of the
// line sizes, text runs, rectangles and invalidation.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/regions.h"
#include "platform/drawing/text_output.h"
#include "platform/framework/device_context.h"
#include "platform/text.h"
#include "platform/window/message_clock.h"
#include "platform/window/window.h"
#include "platform/window/window_paint.h"
#include "platform/window/window_timers.h"
#include "platform/x11/x11_backend.h"
#include "terminal/emulation/display/term_event_handler.h"
#include "terminal/emulation/display/x11/window_term_surface.h"

// A device context of the view: the window's context, the line size whose font is
// selected, and the font that selection replaced. A context made while output is kept has
// no window context: what is drawn on it is kept instead, to be painted from the screen
// once.
struct TermDeviceContext {
    platform::HDC dc = nullptr;
    int lineSize = 0;
    platform::HGDIOBJ keptFont = nullptr;
};

namespace {

platform::RECT ToRect(const TermRect& rect) {
    return platform::RECT{rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

WindowTermSurface::WindowTermSurface(const TermFonts& fonts) : fonts_(&fonts) {}

void WindowTermSurface::SetWindow(platform::HWND window) {
    if (frameTimer_ && window_ != nullptr) {
        platform::KillTimer(window_, kOutputFrameTimer);
    }
    frameTimer_ = false;
    kept_ = TermRect{};
    outputInvalid_ = false;
    window_ = window;
}

void WindowTermSurface::Paint(TermEventHandler& handler) {
    HandKeptOutputToWindow();
    const bool showsOutput = outputInvalid_;
    outputInvalid_ = false;
    const platform::DWORD start = platform::GetTickCount();
    platform::PAINTSTRUCT paint{};
    TermDeviceContext context;
    ++painting_;
    context.dc = platform::BeginPaint(window_, &paint);
    if (context.dc != nullptr) {
        handler.Paint(&context);
        RestoreFont(&context);
    }
    platform::EndPaint(window_, &paint);
    --painting_;
    if (showsOutput) {
        ++outputFrames_;
        outputShown_ = true;
        lastOutputShown_ = platform::GetTickCount();
        // A frame costs its paint and its composition and upload (the last one's, as the
        // window shows this one after the paint).
        const platform::DWORD shownMilliseconds =
            (platform::X11FrameMicroseconds(window_) + 999) / 1000;
        lastOutputPaintTime_ = lastOutputShown_ - start + shownMilliseconds;
    }
}

void WindowTermSurface::BeginReceivedOutput() {
    if (receivePasses_++ == 0) {
        outputPass_ = outputPass_ == UINT_MAX ? 1 : outputPass_ + 1;
    }
}

void WindowTermSurface::EndReceivedOutput() {
    if (receivePasses_ == 0 || --receivePasses_ > 0 || kept_.IsEmpty()) {
        return;
    }
    // A frame no sooner than the frame interval after the last one ended, nor before the
    // stream had a few times that frame's painting to itself: a window that is slow to
    // paint shows fewer frames instead of taking fewer bytes. One slow paint (the first
    // one's fonts) holds output back no longer than the limit.
    const platform::DWORD gap = std::clamp(kOutputPaintShare * lastOutputPaintTime_,
                                           kOutputFrameMilliseconds, kOutputFrameLimitMilliseconds);
    // Output after a quiet frame interval (the echo of a typed key, a prompt) is no part of
    // a stream: it shows at once, however recently a frame was shown.
    const platform::DWORD now = platform::GetTickCount();
    const bool alone = !outputSeen_ || now - lastOutputSeen_ >= kOutputFrameMilliseconds;
    const platform::DWORD since = now - lastOutputShown_;
    if (alone) {
        // On the server at once too: the thread may have other work before it next waits.
        ShowKeptOutput();
        platform::X11PresentNow(window_);
    } else if (!outputShown_ || since >= gap) {
        ShowKeptOutput();
    } else if (!frameTimer_ && window_ != nullptr) {
        frameTimer_ = true;
        platform::SetTimer(window_, kOutputFrameTimer, gap - since, nullptr);
    }
    // Taken after the paint: a stream that keeps the thread busy painting is no quieter
    // for it.
    outputSeen_ = true;
    lastOutputSeen_ = platform::GetTickCount();
}

void WindowTermSurface::ShowKeptOutput() {
    if (frameTimer_) {
        frameTimer_ = false;
        platform::KillTimer(window_, kOutputFrameTimer);
    }
    if (kept_.IsEmpty() || window_ == nullptr) {
        return;
    }
    HandKeptOutputToWindow();
    platform::UpdateWindow(window_);
}

void WindowTermSurface::HandKeptOutputToWindow() {
    if (kept_.IsEmpty()) {
        return;
    }
    // The window's paint takes the kept damage with the rest of its invalid part.
    // A selection shown over the rows is drawn over blank cells too: then all of it.
    const bool narrowed = display_ != nullptr && !display_->Selection().IsSelectionShown() &&
                          !display_->Selection().IsSelecting();
    const TermRect kept = narrowed ? display_->Painter().OutputToPaint(kept_) : kept_;
    kept_ = TermRect{};
    if (kept.IsEmpty()) {
        return;
    }
    const platform::RECT area = ToRect(kept);
    outputInvalid_ = true;
    platform::InvalidateRect(window_, &area, platform::FALSE);
}

TermDC WindowTermSurface::CreateClientDC() {
    auto* context = new TermDeviceContext;
    if (!IsKeepingOutput()) {
        context->dc = platform::GetDC(window_);
    }
    return context;
}

void WindowTermSurface::ReleaseClientDC(TermDC dc) {
    if (dc == nullptr) {
        return;
    }
    RestoreFont(dc);
    if (dc->dc != nullptr) {
        platform::ReleaseDC(window_, dc->dc);
    }
    delete dc;
}

void WindowTermSurface::SelectTermFont(TermDC dc, int index) {
    dc->lineSize = index;
    if (dc->dc == nullptr) {
        return;
    }
    platform::HGDIOBJ replaced = platform::SelectObject(dc->dc, fonts_->Font(index));
    if (dc->keptFont == nullptr) {
        dc->keptFont = replaced;
    }
}

void WindowTermSurface::RestoreFont(TermDC dc) {
    if (dc->keptFont != nullptr) {
        platform::SelectObject(dc->dc, dc->keptFont);
        dc->keptFont = nullptr;
    }
    dc->lineSize = 0;
}

void WindowTermSurface::DrawTextRunA(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                                     int cellWidth, int cellHeight, const char* text, int count) {
    if (MarkForPaint(dc, x, y, cellWidth, cellHeight, count)) {
        return;
    }
    // One cell per byte: each byte is converted on its own, through the code page's table.
    if (byteCharsPage_ != codePage_) {
        for (int byte = 0; byte < 256; ++byte) {
            const char single = static_cast<char>(byte);
            char16_t unit = u'?';
            if (platform::MultiByteToWideChar(codePage_, 0, &single, 1, &unit, 1) != 1) {
                unit = u'?';
            }
            byteChars_[static_cast<std::size_t>(byte)] = unit;
        }
        byteCharsPage_ = codePage_;
    }
    runText_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        runText_[static_cast<std::size_t>(i)] = byteChars_[static_cast<unsigned char>(text[i])];
    }
    DrawRun(dc, fg, bg, flags, x, y, cellWidth, cellHeight, runText_);
}

void WindowTermSurface::DrawTextRunW(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                                     int cellWidth, int cellHeight, const char16_t* text,
                                     int count) {
    if (MarkForPaint(dc, x, y, cellWidth, cellHeight, count)) {
        return;
    }
    DrawRun(dc, fg, bg, flags, x, y, cellWidth, cellHeight,
            std::u16string_view(text, static_cast<std::size_t>(count)));
}

bool WindowTermSurface::MarkForPaint(TermDC dc, int x, int y, int cellWidth, int cellHeight,
                                     int count) {
    if (dc->dc != nullptr) {
        return false;
    }
    const TermRect area{x, y, x + cellWidth * count, y + cellHeight};
    InvalidateRect(&area);
    return true;
}

void WindowTermSurface::DrawRun(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y,
                                int cellWidth, int cellHeight, std::u16string_view text) {
    const int count = static_cast<int>(text.size());
    const platform::RECT cells{x, y, x + cellWidth * count, y + cellHeight};
    FillSolidRect(dc, TermRect{cells.left, cells.top, cells.right, cells.bottom}, bg);
    // A double-height row shows the top half of glyphs twice its height, or (line size 3)
    // their bottom half, clipped to the row.
    const int textY = dc->lineSize == 3 ? y - cellHeight : y;
    advances_.assign(text.size(), cellWidth);
    platform::SetTextColor(dc->dc, fg);
    platform::SetBkMode(dc->dc, platform::TRANSPARENT);
    const int strikes = (flags & TERM_TEXT_OVERSTRIKE) != 0 ? 2 : 1;
    for (int strike = 0; strike < strikes; ++strike) {
        platform::ExtTextOutW(dc->dc, x + strike, textY, platform::ETO_CLIPPED, &cells, text.data(),
                              static_cast<platform::UINT>(count), advances_.data());
    }
    if ((flags & TERM_TEXT_UNDERLINE) != 0) {
        FillSolidRect(dc, TermRect{cells.left, y + cellHeight - 2, cells.right, y + cellHeight - 1},
                      fg);
    }
}

void WindowTermSurface::FillSolidRect(TermDC dc, const TermRect& rect, COLORREF color) {
    if (dc->dc == nullptr) {
        InvalidateRect(&rect);
        return;
    }
    const platform::RECT area = ToRect(rect);
    platform::SetBkColor(dc->dc, color);
    platform::ExtTextOutW(dc->dc, 0, 0, platform::ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

bool WindowTermSurface::GetSimpleClipBox(TermDC dc, TermRect& rect) {
    platform::RECT box{};
    if (dc->dc == nullptr) {
        platform::GetClientRect(window_, &box);
        rect = TermRect{box.left, box.top, box.right, box.bottom};
        return true;
    }
    const int kind = platform::GetClipBox(dc->dc, &box);
    rect = TermRect{box.left, box.top, box.right, box.bottom};
    return kind == platform::SIMPLEREGION;
}

int WindowTermSurface::GetFontMetric(int index) {
    return index == TERM_METRIC_LEFT_MARGIN ? leftMargin_ : fonts_->Metric(index);
}

void WindowTermSurface::InvalidateRect(const TermRect* rect) {
    if (window_ == nullptr) {
        return;
    }
    if (IsKeepingOutput()) {
        kept_ = UnitedRect(kept_, rect != nullptr ? *rect : kWholeWindow);
        return;
    }
    if (rect == nullptr) {
        platform::InvalidateRect(window_, nullptr, platform::FALSE);
        return;
    }
    const platform::RECT area = ToRect(*rect);
    platform::InvalidateRect(window_, &area, platform::FALSE);
}

void WindowTermSurface::UpdateWindow() {
    if (window_ != nullptr && !IsKeepingOutput()) {
        platform::UpdateWindow(window_);
    }
}

// The display scrolls by whole rows; the moved rows are painted again from the screen at
// the next paint, which on a busy stream is once per block rather than once per line.
void WindowTermSurface::ScrollWindow(int, int, const TermRect* rect, const TermRect* clip) {
    const TermRect area = ScrolledArea(rect, clip);
    InvalidateRect(&area);
}
