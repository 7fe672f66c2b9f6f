// Shaping without a layout, for texts that pango lays out as one run of one font.
#include "platform/drawing/single_run_shaper.h"

#include <optional>
#include <utility>

namespace platform {
namespace {

// The kind of a text that may come out as one run: 1 with letters (its run is of the Latin
// script), 0 without (the common script); none for a text with a character outside printable
// ASCII, or of spaces alone (which take the font of no character of theirs).
std::optional<std::size_t> KindOf(std::string_view text) {
    bool letters = false;
    bool ink = false;
    for (const char c : text) {
        if (c < 0x20 || c > 0x7E) {
            return std::nullopt;
        }
        letters = letters || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        ink = ink || c != ' ';
    }
    if (!ink) {
        return std::nullopt;
    }
    return letters ? 1 : 0;
}

// The flags of an analysis that change shaping or drawing (pango keeps marks of its own in
// the others).
constexpr guint8 kPublicFlags = PANGO_ANALYSIS_FLAG_CENTERED_BASELINE |
                                PANGO_ANALYSIS_FLAG_IS_ELLIPSIS | PANGO_ANALYSIS_FLAG_NEED_HYPHEN;

// Whether two analyses of runs without attributes or flags shape alike.
bool SameAnalysis(const PangoAnalysis& a, const PangoAnalysis& b) {
    return a.font == b.font && a.level == b.level && a.gravity == b.gravity &&
           a.script == b.script && a.language == b.language;
}

}  // namespace

SingleRunShaper::SingleRunShaper(SingleRunShaper&& other) noexcept
    : kinds_(std::exchange(other.kinds_, {})) {}

SingleRunShaper& SingleRunShaper::operator=(SingleRunShaper&& other) noexcept {
    if (this != &other) {
        for (Kind& kind : kinds_) {
            Forget(kind);
        }
        kinds_ = std::exchange(other.kinds_, {});
    }
    return *this;
}

SingleRunShaper::~SingleRunShaper() {
    for (Kind& kind : kinds_) {
        Forget(kind);
    }
}

void SingleRunShaper::Forget(Kind& kind) {
    if (kind.analysis.font != nullptr) {
        g_object_unref(kind.analysis.font);
    }
    kind = Kind{};
}

void SingleRunShaper::Learn(PangoContext* context, PangoLayout* layout, std::string_view text) {
    const std::optional<std::size_t> kindOf = KindOf(text);
    if (!kindOf || pango_layout_get_line_count(layout) != 1) {
        return;
    }
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (line == nullptr || line->runs == nullptr || line->runs->next != nullptr) {
        return;
    }
    const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
    const PangoAnalysis& analysis = run->item->analysis;
    if (run->item->offset != 0 || static_cast<std::size_t>(run->item->length) != text.size() ||
        analysis.font == nullptr || analysis.extra_attrs != nullptr || analysis.level != 0 ||
        (analysis.flags & kPublicFlags) != 0) {
        return;
    }
    Kind& kind = kinds_[*kindOf];
    const guint serial = pango_context_get_serial(context);
    if (kind.analysis.font != nullptr && kind.contextSerial != serial) {
        Forget(kind);
    }
    if (kind.analysis.font == nullptr) {
        kind.analysis = analysis;
        // The copy is no part of an item: it keeps none of the item's own marks.
        kind.analysis.flags = 0;
        g_object_ref(kind.analysis.font);
        kind.contextSerial = serial;
    } else if (!SameAnalysis(kind.analysis, analysis)) {
        return;
    }
    for (const char c : text) {
        kind.characters.set(static_cast<unsigned char>(c));
    }
}

ShapedRun SingleRunShaper::Shape(PangoContext* context, std::string_view text) const {
    const std::optional<std::size_t> kindOf = KindOf(text);
    if (!kindOf) {
        return {};
    }
    const Kind& kind = kinds_[*kindOf];
    if (kind.analysis.font == nullptr || kind.contextSerial != pango_context_get_serial(context)) {
        return {};
    }
    for (const char c : text) {
        // A space takes the font of the characters around it.
        if (c != ' ' && !kind.characters.test(static_cast<unsigned char>(c))) {
            return {};
        }
    }
    // As the layout shapes its runs.
    const PangoShapeFlags flags = pango_context_get_round_glyph_positions(context) != FALSE
                                      ? PANGO_SHAPE_ROUND_POSITIONS
                                      : PANGO_SHAPE_NONE;
    PangoGlyphString* glyphs = pango_glyph_string_new();
    const int length = static_cast<int>(text.size());
    pango_shape_with_flags(text.data(), length, text.data(), length, &kind.analysis, glyphs, flags);
    return ShapedRun{glyphs, kind.analysis.font};
}

}  // namespace platform
