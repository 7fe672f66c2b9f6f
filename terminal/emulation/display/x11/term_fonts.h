// TermFonts: the four fonts of a terminal window's line sizes, made from one monospace face
// through fontconfig: normal, double width (the normal glyphs stretched to twice the cell
// width), and double height (twice as high and wide; each half-row shows one half of the
// glyphs), with the cell metrics the display reads.
#pragma once

#include <array>
#include <string>

#include "platform/drawing/gdi_objects.h"
#include "terminal/emulation/display/term_surface.h"

class TermFonts {
public:
    // The face the design's "vt100" faces become: fontconfig's monospace family.
    static constexpr char16_t kDefaultFace[] = u"monospace";

    // Fonts of that face with cells `pixelHeight` high (the font's ascent plus descent).
    TermFonts(const std::u16string& face, int pixelHeight);
    TermFonts(const TermFonts&) = delete;
    TermFonts& operator=(const TermFonts&) = delete;
    ~TermFonts();

    // The font of a line size (0-3; any other size gives the normal font).
    platform::HFONT Font(int lineSize) const;
    // The TERM_METRIC_... values (the left margin is the view's, 0 here).
    int Metric(int index) const;
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }

private:
    std::array<platform::HFONT, 4> fonts_{};
    int cellWidth_ = 0;
    int cellHeight_ = 0;
};
