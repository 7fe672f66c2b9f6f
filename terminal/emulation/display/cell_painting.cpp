// The look of cells: runs, colours, text flags and glyphs.
#include "terminal/emulation/display/cell_painting.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/text.h"
#include "terminal/emulation/display/display_glyphs.h"

namespace {

// A palette colour; indexes come from the host, so only 0-255 name an entry.
COLORREF PaletteColor(const CellPaintStyle& style, int index, COLORREF fallback) {
    if (index < 0 || index > 255 || !style.hasPalette) {
        return fallback;
    }
    return style.palette[static_cast<std::size_t>(index)];
}

// The glyph of one cell byte under the run's attribute; false for a byte drawn as is.
bool MapGlyph(const CellPaintStyle& style, platform::BYTE attributes, platform::BYTE ch,
              char16_t& wide, platform::BYTE& narrow) {
    if (attributes & TERM_ATTR_LINE_DRAWING) {
        if (ch > 0x7F) {
            narrow = ch;
            return false;
        }
        if (style.unicodeLineDrawing) {
            wide = DecLineDrawingToUnicode(ch);
            return true;
        }
        narrow = DecLineDrawingToFont(ch);
        return false;
    }
    if (attributes & TERM_ATTR_WYSE_GRAPHICS) {
        if (style.unicodeLineDrawing) {
            wide = WyseGraphicsToUnicode(ch);
            return true;
        }
        narrow = WyseGraphicsToFont(ch);
        return false;
    }
    if (style.userFontMap != nullptr) {
        wide = (*style.userFontMap)[ch];
        return true;
    }
    narrow = ch;
    return false;
}

// The glyphs of a run: one text call, wide when any glyph is a Unicode one. The run's
// strings keep their room from run to run, so that composing allocates nothing once they
// have grown.
void ComposeGlyphs(const TermLine& line, int first, int count, const CellPaintStyle& style,
                   CellRun& run) {
    const platform::BYTE attributes = line.GetAttributes(first);
    const platform::BYTE* chars = line.GetChars() + first;
    const auto cells = static_cast<std::size_t>(count);
    run.narrowText.assign(cells, ' ');
    run.wide = false;
    for (std::size_t i = 0; i < cells; ++i) {
        char16_t w = 0;
        platform::BYTE n = 0;
        if (MapGlyph(style, attributes, chars[i], w, n)) {
            run.wide = true;
        } else {
            run.narrowText[i] = static_cast<char>(n);
        }
    }
    if (line.HasCodePoints()) {
        for (int column = first; column < first + count && !run.wide; ++column) {
            run.wide = line.GetCodePoint(column) != 0;
        }
    }
    if (!run.wide) {
        return;
    }
    run.wideText.assign(cells, u' ');
    for (std::size_t i = 0; i < cells; ++i) {
        const char32_t kept = line.GetCodePoint(first + static_cast<int>(i));
        if (kept == TERM_WIDE_TRAIL) {
            // The second cell of a wide character, which the first one's glyph covers.
            continue;
        }
        if (kept != 0) {
            // One unit a cell: a character beyond the basic plane shows as the replacement.
            run.wideText[i] = kept < 0x10000 ? static_cast<char16_t>(kept) : u'\uFFFD';
            continue;
        }
        char16_t w = 0;
        platform::BYTE n = 0;
        if (MapGlyph(style, attributes, chars[i], w, n)) {
            run.wideText[i] = w;
            continue;
        }
        // Bytes drawn as they are inside a wide run keep their meaning in the code page.
        const char byte = static_cast<char>(n);
        const std::u16string converted =
            platform::ToUtf16(std::string_view(&byte, 1), style.codePage);
        run.wideText[i] = converted.size() == 1 ? converted[0] : u'?';
    }
}

}  // namespace

int CellRunEnd(const TermLine& line, int start, int last) {
    const platform::BYTE* attrs = line.GetAttributeArray();
    const std::int16_t* foregrounds = line.GetForegroundArray();
    const std::int16_t* backgrounds = line.GetBackgroundArray();
    const bool colors = line.HasColorArrays();
    int end = start;
    while (end < last && attrs[end + 1] == attrs[start] &&
           (!colors || (foregrounds[end + 1] == foregrounds[start] &&
                        backgrounds[end + 1] == backgrounds[start]))) {
        ++end;
    }
    return end;
}

bool ComposeCellRun(const TermLine& line, int first, int last, int flags,
                    const CellPaintStyle& style, CellRun& run) {
    const platform::BYTE attributes = line.GetAttributes(first);
    const bool colors = line.HasColorArrays();
    const TermColorScheme& scheme = style.scheme;
    // The blink phases count only when the scheme blinks.
    const int blinkFlags =
        scheme.enableBlink ? flags & (TERM_DRAW_BLINK_ON | TERM_DRAW_BLINK_OFF) : 0;
    if (blinkFlags != 0 && !(attributes & TERM_ATTR_BLINK)) {
        return false;
    }

    int foregroundIndex = colors ? line.GetForeground(first) : -1;
    const int backgroundIndex = colors ? line.GetBackground(first) : -1;
    // The cursor cell shows the complement of its background.
    if (colors && (flags & TERM_DRAW_CURSOR) && foregroundIndex != -1 && backgroundIndex != -1) {
        foregroundIndex = backgroundIndex ^ 0xFF;
    }

    const int schemeIndex = attributes & 0x07;
    COLORREF foreground = scheme.foreground[schemeIndex];
    if (colors && foregroundIndex >= 0) {
        // Bold shows the bright colour.
        const int bright = (attributes & TERM_ATTR_BOLD) && foregroundIndex < 8 ? 8 : 0;
        foreground = PaletteColor(style, foregroundIndex + bright, foreground);
    }
    COLORREF background = scheme.background[schemeIndex];
    if (colors && backgroundIndex >= 0) {
        // Blink that the scheme does not show as blinking shows a bright background.
        const int bright =
            (attributes & TERM_ATTR_BLINK) && !scheme.enableBlink && backgroundIndex < 8 ? 8 : 0;
        background = PaletteColor(style, backgroundIndex + bright, background);
    }
    if (attributes & TERM_ATTR_REVERSE) {
        std::swap(foreground, background);
    }
    if (flags & TERM_DRAW_INVERSE) {
        std::swap(foreground, background);
    }
    if (style.reverseVideo) {
        std::swap(foreground, background);
    }
    if ((blinkFlags & TERM_DRAW_BLINK_OFF) || (attributes & TERM_ATTR_INVISIBLE)) {
        foreground = background;
    }
    if ((flags & TERM_DRAW_CURSOR) && style.useCursorColor) {
        background = style.cursorColor;
    }

    run.foreground = foreground;
    run.background = background;
    run.textFlags = 0;
    if ((attributes & TERM_ATTR_BOLD) && scheme.overstrikeBold && !colors) {
        run.textFlags |= TERM_TEXT_OVERSTRIKE;
    }
    if ((attributes & TERM_ATTR_UNDERLINE) && scheme.showUnderline) {
        run.textFlags |= TERM_TEXT_UNDERLINE;
    }
    ComposeGlyphs(line, first, last - first + 1, style, run);
    return true;
}

int RunInkEndOfBytes(const TermLine& line, int first, int last, const CellPaintStyle& style) {
    if ((line.GetAttributes(first) & (TERM_ATTR_LINE_DRAWING | TERM_ATTR_WYSE_GRAPHICS)) != 0 ||
        style.userFontMap != nullptr) {
        return -1;
    }
    const platform::BYTE* chars = line.GetChars();
    const bool codePoints = line.HasCodePoints();
    for (int column = last; column >= first; --column) {
        if (codePoints && line.GetCodePoint(column) != 0) {
            return -1;
        }
        if (chars[column] != ' ') {
            return column + 1;
        }
    }
    return first;
}

COLORREF CursorShapeColor(const TermLine& line, int column, const CellPaintStyle& style) {
    if (style.useCursorColor) {
        return style.cursorColor;
    }
    const TermColorScheme& scheme = style.scheme;
    COLORREF foreground = scheme.foreground[0];
    COLORREF background = scheme.background[0];
    const platform::BYTE attributes = line.GetAttributes(column);
    const int foregroundIndex = line.GetForeground(column);
    const int backgroundIndex = line.GetBackground(column);
    if (line.HasColorArrays() && foregroundIndex >= 0 && backgroundIndex >= 0) {
        const int complement = backgroundIndex ^ 0xFF;
        const int boldBright = (attributes & TERM_ATTR_BOLD) && complement < 8 ? 8 : 0;
        const int blinkBright =
            (attributes & TERM_ATTR_BLINK) && !scheme.enableBlink && backgroundIndex < 8 ? 8 : 0;
        foreground = PaletteColor(style, complement + boldBright, foreground);
        background = PaletteColor(style, backgroundIndex + blinkBright, background);
    }
    if (attributes & TERM_ATTR_REVERSE) {
        std::swap(foreground, background);
    }
    if (style.reverseVideo) {
        foreground = background;
    }
    return foreground;
}
