// Text measured as a window draws it: in the font the window reports (WM_GETFONT), in a
// client device context of the window, or in a memory context of the raster back end when
// the window's context cannot measure (a window no display shows).
#pragma once

#include <string>

#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/window/window_types.h"

class WindowTextMeasure {
public:
    explicit WindowTextMeasure(platform::HWND window);
    ~WindowTextMeasure();
    WindowTextMeasure(const WindowTextMeasure&) = delete;
    WindowTextMeasure& operator=(const WindowTextMeasure&) = delete;

    // The width of one line of text.
    long Width(const std::u16string& text) const;
    // The height of one line: the font's height and its external leading.
    long LineHeight() const;
    // The rectangle the text needs when its lines break at words within `width`: the
    // height of its lines (DrawTextW with DT_CALCRECT | DT_WORDBREAK).
    long WrappedHeight(const std::u16string& text, long width) const;

private:
    platform::HDC Context() const { return dc_ != nullptr ? dc_ : memoryDc_; }
    // Selects the font; false when this context cannot measure text.
    bool Select(platform::HDC dc);

    platform::HWND window_;
    platform::HGDIOBJ font_ = nullptr;
    platform::HGDIOBJ previous_ = nullptr;
    platform::HDC dc_ = nullptr;
    platform::HDC memoryDc_ = nullptr;
};
