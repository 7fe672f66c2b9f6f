// Fonts, metrics and text of the raster back end, through pango over fontconfig.
#include "platform/drawing/raster_text.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/drawing/drawing_context.h"
#include "platform/drawing/gdi_objects.h"
#include "platform/drawing/single_run_shaper.h"
#include "platform/text.h"

namespace platform {
namespace {

constexpr double kDefaultPixels = 13;
constexpr double kPixelsPerInch = 96;
// Characters whose glyphs a font keeps; the text comes from outside (a host's output), so
// the table is started afresh when it is full rather than grown without end.
constexpr std::size_t kMaxKeptGlyphs = 4096;

// A character's glyph as shaping it alone gave it: the font that has it (fontconfig may
// have fallen back to another face) and its place. Text at a fixed pitch draws from these
// without laying each character out again.
struct CellGlyph {
    PangoFont* font = nullptr;  // one reference; null: laid out at each use
    PangoGlyphInfo info{};
    // The horizontal reach of its ink from its origin, and the vertical one from the
    // baseline (down), in pango units.
    int inkLeft = 0;
    int inkRight = 0;
    int inkTop = 0;
    int inkBottom = 0;
    // No ink at all (a space): there is nothing to draw.
    bool blank = false;
};

struct LoadedFont {
    PangoFontDescription* description = nullptr;
    TEXTMETRICW metrics{};
    std::u16string face;
    // The horizontal scale that gives the requested average character width (lfWidth).
    double stretch = 1;
    // By character (UTF-32), the glyphs shaped so far.
    std::unordered_map<char32_t, CellGlyph> glyphs;
    // Texts that come out as one run, shaped without a layout.
    SingleRunShaper shaper;
};

void ForgetGlyphs(LoadedFont& loaded) {
    for (auto& [character, glyph] : loaded.glyphs) {
        if (glyph.font != nullptr) {
            g_object_unref(glyph.font);
        }
    }
    loaded.glyphs.clear();
}

// A request a font was loaded for lately, ahead of the table's key (which takes building a
// string at each run of text drawn).
struct RecentFont {
    LOGFONTW request{};
    LoadedFont* loaded = nullptr;
};
constexpr std::size_t kRecentFonts = 4;

// A text laid out lately, with its layout, or shaped without one (its glyphs in the font
// of its one run). DrawTextW measures a text before it draws it (it places the text by its
// width), and a bar draws the same texts again at each of its repaints: both uses draw from
// what the first one made.
struct KeptLayout {
    const LoadedFont* font = nullptr;
    std::string text;  // UTF-8
    PangoLayout* layout = nullptr;
    ShapedRun run;     // one reference to its font
    guint serial = 0;  // the layout's (or the context's, for a run) serial when it was made
    double width = 0;  // natural width in pixels, before any stretch
};
constexpr std::size_t kKeptLayouts = 32;

// One font map and context for the process; pango's objects are not thread-safe, so every
// use holds the lock.
struct FontCache {
    std::mutex lock;
    PangoFontMap* map = nullptr;
    PangoContext* context = nullptr;
    std::map<std::string, LoadedFont> fonts;
    std::array<RecentFont, kRecentFonts> recent;
    std::size_t nextRecent = 0;
    // The glyphs of a run waiting to go out together; kept for its memory.
    std::vector<PangoGlyphInfo> pending;
    // The same glyphs placed for cairo; kept for its memory.
    std::vector<cairo_glyph_t> placed;
    // Texts laid out lately; the oldest makes room for the next.
    std::array<KeptLayout, kKeptLayouts> layouts;
    std::size_t nextLayout = 0;
    std::size_t layoutsMade = 0;
    RasterDrawCounts drawn;
    // Counts the reloads of the fonts: a glyph kept before one may come out otherwise now.
    std::size_t generation = 0;
};

// Every text that is laid out goes through here, so that the layouts can be counted.
PangoLayout* NewLayout(FontCache& cache, PangoFontDescription* description,
                       const std::string& text) {
    ++cache.layoutsMade;
    PangoLayout* layout = pango_layout_new(cache.context);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
}

void Release(KeptLayout& kept) {
    if (kept.layout != nullptr) {
        g_object_unref(kept.layout);
    }
    if (kept.run.glyphs != nullptr) {
        pango_glyph_string_free(kept.run.glyphs);
        g_object_unref(kept.run.font);
    }
    kept = KeptLayout{};
}

void ForgetLayouts(FontCache& cache) {
    for (KeptLayout& kept : cache.layouts) {
        Release(kept);
    }
    cache.nextLayout = 0;
}

FontCache& Fonts() {
    static FontCache* cache = [] {
        auto* made = new FontCache;
        made->map = pango_cairo_font_map_new();
        made->context = pango_font_map_create_context(made->map);
        pango_cairo_context_set_resolution(made->context, kPixelsPerInch);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(made->context, options);
        cairo_font_options_destroy(options);
        return made;
    }();
    return *cache;
}

std::string FamilyList(const LOGFONTW& font) {
    const std::string face = FromUtf16(std::u16string(font.lfFaceName), CP_UTF8);
    const BYTE pitch = font.lfPitchAndFamily & 0x03;
    const BYTE family = font.lfPitchAndFamily & 0xF0;
    const char* generic = "sans-serif";
    if (pitch == FIXED_PITCH || family == FF_MODERN) {
        generic = "monospace";
    } else if (family == FF_ROMAN) {
        generic = "serif";
    }
    // A comma would split the face into two families.
    return face.empty() || face.find(',') != std::string::npos ? generic : face + "," + generic;
}

std::string KeyOf(const LOGFONTW& font) {
    return FamilyList(font) + "|" + std::to_string(font.lfHeight) + "|" +
           std::to_string(font.lfWidth) + "|" + std::to_string(font.lfWeight) + "|" +
           std::to_string(font.lfItalic) + "|" + std::to_string(font.lfUnderline) + "|" +
           std::to_string(font.lfStrikeOut);
}

PangoFontDescription* Describe(const LOGFONTW& font, double pixels) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, FamilyList(font).c_str());
    const int weight = font.lfWeight == 0 ? FW_NORMAL : std::clamp<int>(font.lfWeight, 100, 1000);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(description,
                                     font.lfItalic != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_absolute_size(description, pixels * PANGO_SCALE);
    return description;
}

// The natural width in pixels (before any stretch).
double LayoutWidth(FontCache& cache, PangoFontDescription* description, const std::string& text) {
    PangoLayout* layout = NewLayout(cache, description, text);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

// Ascent and descent in whole pixels of a description, and the face it was given.
struct FaceMeasure {
    int ascent = 0;
    int descent = 0;
    int averageWidth = 0;
    std::u16string face;
};

FaceMeasure Measure(FontCache& cache, PangoFontDescription* description) {
    FaceMeasure measure;
    PangoFont* font = pango_font_map_load_font(cache.map, cache.context, description);
    if (font == nullptr) {
        return measure;
    }
    PangoFontMetrics* metrics = pango_font_get_metrics(font, nullptr);
    measure.ascent = static_cast<int>(
        std::ceil(static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE));
    measure.descent = static_cast<int>(
        std::ceil(static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE));
    measure.averageWidth = static_cast<int>(std::lround(
        static_cast<double>(pango_font_metrics_get_approximate_char_width(metrics)) / PANGO_SCALE));
    pango_font_metrics_unref(metrics);
    PangoFontDescription* given = pango_font_describe(font);
    const char* family = pango_font_description_get_family(given);
    measure.face = ToUtf16(family != nullptr ? family : "", CP_UTF8);
    pango_font_description_free(given);
    g_object_unref(font);
    return measure;
}

// Whether two requests name the same font (the fields its key is made of).
bool SameRequest(const LOGFONTW& a, const LOGFONTW& b) {
    if (a.lfHeight != b.lfHeight || a.lfWidth != b.lfWidth || a.lfWeight != b.lfWeight ||
        a.lfItalic != b.lfItalic || a.lfUnderline != b.lfUnderline ||
        a.lfStrikeOut != b.lfStrikeOut || a.lfPitchAndFamily != b.lfPitchAndFamily) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(a.lfFaceName); ++i) {
        if (a.lfFaceName[i] != b.lfFaceName[i]) {
            return false;
        }
        if (a.lfFaceName[i] == 0) {
            return true;
        }
    }
    return true;
}

LoadedFont& LoadByKey(FontCache& cache, const LOGFONTW& font) {
    const std::string key = KeyOf(font);
    auto found = cache.fonts.find(key);
    if (found != cache.fonts.end()) {
        return found->second;
    }
    double pixels = font.lfHeight < 0 ? -static_cast<double>(font.lfHeight) : kDefaultPixels;
    PangoFontDescription* description = Describe(font, pixels);
    FaceMeasure measure = Measure(cache, description);
    if (font.lfHeight > 0 && measure.ascent + measure.descent > 0) {
        // A cell height: the em size that makes ascent plus descent that height.
        pixels = pixels * font.lfHeight / (measure.ascent + measure.descent);
        pango_font_description_free(description);
        description = Describe(font, pixels);
        measure = Measure(cache, description);
    }
    LoadedFont loaded;
    loaded.description = description;
    loaded.face = measure.face;
    TEXTMETRICW& metrics = loaded.metrics;
    metrics = RequestedMetrics(font);
    metrics.tmAscent = measure.ascent;
    metrics.tmDescent = measure.descent;
    metrics.tmHeight = measure.ascent + measure.descent;
    metrics.tmInternalLeading =
        std::max(0, metrics.tmHeight - static_cast<int>(std::lround(pixels)));
    if (font.lfWidth > 0 && measure.averageWidth > 0) {
        loaded.stretch = static_cast<double>(font.lfWidth) / measure.averageWidth;
    }
    metrics.tmAveCharWidth = font.lfWidth > 0 ? font.lfWidth : std::max(1, measure.averageWidth);
    const auto narrow = std::lround(LayoutWidth(cache, description, "i") * loaded.stretch);
    const auto wide = std::lround(LayoutWidth(cache, description, "W") * loaded.stretch);
    metrics.tmMaxCharWidth = std::max(static_cast<LONG>(wide), metrics.tmAveCharWidth);
    // TMPF_FIXED_PITCH set means a font of variable pitch.
    metrics.tmPitchAndFamily |= narrow != wide ? TMPF_FIXED_PITCH : 0;
    return cache.fonts.emplace(key, std::move(loaded)).first->second;
}

LoadedFont& Load(FontCache& cache, const LOGFONTW& font) {
    for (const RecentFont& recent : cache.recent) {
        if (recent.loaded != nullptr && SameRequest(recent.request, font)) {
            return *recent.loaded;
        }
    }
    LoadedFont& loaded = LoadByKey(cache, font);
    cache.recent[cache.nextRecent] = RecentFont{font, &loaded};
    cache.nextRecent = (cache.nextRecent + 1) % kRecentFonts;
    return loaded;
}

// The font, its kept glyphs started afresh when they are full; done before a text's cells
// are looked at, so that no glyph of the text is let go while it is drawn.
LoadedFont& LoadForCells(FontCache& cache, const LOGFONTW& font) {
    LoadedFont& loaded = Load(cache, font);
    if (loaded.glyphs.size() >= kMaxKeptGlyphs) {
        ForgetGlyphs(loaded);
    }
    return loaded;
}

PangoLayout* MakeLayout(FontCache& cache, const LoadedFont& loaded, const LOGFONTW& font,
                        const std::string& text) {
    PangoLayout* layout = NewLayout(cache, loaded.description, text);
    if (font.lfUnderline != 0 || font.lfStrikeOut != 0) {
        PangoAttrList* attributes = pango_attr_list_new();
        if (font.lfUnderline != 0) {
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        }
        if (font.lfStrikeOut != 0) {
            pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        }
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    return layout;
}

// The kept layout or run of a text in a font (made and kept when there is none); the cache
// owns it.
const KeptLayout& KeptLayoutOf(FontCache& cache, LoadedFont& loaded, const LOGFONTW& font,
                               std::u16string_view text) {
    std::string utf8 = FromUtf16(text, CP_UTF8);
    for (KeptLayout& kept : cache.layouts) {
        if (kept.font != &loaded || kept.text != utf8) {
            continue;
        }
        if (kept.layout == nullptr) {
            // A run shaped before its context changed is made again.
            if (kept.serial == pango_context_get_serial(cache.context)) {
                return kept;
            }
            Release(kept);
            break;
        }
        // A layout whose context changed is laid out again at its next use.
        const guint serial = pango_layout_get_serial(kept.layout);
        if (serial != kept.serial) {
            ++cache.layoutsMade;
            kept.serial = serial;
        }
        return kept;
    }
    KeptLayout& kept = cache.layouts[cache.nextLayout];
    cache.nextLayout = (cache.nextLayout + 1) % kKeptLayouts;
    Release(kept);
    kept.font = &loaded;
    kept.run = loaded.shaper.Shape(cache.context, utf8);
    if (kept.run.glyphs != nullptr) {
        g_object_ref(kept.run.font);
        kept.width =
            static_cast<double>(pango_glyph_string_get_width(kept.run.glyphs)) / PANGO_SCALE;
        kept.serial = pango_context_get_serial(cache.context);
    } else {
        kept.layout = MakeLayout(cache, loaded, font, utf8);
        PangoRectangle logical;
        pango_layout_get_extents(kept.layout, nullptr, &logical);
        kept.width = static_cast<double>(logical.width) / PANGO_SCALE;
        kept.serial = pango_layout_get_serial(kept.layout);
        loaded.shaper.Learn(cache.context, kept.layout, utf8);
    }
    kept.text = std::move(utf8);
    return kept;
}

// Draws the layout with its baseline at `baseline`, starting at x, stretched as the font
// asks.
void ShowAt(cairo_t* cairo, PangoLayout* layout, double stretch, double x, double baseline) {
    const double layoutBaseline =
        static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    // The layout is made for the unstretched surface, so that the glyphs are measured and
    // placed as they are, and the stretch then applies to glyphs and places alike. The
    // layout is not updated for the cairo context: the font map's context has the font
    // options of every surface drawn on (hinting off, so that places do not depend on the
    // transformation), and an update would mark it changed, so that every layout made from
    // it would be laid out again.
    cairo_save(cairo);
    cairo_translate(cairo, x, 0);
    cairo_scale(cairo, stretch, 1);
    cairo_move_to(cairo, 0, baseline - layoutBaseline);
    pango_cairo_show_layout(cairo, layout);
    cairo_restore(cairo);
}

// Draws a run shaped without a layout as its layout would draw it: glyphs from the left end
// of the baseline, stretched as the font asks.
void ShowRun(cairo_t* cairo, const ShapedRun& run, double stretch, double x, double baseline) {
    cairo_save(cairo);
    cairo_translate(cairo, x, 0);
    cairo_scale(cairo, stretch, 1);
    cairo_move_to(cairo, 0, baseline);
    pango_cairo_show_glyph_string(cairo, run.font, run.glyphs);
    cairo_restore(cairo);
}

// Whether the text holds a surrogate pair at i, which is one character.
bool PairAt(std::u16string_view text, std::size_t i) {
    return i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00 && text[i + 1] >= 0xDC00 &&
           text[i + 1] < 0xE000;
}

// The glyph of one character (a surrogate pair is one), shaped once per font. A character
// that shaping turns into more or less than one glyph, or into the box of a missing one,
// keeps no glyph and is laid out at each use; so does text of an underlined or struck-out
// font, whose lines the layout draws.
const CellGlyph& GlyphOf(FontCache& cache, LoadedFont& loaded, const LOGFONTW& font,
                         std::u16string_view character) {
    char32_t key = character[0];
    if (character.size() == 2) {
        key = 0x10000 + ((static_cast<char32_t>(character[0]) - 0xD800) << 10) +
              (static_cast<char32_t>(character[1]) - 0xDC00);
    }
    auto found = loaded.glyphs.find(key);
    if (found != loaded.glyphs.end()) {
        return found->second;
    }
    CellGlyph glyph;
    if (font.lfUnderline == 0 && font.lfStrikeOut == 0) {
        PangoLayout* layout = MakeLayout(cache, loaded, font, FromUtf16(character, CP_UTF8));
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
        if (line != nullptr && line->runs != nullptr && line->runs->next == nullptr) {
            const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
            // A character no face has shows as a box as wide as the layout made it: it
            // keeps that layout.
            const bool shown = run->glyphs->num_glyphs == 1 &&
                               (run->glyphs->glyphs[0].glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0;
            if (shown && run->item->analysis.font != nullptr) {
                glyph.font = static_cast<PangoFont*>(g_object_ref(run->item->analysis.font));
                glyph.info = run->glyphs->glyphs[0];
                PangoRectangle ink;
                pango_font_get_glyph_extents(glyph.font, glyph.info.glyph, &ink, nullptr);
                glyph.inkLeft = glyph.info.geometry.x_offset + ink.x;
                glyph.inkRight = glyph.inkLeft + ink.width;
                glyph.inkTop = glyph.info.geometry.y_offset + ink.y;
                glyph.inkBottom = glyph.inkTop + ink.height;
                glyph.blank = ink.width <= 0 || ink.height <= 0;
            }
        }
        g_object_unref(layout);
    }
    return loaded.glyphs.emplace(key, glyph).first->second;
}

// Draws the pending glyphs, of one font, side by side from (x, baseline), each its width on.
// They go to cairo in the font's own scaled font, placed as pango's renderer places them,
// without the renderer's set-up at each run.
void ShowGlyphs(cairo_t* cairo, FontCache& cache, PangoFont* font, double stretch, double x,
                double baseline) {
    std::vector<cairo_glyph_t>& placed = cache.placed;
    placed.clear();
    int position = 0;  // from x, in pango units
    for (const PangoGlyphInfo& info : cache.pending) {
        placed.push_back(cairo_glyph_t{
            info.glyph, static_cast<double>(position + info.geometry.x_offset) / PANGO_SCALE,
            baseline + static_cast<double>(info.geometry.y_offset) / PANGO_SCALE});
        position += info.geometry.width;
    }
    cache.pending.clear();
    cache.drawn.glyphs += placed.size();
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font));
    if (scaled == nullptr) {
        return;
    }
    cairo_save(cairo);
    cairo_translate(cairo, x, 0);
    cairo_scale(cairo, stretch, 1);
    cairo_set_scaled_font(cairo, scaled);
    cairo_show_glyphs(cairo, placed.data(), static_cast<int>(placed.size()));
    cairo_restore(cairo);
}

// Each character at its own place, from its kept glyph. Neighbours of one font go out in one
// call when the font is not stretched (their places are then whole pango units apart) and
// each one's ink stays inside its cell: a glyph wider than its cell (a wide character from a
// fallback face in a narrow cell) is drawn by a call of its own, since the ink of glyphs
// that overlap within one call blends otherwise than when each is drawn alone. A glyph
// without ink (a space, as most of a screen's cells are) is not drawn: the run goes on past
// its cell.
void DrawCells(cairo_t* cairo, FontCache& cache, LoadedFont& loaded, const LOGFONTW& font, int x,
               double baseline, std::u16string_view text, const std::vector<int>& advances) {
    std::vector<PangoGlyphInfo>& pending = cache.pending;
    pending.clear();
    PangoFont* pendingFont = nullptr;
    double pendingLeft = x;
    bool pendingInside = true;
    double left = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair = PairAt(text, i);
        const std::u16string_view character = text.substr(i, pair ? 2 : 1);
        int advance = i < advances.size() ? advances[i] : 0;
        if (pair) {
            advance += i + 1 < advances.size() ? advances[i + 1] : 0;
            ++i;
        }
        const CellGlyph& glyph = GlyphOf(cache, loaded, font, character);
        if (glyph.blank) {
            if (!pending.empty()) {
                pending.back().geometry.width += advance * PANGO_SCALE;
            }
            left += advance;
            continue;
        }
        const bool insideCell = glyph.inkLeft >= 0 && glyph.inkRight <= advance * PANGO_SCALE;
        if (!pending.empty() &&
            (glyph.font != pendingFont || loaded.stretch != 1 || !insideCell || !pendingInside)) {
            ShowGlyphs(cairo, cache, pendingFont, loaded.stretch, pendingLeft, baseline);
        }
        if (glyph.font == nullptr) {
            PangoLayout* layout = MakeLayout(cache, loaded, font, FromUtf16(character, CP_UTF8));
            ShowAt(cairo, layout, loaded.stretch, left, baseline);
            g_object_unref(layout);
        } else {
            if (pending.empty()) {
                pendingFont = glyph.font;
                pendingLeft = left;
                pendingInside = insideCell;
            }
            pending.push_back(glyph.info);
            pending.back().geometry.width = advance * PANGO_SCALE;
        }
        left += advance;
    }
    if (!pending.empty()) {
        ShowGlyphs(cairo, cache, pendingFont, loaded.stretch, pendingLeft, baseline);
    }
}

}  // namespace

void ReloadRasterFonts() {
    FontCache& cache = Fonts();
    std::lock_guard guard(cache.lock);
    for (auto& [key, loaded] : cache.fonts) {
        ForgetGlyphs(loaded);
        pango_font_description_free(loaded.description);
    }
    cache.fonts.clear();
    cache.recent = {};
    ++cache.generation;
    ForgetLayouts(cache);
    pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(cache.map));
}

TEXTMETRICW RasterFontMetrics(const LOGFONTW& font) {
    FontCache& cache = Fonts();
    std::lock_guard guard(cache.lock);
    return Load(cache, font).metrics;
}

int RasterTextWidth(const LOGFONTW& font, std::u16string_view text) {
    FontCache& cache = Fonts();
    std::lock_guard guard(cache.lock);
    LoadedFont& loaded = Load(cache, font);
    return static_cast<int>(
        std::lround(KeptLayoutOf(cache, loaded, font, text).width * loaded.stretch));
}

std::size_t RasterTextLayouts() {
    FontCache& cache = Fonts();
    std::lock_guard guard(cache.lock);
    return cache.layoutsMade;
}

RasterTextInk RasterInkOf(const LOGFONTW& font, std::u16string_view text,
                          const std::vector<int>& advances, POINT at) {
    if (advances.empty() || text.empty()) {
        return RasterTextInk{!text.empty(), std::nullopt};
    }
    FontCache& cache = Fonts();
    std::lock_guard guard(cache.lock);
    LoadedFont& loaded = LoadForCells(cache, font);
    // The walk stops at the first glyph with ink unless that glyph may be the lone one.
    const bool mayBeLone = loaded.stretch == 1 && advances.size() == text.size();
    const CellGlyph* inked = nullptr;
    std::u16string_view inkedCharacter;
    int inkedLeft = 0;
    int left = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool pair = PairAt(text, i);
        const std::u16string_view character = text.substr(i, pair ? 2 : 1);
        // Only a lone glyph's place needs the widths, given one for each character then.
        const int advance = mayBeLone ? advances[i] + (pair ? advances[i + 1] : 0) : 0;
        i += pair ? 1 : 0;
        const CellGlyph& glyph = GlyphOf(cache, loaded, font, character);
        if (!glyph.blank) {
            if (!mayBeLone || inked != nullptr || glyph.font == nullptr || glyph.inkLeft < 0 ||
                glyph.inkRight > advance * PANGO_SCALE) {
                return RasterTextInk{true, std::nullopt};
            }
            inked = &glyph;
            inkedCharacter = character;
            inkedLeft = left;
        }
        left += advance;
    }
    if (inked == nullptr) {
        return RasterTextInk{false, std::nullopt};
    }
    // The ink's box rounded out to whole pixels.
    const auto down = [](int units) {
        return static_cast<LONG>(std::floor(static_cast<double>(units) / PANGO_SCALE));
    };
    const auto up = [](int units) {
        return static_cast<LONG>(std::ceil(static_cast<double>(units) / PANGO_SCALE));
    };
    const LONG x = at.x + inkedLeft;
    const LONG baseline = at.y + loaded.metrics.tmAscent;
    return RasterTextInk{
        true, RasterGlyphPlace{RECT{x + down(inked->inkLeft), baseline + down(inked->inkTop),
                                    x + up(inked->inkRight), baseline + up(inked->inkBottom)},
                               inkedCharacter, cache.generation}};
}

RasterDrawCounts RasterDrawn() {
    FontCache& cache = Fonts();
    std::lock_guard guard(cache.lock);
    return cache.drawn;
}

std::u16string RasterFontFace(const LOGFONTW& font) {
    FontCache& cache = Fonts();
    std::lock_guard guard(cache.lock);
    return Load(cache, font).face;
}

void RasterDrawText(cairo_t* cairo, int x, int y, std::u16string_view text, const LOGFONTW& font,
                    COLORREF color, const std::vector<int>& advances) {
    FontCache& cache = Fonts();
    std::lock_guard guard(cache.lock);
    LoadedFont& loaded = LoadForCells(cache, font);
    ++cache.drawn.texts;
    cairo_set_source_rgb(cairo, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         ((color >> 16) & 0xFF) / 255.0);
    const double baseline = y + loaded.metrics.tmAscent;
    if (advances.empty()) {
        const KeptLayout& kept = KeptLayoutOf(cache, loaded, font, text);
        if (kept.layout != nullptr) {
            ShowAt(cairo, kept.layout, loaded.stretch, x, baseline);
        } else {
            ShowRun(cairo, kept.run, loaded.stretch, x, baseline);
        }
        return;
    }
    DrawCells(cairo, cache, loaded, font, x, baseline, text, advances);
}

}  // namespace platform

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ONDREL_DRAWING_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ONDREL_DRAWING_LEAK_CHECK 1
#endif

#if defined(ONDREL_DRAWING_LEAK_CHECK)
// fontconfig links the values of its patterns by offsets rather than pointers, so the leak
// checker takes the patterns that the font map keeps for the process's life for leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
