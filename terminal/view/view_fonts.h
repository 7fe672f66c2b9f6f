// How the terminal view turns the session's font into the fonts it draws with: the request
// as the view makes it (smoothing, the OEM character set), whether the line sizes get
// faces of their own, the code page of the character set, and whether line drawing may use
// Unicode characters.
//
// The "vt100" faces of the design are not shipped: the request for the exact face "vt100"
// is made with the default monospace face, whose double-width and double-height fonts are
// made from it (TermFonts); every other face serves all four line sizes.
#pragma once

#include <string_view>

#include "platform/drawing/gdi_objects.h"

// The face whose line sizes have faces of their own.
inline constexpr std::u16string_view kLineSizeFace = u"vt100";
// The quality of a request while font smoothing is off.
inline constexpr platform::BYTE kNonAntialiasedQuality = 3;

struct ViewFontPlan {
    platform::LOGFONTW request{};
    bool lineSizeFaces = false;
    platform::UINT codePage = 0;
    bool unicodeLineDrawing = false;
};

// `smoothing`: the global "Enable Font Smoothing"; `oemTransformer`: the session's "Output
// Transformer Name" is "OEM"; `useUnicodeLineDrawing`: the session's "Use Unicode Line
// Drawing"; `ansiCodePage`: the code page of a character set the table does not know.
ViewFontPlan PlanViewFonts(const platform::LOGFONTW& font, bool smoothing, bool oemTransformer,
                           bool useUnicodeLineDrawing, platform::UINT ansiCodePage);

// The code page of a font's character set; 0 for one without (ANSI, DEFAULT, SYMBOL).
platform::UINT CodePageOfCharset(platform::BYTE charset);
