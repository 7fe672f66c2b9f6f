// Text of the raster back end: font requests mapped to the system's fonts through pango
// and fontconfig (the nearest face when the requested one is missing), their metrics, text
// widths, and text drawn on a cairo context.
//
// A request maps to a pango description: the face, then a generic family from its pitch
// and family bits (monospace, serif or sans-serif) for fontconfig to fall back on; the
// weight and italic; the size in pixels at 96 pixels per inch (lfHeight < 0: the em size;
// > 0: the size whose ascent plus descent is that height; 0: 13 pixels). A width
// (lfWidth > 0) stretches the glyphs horizontally to that average character width, as the
// double-width lines of a terminal need. Hinting is off, so that measurements do not depend
// on the screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/text_output.h"
#include "platform/window/stored_records.h"

typedef struct _cairo cairo_t;

namespace platform {

TEXTMETRICW RasterFontMetrics(const LOGFONTW& font);
int RasterTextWidth(const LOGFONTW& font, std::u16string_view text);
// The family of the face that the request was given.
std::u16string RasterFontFace(const LOGFONTW& font);
// Forgets the fonts loaded so far and looks at fontconfig's fonts afresh, after the
// program added or removed font files.
void ReloadRasterFonts();
// How many texts were laid out so far. A text measured and then drawn in the same font is
// laid out once: the last few texts keep their layouts. A text of printable ASCII is shaped
// without a layout once earlier texts of its kind (with letters or without) showed that each
// of its characters comes out in one run of one font (single_run_shaper.h).
std::size_t RasterTextLayouts();
// How many texts went to cairo so far, and how many kept glyphs (of text drawn a width per
// character). Glyphs without ink (spaces) draw nothing and do not go to cairo, nor does a
// text of nothing else.
struct RasterDrawCounts {
    std::size_t texts = 0;
    std::size_t glyphs = 0;
};
RasterDrawCounts RasterDrawn();
// Where the one character with ink of a text drawn a width per character, its first cell's
// top-left corner at `at`, puts its ink: the box its pixels can change, the character (in
// `text`), and the count of font reloads it was worked out after.
struct RasterGlyphPlace {
    RECT ink;
    std::u16string_view character;
    std::size_t fontsGeneration = 0;
};
// The ink of a text. `any`: whether drawing it would change a pixel, false for characters
// whose kept glyphs have no ink (spaces), drawn a width per character, so that a caller need
// not set up a canvas. `lone`: the place of its one glyph with ink, when every other
// character is blank and that one is a kept glyph, unstretched, whose ink stays within its
// cell's width; drawing the text then draws that glyph alone.
struct RasterTextInk {
    bool any = false;
    std::optional<RasterGlyphPlace> lone;
};
RasterTextInk RasterInkOf(const LOGFONTW& font, std::u16string_view text,
                          const std::vector<int>& advances, POINT at);
// Draws the text with its first cell's top-left corner at (x, y).
void RasterDrawText(cairo_t* cairo, int x, int y, std::u16string_view text, const LOGFONTW& font,
                    COLORREF color, const std::vector<int>& advances);

}  // namespace platform
