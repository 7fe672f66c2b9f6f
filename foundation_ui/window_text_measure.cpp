// Measuring text in a window's font (see window_text_measure.h).
#include "foundation_ui/window_text_measure.h"

#include "platform/controls/common_controls.h"
#include "platform/drawing/text_output.h"
#include "platform/window/window.h"

// Measures text in the window's font through one of two contexts, picked once here. The window's
// own context is tried first; if Select finds that it cannot measure, it is released and a memory
// context takes its place. The measuring methods then go through Context().
WindowTextMeasure::WindowTextMeasure(platform::HWND window) : window_(window) {
    font_ = reinterpret_cast<platform::HGDIOBJ>(
        platform::SendMessageW(window, platform::WM_GETFONT, 0, 0));
    dc_ = platform::GetDC(window);
    if (dc_ != nullptr && !Select(dc_)) {
        platform::ReleaseDC(window_, dc_);
        dc_ = nullptr;
    }
    if (dc_ == nullptr) {
        memoryDc_ = platform::CreateCompatibleDC(nullptr);
        Select(memoryDc_);
    }
}

// Puts the earlier object back before giving up the context: ReleaseDC for the window's, DeleteDC
// for the created one. The font is not deleted, as it was only asked for.
WindowTextMeasure::~WindowTextMeasure() {
    if (dc_ != nullptr) {
        platform::SelectObject(dc_, previous_);
        platform::ReleaseDC(window_, dc_);
    }
    if (memoryDc_ != nullptr) {
        platform::SelectObject(memoryDc_, previous_);
        platform::DeleteDC(memoryDc_);
    }
}

long WindowTextMeasure::Width(const std::u16string& text) const {
    platform::SIZE size{};
    platform::GetTextExtentPoint32W(Context(), text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

long WindowTextMeasure::LineHeight() const {
    platform::TEXTMETRICW metrics{};
    platform::GetTextMetricsW(Context(), &metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

long WindowTextMeasure::WrappedHeight(const std::u16string& text, long width) const {
    platform::RECT rect{0, 0, static_cast<platform::LONG>(width), 0};
    // DT_CALCRECT draws nothing and only moves the rectangle's edges to fit the text.
    platform::DrawTextW(Context(), text.c_str(), static_cast<int>(text.size()), &rect,
                        platform::DT_CALCRECT | platform::DT_WORDBREAK);
    return rect.bottom - rect.top;
}

bool WindowTextMeasure::Select(platform::HDC dc) {
    if (font_ != nullptr) {
        previous_ = platform::SelectObject(dc, font_);
    }
    platform::SIZE size{};
    // Measuring one letter is the test: a call that succeeds with zero width also counts as
    // failure.
    return platform::GetTextExtentPoint32W(dc, u"x", 1, &size) != platform::FALSE && size.cx > 0;
}
