// DrawTextW: text laid out in a rectangle by its format flags, then drawn or measured.
#include <algorithm>
#include <string>

#include "platform/drawing/drawing_context.h"
#include "platform/drawing/paint_helpers.h"
#include "platform/drawing/text_output.h"

namespace platform {
namespace {

// The text as shown, with the index of the underlined mnemonic character (-1: none).
struct ShownText {
    std::u16string text;
    int mnemonic = -1;
};

// "&&" shows one '&'; "&x" shows x and makes it the mnemonic (the first one counts); a '&'
// at the end shows nothing.
ShownText StripPrefixes(std::u16string_view text) {
    ShownText shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            shown.text += text[i];
            continue;
        }
        if (i + 1 >= text.size()) {
            break;
        }
        if (text[i + 1] == u'&') {
            shown.text += u'&';
            ++i;
        } else if (shown.mnemonic < 0) {
            // The marked character is appended on the next pass, so the current size is the index
            // it will get: "a&bc" shows "abc" with mnemonic 1. Later single '&'s are dropped
            // without moving it.
            shown.mnemonic = static_cast<int>(shown.text.size());
        }
    }
    return shown;
}

// One line: a range of the shown text, and a text that replaces it when it was shortened.
struct TextLine {
    std::size_t start = 0;
    // Counts characters taken from the shown text only. After shortening it leaves out the dots,
    // so `text` can be longer than this.
    std::size_t length = 0;
    std::u16string text;
};

// Splits and shortens lines against one fixed width. It keeps references to the context and the
// font, so both must outlive it.
class LineBreaker {
public:
    LineBreaker(DrawingContext& context, const LOGFONTW& font, int width)
        : context_(context), font_(font), width_(width) {}

    int Width(std::u16string_view text) const {
        return text.empty() ? 0 : context_.TextWidth(font_, text);
    }

    // The lines of one paragraph (a text without line feeds) starting at `base`.
    void Break(const std::u16string& shown, std::size_t base, std::size_t end, bool wordBreak,
               std::vector<TextLine>& lines) const {
        // An empty paragraph still gives one empty line, so blank lines take up height.
        if (!wordBreak || base == end) {
            lines.push_back(TextLine{base, end - base, shown.substr(base, end - base)});
            return;
        }
        std::size_t position = base;
        // Fills lines greedily, word by word. With 10-unit characters and a width of 50, "aa bbb
        // c" gives "aa" (adding "bbb" makes 60) and then "bbb c" (exactly 50, which still fits).
        while (position < end) {
            std::size_t fit = position;
            bool placed = false;
            std::size_t cursor = position;
            while (true) {
                std::size_t wordEnd = shown.find(u' ', cursor);
                // The search runs over the whole shown text, so a space found in a later paragraph
                // is cut back to this one's end.
                wordEnd = wordEnd == std::u16string::npos || wordEnd > end ? end : wordEnd;
                const std::u16string_view candidate(shown.data() + position, wordEnd - position);
                // The first word goes on the line even when it is wider than the rectangle.
                if (placed && Width(candidate) > width_) {
                    break;
                }
                fit = wordEnd;
                placed = true;
                if (wordEnd >= end) {
                    break;
                }
                cursor = wordEnd + 1;
            }
            // Spaces at the line's end are left out of it, so they don't shift centred or
            // right-aligned text.
            std::size_t lineEnd = fit;
            while (lineEnd > position && shown[lineEnd - 1] == u' ') {
                --lineEnd;
            }
            lines.push_back(
                TextLine{position, lineEnd - position, shown.substr(position, lineEnd - position)});
            // The spaces at a break belong to neither line. Skipping them also keeps the loop
            // moving: when the text starts with a space and the first word doesn't fit after it,
            // `fit` equals `position` and only this skip advances.
            position = fit;
            while (position < end && shown[position] == u' ') {
                ++position;
            }
        }
    }

    // Ends a line that is too wide with "...", keeping as much of it as fits.
    void Shorten(TextLine& line) const {
        if (Width(line.text) <= width_) {
            return;
        }
        std::size_t keep = line.text.size();
        // The dots are measured together with the kept text. With 10-unit characters and a width
        // of 60, "abcdefgh" becomes "abc...". When nothing fits, the dots alone remain, even if
        // they are too wide.
        while (keep > 0 && Width(line.text.substr(0, keep) + u"...") > width_) {
            --keep;
        }
        line.length = keep;
        line.text = line.text.substr(0, keep) + u"...";
    }

private:
    DrawingContext& context_;
    const LOGFONTW& font_;
    int width_;
};

// With DT_SINGLELINE, line feeds stay in the text as ordinary characters. Otherwise each one ends
// a paragraph, and a line feed at the very end adds an empty last line. The result always has at
// least one line.
std::vector<TextLine> LayOut(const LineBreaker& breaker, const std::u16string& shown, UINT format) {
    std::vector<TextLine> lines;
    if ((format & DT_SINGLELINE) != 0) {
        breaker.Break(shown, 0, shown.size(), false, lines);
    } else {
        std::size_t start = 0;
        while (true) {
            std::size_t feed = shown.find(u'\n', start);
            const std::size_t stop = feed == std::u16string::npos ? shown.size() : feed;
            // Drops the '\r' of a "\r\n" pair; `stop > start` keeps the look back inside this
            // paragraph.
            const std::size_t end = stop > start && shown[stop - 1] == u'\r' ? stop - 1 : stop;
            breaker.Break(shown, start, end, (format & DT_WORDBREAK) != 0, lines);
            if (feed == std::u16string::npos) {
                break;
            }
            start = feed + 1;
        }
    }
    if ((format & DT_END_ELLIPSIS) != 0) {
        for (TextLine& line : lines) {
            breaker.Shorten(line);
        }
    }
    return lines;
}

}  // namespace

int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, UINT format) {
    DrawingContext* context = DrawingContextOf(dc);
    if (context == nullptr || rect == nullptr || text == nullptr) {
        return 0;
    }
    // A negative count means the text ends at its null character.
    const std::u16string_view source =
        count < 0 ? std::u16string_view(text) : std::u16string_view(text, count);
    const ShownText shown =
        (format & DT_NOPREFIX) != 0 ? ShownText{std::u16string(source), -1} : StripPrefixes(source);
    const LOGFONTW font = context->Font();
    const TEXTMETRICW metrics = context->Metrics(font);
    const LineBreaker breaker(*context, font, rect->right - rect->left);
    const std::vector<TextLine> lines = LayOut(breaker, shown.text, format);
    const int lineHeight = metrics.tmHeight;
    const int height = lineHeight * static_cast<int>(lines.size());

    // Measuring changes only the right and bottom edges and returns before anything is clipped or
    // drawn. The width can grow past the one given when a single word is wider than it.
    if ((format & DT_CALCRECT) != 0) {
        int widest = 0;
        for (const TextLine& line : lines) {
            widest = std::max(widest, breaker.Width(line.text));
        }
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }

    // Declared at function level so that it lasts through the drawing of every line.
    std::optional<ScopedClipNarrowing> clipped;
    if ((format & DT_NOCLIP) == 0) {
        clipped.emplace(*context, *rect);
    }
    int y = rect->top;
    // Vertical placement applies to single-line text only, and centring wins over DT_BOTTOM. A
    // 16-high line between 10 and 40 starts at 10 + 14 / 2 = 17; a line taller than the rectangle
    // starts above it.
    if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0) {
        y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    } else if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0) {
        y = rect->bottom - lineHeight;
    }
    for (const TextLine& line : lines) {
        const int width = breaker.Width(line.text);
        int x = rect->left;
        if ((format & DT_CENTER) != 0) {
            x = rect->left + (rect->right - rect->left - width) / 2;
        } else if ((format & DT_RIGHT) != 0) {
            x = rect->right - width;
        }
        if (!line.text.empty()) {
            // The background goes down before the text, which it would otherwise cover, and only
            // as wide as the line.
            if (context->backgroundMode == OPAQUE) {
                context->PaintFill(RECT{x, y, x + width, y + lineHeight}, context->backgroundColor);
            }
            context->PaintText(POINT{x, y}, line.text, font, context->textColor, {});
        }
        // Turns the index in the whole text into one in this line. "one\nt&wo" has mnemonic 5: the
        // first line is too short for it, and the second, starting at 4, underlines its character
        // 1. Without a mnemonic the result is negative on every line, and one cut off by the dots
        // falls outside `length`.
        const int mnemonic = shown.mnemonic - static_cast<int>(line.start);
        if ((format & DT_HIDEPREFIX) == 0 && mnemonic >= 0 &&
            mnemonic < static_cast<int>(line.length)) {
            const std::u16string_view shownLine = line.text;
            const int left = x + breaker.Width(shownLine.substr(0, mnemonic));
            const int right = left + breaker.Width(shownLine.substr(mnemonic, 1));
            const int underline = y + metrics.tmAscent + 1;
            context->PaintFill(RECT{left, underline, right, underline + 1}, context->textColor);
        }
        y += lineHeight;
    }
    return height;
}

}  // namespace platform
