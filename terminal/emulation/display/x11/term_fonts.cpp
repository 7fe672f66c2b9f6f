// The fonts of the four line sizes and their cell metrics.
#include "terminal/emulation/display/x11/term_fonts.h"

#include <algorithm>

#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/text_output.h"

namespace {

// Turns one font request into the four fonts of the line sizes and the cell size measured from
// font 0. Both constructors go through Make, which creates and measures font 0, puts the default
// face in its place when that gives nothing usable, and then either derives stretched fonts for
// the other sizes or shares font 0 among them. doubleSizes_ records that choice, and both Metric
// and the destructor depend on it.
platform::LOGFONTW MonospaceRequest(const std::u16string& face, int height, int width) {
    platform::LOGFONTW request{};
    request.lfHeight = height;
    request.lfWidth = width;
    request.lfWeight = platform::FW_NORMAL;
    request.lfCharSet = platform::DEFAULT_CHARSET;
    request.lfPitchAndFamily = platform::FIXED_PITCH | platform::FF_MODERN;
    // One element of lfFaceName stays free for the terminating zero left by the value
    // initialisation, so a longer face name is cut short instead of overrunning the array.
    const std::size_t length = std::min(face.size(), std::size(request.lfFaceName) - 1);
    std::copy_n(face.begin(), length, request.lfFaceName);
    return request;
}

// The metrics of a font, measured on a memory context.
platform::TEXTMETRICW MeasureFont(platform::HFONT font) {
    platform::TEXTMETRICW metrics{};
    platform::HDC dc = platform::CreateCompatibleDC(nullptr);
    platform::HGDIOBJ old = platform::SelectObject(dc, font);
    platform::GetTextMetricsW(dc, &metrics);
    // The previous font goes back in before the context is deleted, so the measured font is no
    // longer selected and can be deleted later.
    platform::SelectObject(dc, old);
    platform::DeleteDC(dc);
    return metrics;
}

}  // namespace

TermFonts::TermFonts(const std::u16string& face, int pixelHeight) {
    Make(MonospaceRequest(face, pixelHeight, 0), true);
}

TermFonts::TermFonts(const platform::LOGFONTW& request, bool lineSizeFaces) {
    Make(request, lineSizeFaces);
}

void TermFonts::Make(const platform::LOGFONTW& request, bool lineSizeFaces) {
    request_ = request;
    fonts_[0] = platform::CreateFontIndirectW(&request);
    platform::TEXTMETRICW metrics{};
    if (fonts_[0] != nullptr) {
        metrics = MeasureFont(fonts_[0]);
    }
    if (fonts_[0] == nullptr || metrics.tmHeight <= 0 || metrics.tmAveCharWidth <= 0) {
        // A font that cannot be made or measured would draw nothing: the default face
        // takes its place.
        platform::DeleteObject(fonts_[0]);
        fellBack_ = true;
        const int height = request.lfHeight != 0 ? request.lfHeight : kDefaultPixelHeight;
        request_ = MonospaceRequest(kDefaultFace, height, 0);
        fonts_[0] = platform::CreateFontIndirectW(&request_);
        metrics = MeasureFont(fonts_[0]);
    }
    cellWidth_ = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
    cellHeight_ = std::max(1, static_cast<int>(metrics.tmHeight));
    if (!lineSizeFaces) {
        // With one handle in all four slots, the cleared flag keeps the destructor from deleting
        // it more than once.
        fonts_[1] = fonts_[2] = fonts_[3] = fonts_[0];
        doubleSizes_ = false;
        return;
    }
    platform::LOGFONTW wide = request_;
    // Based on the measured width, because the request's own width may be 0, which leaves the
    // choice to the font. With a measured width of 8 and a height of -13, the wide font asks for
    // 16 by -13 and the tall ones for 16 by -26.
    wide.lfWidth = 2 * cellWidth_;
    fonts_[1] = platform::CreateFontIndirectW(&wide);
    platform::LOGFONTW tall = wide;
    tall.lfHeight = 2 * request_.lfHeight;
    fonts_[2] = platform::CreateFontIndirectW(&tall);
    fonts_[3] = platform::CreateFontIndirectW(&tall);
}

TermFonts::~TermFonts() {
    platform::DeleteObject(fonts_[0]);
    if (doubleSizes_) {
        for (std::size_t i = 1; i < fonts_.size(); ++i) {
            platform::DeleteObject(fonts_[i]);
        }
    }
}

platform::HFONT TermFonts::Font(int lineSize) const {
    return lineSize >= 0 && lineSize < 4 ? fonts_[static_cast<std::size_t>(lineSize)] : fonts_[0];
}

int TermFonts::Metric(int index) const {
    switch (index) {
        case TERM_METRIC_WIDTH_NORMAL:
            return cellWidth_;
        case TERM_METRIC_WIDTH_DOUBLE:
        case TERM_METRIC_WIDTH_DOUBLE_TOP:
        case TERM_METRIC_WIDTH_DOUBLE_BOTTOM:
            return doubleSizes_ ? 2 * cellWidth_ : cellWidth_;
        case TERM_METRIC_LINE_HEIGHT:
            return cellHeight_;
        default:
            return 0;
    }
}
