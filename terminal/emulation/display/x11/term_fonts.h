// TermFonts: the four fonts of a terminal window's line sizes, made from one monospace face
// through fontconfig: normal, double width (the normal glyphs stretched to twice the cell
// width), and double height (twice as high and wide; each half-row shows one half of the
// glyphs), with the cell metrics the display reads. Made from a stored font request
// instead, the line sizes may also share the one font.
#pragma once

#include <array>
#include <string>

#include "platform/drawing/gdi_objects.h"
#include "terminal/emulation/display/term_surface.h"

class TermFonts {
public:
    // The face the design's "vt100" faces become: fontconfig's monospace family.
    static constexpr char16_t kDefaultFace[] = u"monospace";
    // The character height of the default face when a request names none.
    static constexpr int kDefaultPixelHeight = -13;

    // Fonts of that face with cells `pixelHeight` high (the font's ascent plus descent).
    TermFonts(const std::u16string& face, int pixelHeight);
    // Fonts of the request: with lineSizeFaces the line sizes as above, else the one font
    // serves all four. A request that gives no usable font falls back to the default face
    // at the request's height (FellBack then says so).
    TermFonts(const platform::LOGFONTW& request, bool lineSizeFaces);
    TermFonts(const TermFonts&) = delete;
    TermFonts& operator=(const TermFonts&) = delete;
    ~TermFonts();

    // The font of a line size (0-3; any other size gives the normal font).
    platform::HFONT Font(int lineSize) const;
    // The TERM_METRIC_... values (the left margin is the view's, 0 here).
    int Metric(int index) const;
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    bool FellBack() const { return fellBack_; }
    // The request font 0 was made from.
    const platform::LOGFONTW& Request() const { return request_; }

private:
    // Font 0 from the request, then the others (the same font unless lineSizeFaces).
    void Make(const platform::LOGFONTW& request, bool lineSizeFaces);

    platform::LOGFONTW request_{};
    std::array<platform::HFONT, 4> fonts_{};
    int cellWidth_ = 0;
    int cellHeight_ = 0;
    bool fellBack_ = false;
    // Fonts 1-3 are fonts of their own (else all four are font 0).
    bool doubleSizes_ = true;
};
