// Measuring the dialogs' texts and placing their items.
#include "platform/dialogs/dialog_placement.h"

#include <algorithm>

#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/text_output.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"

namespace platform::dialogs {
namespace {

// Sizes texts for the dialogs and moves their child windows. MeasureText asks DrawTextW first and
// turns to EstimateText, which counts characters with these two constants, when no height comes
// back.
constexpr int kFallbackCharWidth = 6;
constexpr int kFallbackLineHeight = 13;

// The text's size by the fallback measure: each line its characters wide, broken at the
// wrap width.
SIZE EstimateText(const std::u16string& text, int wrapWidth) {
    // 0 stands for no wrapping; a width below one character still allows one per line, which keeps
    // the division below valid.
    const int perLine = wrapWidth > 0 ? std::max(1, wrapWidth / kFallbackCharWidth) : 0;
    int lines = 0;
    int widest = 0;
    std::size_t start = 0;
    // The end position counts too, so an empty text has one line and "a\n" has two.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        const int length = static_cast<int>(end - start);
        // Rounds up: 25 characters at 10 per line take (25 + 9) / 10 = 3 rows. An empty line still
        // takes one.
        const int rows = perLine > 0 ? std::max(1, (length + perLine - 1) / perLine) : 1;
        lines += rows;
        widest = std::max(widest, (perLine > 0 ? std::min(length, perLine) : length));
        start = end + 1;
    }
    return SIZE{widest * kFallbackCharWidth, lines * kFallbackLineHeight};
}

}  // namespace

SIZE MeasureText(HWND window, const std::u16string& text, int wrapWidth) {
    HDC dc = GetDC(window);
    RECT rect{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
    int height = 0;
    if (dc != nullptr) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        const UINT format = DT_CALCRECT | DT_NOPREFIX | (wrapWidth > 0 ? DT_WORDBREAK : 0);
        height = DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
        // The old font goes back before the device context is released.
        SelectObject(dc, old);
        ReleaseDC(window, dc);
    }
    if (height <= 0) {
        return EstimateText(text, wrapWidth);
    }
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void PlaceChild(HWND child, const RECT& place) {
    SetWindowPos(child, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace platform::dialogs
