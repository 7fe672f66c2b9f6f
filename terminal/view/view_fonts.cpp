// The terminal view's font requests.
#include "terminal/view/view_fonts.h"

#include <algorithm>
#include <iterator>

#include "terminal/emulation/display/x11/term_fonts.h"

namespace {

// Stops at the first NUL, or at the end of the array when none is there, so a name that fills
// every unit is still read within bounds.
std::u16string_view FaceOf(const platform::LOGFONTW& font) {
    const char16_t* face = font.lfFaceName;
    const auto* end = std::find(face, face + std::size(font.lfFaceName), u'\0');
    return std::u16string_view(face, static_cast<std::size_t>(end - face));
}

// Clearing the whole array first leaves no tail of a longer old name, and copying at most one unit
// less than its size keeps the last NUL.
void SetFace(platform::LOGFONTW& font, std::u16string_view face) {
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), u'\0');
    const std::size_t length = std::min(face.size(), std::size(font.lfFaceName) - 1);
    std::copy_n(face.begin(), length, font.lfFaceName);
}

}  // namespace

platform::UINT CodePageOfCharset(platform::BYTE charset) {
    struct CharsetCodePage {
        platform::BYTE charset;
        platform::UINT codePage;
    };
    // The character sets of the platform's fonts and their code pages.
    static constexpr CharsetCodePage kTable[] = {
        {77, 10000}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
        {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
        {204, 1251}, {222, 874},  {238, 1250}, {255, 437},
    };
    for (const CharsetCodePage& entry : kTable) {
        if (entry.charset == charset) {
            return entry.codePage;
        }
    }
    return 0;
}

ViewFontPlan PlanViewFonts(const platform::LOGFONTW& font, bool smoothing, bool oemTransformer,
                           bool useUnicodeLineDrawing, platform::UINT ansiCodePage) {
    ViewFontPlan plan;
    plan.request = font;
    if (!smoothing) {
        plan.request.lfQuality = kNonAntialiasedQuality;
    }
    // This must come before the code page lookup, which then sees character set 255 and gives 437
    // whatever set the session's font named.
    if (oemTransformer) {
        plan.request.lfCharSet = platform::OEM_CHARSET;
    }
    const platform::UINT codePage = CodePageOfCharset(plan.request.lfCharSet);
    plan.codePage = platform::CellCodePageOf(codePage != 0 ? codePage : ansiCodePage);
    // The view points into `font`, not into the request, so SetFace can overwrite the request's
    // name below while `face` stays valid.
    const std::u16string_view face = FaceOf(font);
    // A prefix is enough here, while the test for line size faces wants the exact name: "vt100x"
    // turns Unicode line drawing off but keeps its own face for all sizes.
    plan.unicodeLineDrawing =
        useUnicodeLineDrawing && face.substr(0, kLineSizeFace.size()) != kLineSizeFace;
    plan.lineSizeFaces = face == kLineSizeFace;
    if (plan.lineSizeFaces) {
        SetFace(plan.request, TermFonts::kDefaultFace);
    }
    return plan;
}
