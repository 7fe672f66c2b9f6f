// Text output at a point and the measurements of the selected font.
#include "platform/drawing/text_output.h"

#include <algorithm>
#include <numeric>

#include "platform/drawing/drawing_context.h"
#include "platform/drawing/paint_helpers.h"

namespace platform {

// Draws a run of text at a point and reports the size, metrics and face name of the selected font.
// TextOutW forwards to ExtTextOutW, which paints backgrounds before the characters. Each function
// first resolves its handle to a context, and an unresolved handle gives FALSE or 0.
BOOL TextOutW(HDC dc, int x, int y, const char16_t* text, int count) {
    return ExtTextOutW(dc, x, y, 0, nullptr, text, count < 0 ? 0 : static_cast<UINT>(count),
                       nullptr);
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const char16_t* text,
                 UINT count, const INT* dx) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || (text == nullptr && count != 0)) {
        return FALSE;
    }
    const std::u16string_view run(text != nullptr ? text : u"", count);
    // Done before the empty-run return, so a call without text can still fill the rectangle.
    if (rect != nullptr && (options & ETO_OPAQUE) != 0 && rect->right > rect->left &&
        rect->bottom > rect->top) {
        context->PaintFill(*rect, context->backgroundColor);
    }
    if (run.empty()) {
        return TRUE;
    }
    // Declared outside the if so that the narrowing lasts through both the cell fill and the text.
    std::optional<ScopedClipNarrowing> clipped;
    if (rect != nullptr && (options & ETO_CLIPPED) != 0) {
        clipped.emplace(*context, *rect);
    }
    const LOGFONTW font = context->Font();
    std::vector<int> advances;
    if (dx != nullptr) {
        advances.assign(dx, dx + count);
    }
    if (context->backgroundMode == OPAQUE) {
        // The run is not empty here, so empty advances mean `dx` was null. Advances of 7, 7 and 9
        // at x = 10 fill from 10 to 33.
        const int width = advances.empty() ? context->TextWidth(font, run)
                                           : std::accumulate(advances.begin(), advances.end(), 0);
        const LONG height = context->Metrics(font).tmHeight;
        context->PaintFill(RECT{x, y, x + width, y + height}, context->backgroundColor);
    }
    context->PaintText(POINT{x, y}, run, font, context->textColor, advances);
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* size) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || size == nullptr || count < 0 || (text == nullptr && count != 0)) {
        return FALSE;
    }
    const LOGFONTW font = context->Font();
    // An empty text has width 0 but still gets the font's full height.
    const std::u16string_view run(text != nullptr ? text : u"", count);
    *size = SIZE{run.empty() ? 0 : context->TextWidth(font, run), context->Metrics(font).tmHeight};
    return TRUE;
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || metrics == nullptr) {
        return FALSE;
    }
    *metrics = context->Metrics(context->Font());
    return TRUE;
}

int GetTextFaceW(HDC dc, int size, char16_t* face) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr) {
        return 0;
    }
    const std::u16string name = context->FaceOf(context->Font());
    // Tested before `size`, which is ignored here: a five-unit name gives 6.
    if (face == nullptr) {
        return static_cast<int>(name.size()) + 1;
    }
    if (size <= 0) {
        return 0;
    }
    // One place is kept for the null: with `size` 5, a nine-unit name is cut to 4 and face[4] ends
    // it.
    const int copied = std::min(static_cast<int>(name.size()), size - 1);
    std::copy_n(name.begin(), copied, face);
    face[copied] = 0;
    return copied;
}

}  // namespace platform
