// Shaping without a layout, for texts that pango lays out as one run of one font.
//
// Laying a text out (itemizing it by script, direction and font, breaking it, shaping each
// run, building its line) costs several times what shaping it alone does, and a text that
// changes at each repaint (a status pane's cursor position) is new each time. A text of
// printable ASCII comes out of its layout as one run when every character but the spaces
// falls to the same font; then its glyphs are those of shaping it with that run's analysis.
// Which font a character falls to depends only on the character and the text's kind (with
// letters, the run is of the Latin script; without, of the common one), so it is learned
// from the layouts made: each character of a text laid out as one run, in the analysis that
// every text of its kind was laid out with, is known to come out so in any text of that kind.
// A text with a character not learned yet is laid out.
//
// One shaper belongs to one font request; it is used from under the font cache's lock.
#pragma once

#include <pango/pango.h>

#include <array>
#include <bitset>
#include <string_view>

namespace platform {

// A text shaped without a layout: its glyphs (the caller's to free) in the font of its run
// (owned by the shaper).
struct ShapedRun {
    PangoGlyphString* glyphs = nullptr;
    PangoFont* font = nullptr;
};

class SingleRunShaper {
public:
    SingleRunShaper() = default;
    SingleRunShaper(SingleRunShaper&& other) noexcept;
    SingleRunShaper& operator=(SingleRunShaper&& other) noexcept;
    SingleRunShaper(const SingleRunShaper&) = delete;
    SingleRunShaper& operator=(const SingleRunShaper&) = delete;
    ~SingleRunShaper();

    // Learns from the layout of `text` (UTF-8) made in the context: when it is one run of one
    // font, without attributes, its characters come out in that run wherever they stand.
    void Learn(PangoContext* context, PangoLayout* layout, std::string_view text);
    // The text shaped as its layout would shape it; no glyphs when only a layout can tell.
    ShapedRun Shape(PangoContext* context, std::string_view text) const;

private:
    // What texts of one kind were laid out with, and the characters (ASCII) known to fall to
    // its font.
    struct Kind {
        PangoAnalysis analysis{};  // font: one reference; null: nothing learned yet
        guint contextSerial = 0;   // the context's serial when it was learned
        std::bitset<128> characters;
    };

    void Forget(Kind& kind);

    std::array<Kind, 2> kinds_{};
};

}  // namespace platform
