// The recording back end's log lines and fixed text metrics.
#include "platform/drawing/recording_context.h"

#include <algorithm>
#include <cstdio>

#include "platform/drawing/gdi_objects.h"
#include "platform/text.h"
#include "platform/window/window.h"

namespace platform {
namespace {

// Turns every drawing primitive into one line of text in a log shared by a context and the memory
// contexts made from it. Each paint method builds its line from the small formatting helpers and
// hands it to Append, which adds the context's name and clip and stores it, so the log keeps the
// order of the calls. Text measurements are worked out from the numbers in the font request alone,
// with no font loaded, and so depend only on the request.
std::string Color(COLORREF color) {
    // Holds exactly "#", six hex digits and the terminator. A COLORREF keeps red in its low byte,
    // so 0x000000FF comes out as "#FF0000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                  static_cast<unsigned>((color >> 8) & 0xFF),
                  static_cast<unsigned>((color >> 16) & 0xFF));
    return text;
}

std::string Point(POINT point) {
    return std::to_string(point.x) + "," + std::to_string(point.y);
}

std::string Rect(const RECT& rect) {
    return Point(POINT{rect.left, rect.top}) + "-" + Point(POINT{rect.right, rect.bottom});
}

std::string Points(const std::vector<POINT>& points) {
    std::string text;
    for (const POINT& point : points) {
        // The separator goes in only once something has been written, so the list neither starts
        // nor ends with a space.
        text += (text.empty() ? "" : " ") + Point(point);
    }
    return text;
}

std::string PenText(const PenObject& pen) {
    static const char* const kStyles[] = {"solid",      "dash", "dot",        "dashdot",
                                          "dashdotdot", "null", "insideframe"};
    // The style indexes the table, whose order follows PS_SOLID to PS_INSIDEFRAME; a value outside
    // that range is logged as solid instead of reading past the table.
    const int style = pen.style >= PS_SOLID && pen.style <= PS_INSIDEFRAME ? pen.style : 0;
    // A width of 0 or less is logged as 1, so such pens read the same as a one-pixel pen.
    return std::string("pen ") + kStyles[style] + " " + std::to_string(std::max(1, pen.width)) +
           " " + Color(pen.color);
}

std::string BrushText(const BrushObject& brush) {
    // A hollow brush fills nothing, so its colour is left out of the line.
    return "brush " + (brush.hollow ? std::string("none") : Color(brush.color));
}

// Recording fonts: every character as wide as the cell, the height as requested.
int HeightOf(const LOGFONTW& font) {
    // The sign of lfHeight is dropped: -12 and 12 both give 12, and 0 falls back to 16.
    return font.lfHeight == 0 ? 16 : std::abs(font.lfHeight);
}

int CharWidthOf(const LOGFONTW& font) {
    // Without a requested width a character is half the height, 8 for a height of 16; the lower
    // bound keeps a height of 1 from giving width 0.
    return font.lfWidth > 0 ? font.lfWidth : std::max(1, HeightOf(font) / 2);
}

}  // namespace

// The base class is told it is a memory context only for positive numbers, so the window (0) and
// the frame (-1) both count as window drawing.
RecordingContext::RecordingContext(std::shared_ptr<DrawingLog> log, SIZE size, int memoryNumber)
    : DrawingContext(nullptr, size, memoryNumber > 0),
      log_(std::move(log)),
      memoryNumber_(memoryNumber) {}

std::unique_ptr<DrawingContext> RecordingContext::MakeMemoryContext() {
    // The counter lives in the shared log and is raised before use, so contexts made from any
    // context of one log get different numbers. The new context starts at one pixel square, as a
    // new GDI memory context does.
    return std::make_unique<RecordingContext>(log_, SIZE{1, 1}, ++log_->memoryContexts);
}

std::string RecordingContext::Name() const {
    if (memoryNumber_ == kFrame) {
        return "frame";
    }
    return memoryNumber_ == 0 ? "window" : "memory " + std::to_string(memoryNumber_);
}

void RecordingContext::Append(const std::string& line) {
    // Lines of the plain window carry no prefix; others start with, for example, "[frame] " or
    // "[memory 2] ".
    std::string text = memoryNumber_ == 0 ? line : "[" + Name() + "] " + line;
    const RegionSet& clip = Clip();
    // A clip equal to the whole surface is not worth a mention. Any other is listed rectangle by
    // rectangle, and one that lets nothing through is written as "empty", so the primitive still
    // leaves its line.
    if (!(clip == RegionSet(SurfaceRect()))) {
        std::string rects;
        for (const RECT& rect : clip.Rects()) {
            rects += (rects.empty() ? "" : ";") + Rect(rect);
        }
        text += " clip " + (rects.empty() ? std::string("empty") : rects);
    }
    log_->lines.push_back(text);
}

void RecordingContext::PaintFill(const RECT& rect, COLORREF color) {
    Append("fill " + Rect(rect) + " " + Color(color));
}

void RecordingContext::PaintInvert(const RECT& rect) {
    Append("invert " + Rect(rect));
}

void RecordingContext::PaintLines(const std::vector<POINT>& points, const PenObject& pen) {
    Append("line " + Points(points) + " " + PenText(pen));
}

void RecordingContext::PaintPolygon(const std::vector<POINT>& points, const PenObject& pen,
                                    const BrushObject& brush) {
    Append("polygon " + Points(points) + " " + PenText(pen) + " " + BrushText(brush));
}

void RecordingContext::PaintEllipse(const RECT& bounds, const PenObject& pen,
                                    const BrushObject& brush) {
    Append("ellipse " + Rect(bounds) + " " + PenText(pen) + " " + BrushText(brush));
}

void RecordingContext::PaintText(POINT origin, std::u16string_view text, const LOGFONTW& font,
                                 COLORREF color, const std::vector<int>& advances) {
    // The height is logged as requested, sign included, not as HeightOf turns it; a weight of 0 is
    // written as FW_NORMAL.
    std::string line = "text " + Point(origin) + " \"" + FromUtf16(text, CP_UTF8) + "\" font \"" +
                       FromUtf16(FaceOf(font), CP_UTF8) + "\" " + std::to_string(font.lfHeight) +
                       " " + std::to_string(font.lfWeight == 0 ? FW_NORMAL : font.lfWeight);
    line += font.lfItalic != 0 ? " italic" : "";
    line += font.lfUnderline != 0 ? " underline" : "";
    line += " " + Color(color);
    // Advances are listed only when the caller gave them, so the lack of "dx" tells that the text
    // was drawn without its own spacing.
    if (!advances.empty()) {
        std::string dx;
        for (int advance : advances) {
            dx += (dx.empty() ? "" : ",") + std::to_string(advance);
        }
        line += " dx " + dx;
    }
    Append(line);
}

void RecordingContext::PaintBlock(const RECT& dest, DrawingContext* source, const RECT& sourceRect,
                                  DWORD rop, COLORREF pattern) {
    // Eight hex digits and the terminator.
    char code[9];
    std::snprintf(code, sizeof code, "%08X", static_cast<unsigned>(rop));
    std::string line = "blt " + Rect(dest) + " rop " + code;
    if (source != nullptr) {
        // The source may belong to another back end, in which case the cast gives null and it is
        // logged as "raster".
        auto* recording = dynamic_cast<RecordingContext*>(source);
        line += " from " + (recording != nullptr ? recording->Name() : std::string("raster")) +
                " " + Rect(sourceRect);
    }
    // The third byte is the operation's truth table: its high four bits are the results where the
    // pattern bit is 1, its low four where it is 0. The pattern matters only if the halves differ.
    // SRCCOPY has 0xCC, equal halves, so no colour is logged; PATCOPY has 0xF0, so it is.
    const DWORD ternary = (rop >> 16) & 0xFF;
    if ((((ternary >> 4) ^ ternary) & 0x0F) != 0) {
        line += " pattern " + Color(pattern);
    }
    Append(line);
}

void RecordingContext::PaintImage(POINT dest, const PixelImage&, const RECT& part, COLORREF blend,
                                  int percent) {
    // The image is not scaled: the size comes from the part. A part 4,0-20,16 placed at 10,20 is
    // logged as 10,20-26,36.
    const RECT placed{dest.x, dest.y, dest.x + part.right - part.left,
                      dest.y + part.bottom - part.top};
    std::string line = "image " + Rect(placed);
    if (percent > 0) {
        line += " blend " + Color(blend) + " " + std::to_string(percent) + "%";
    }
    Append(line);
}

TEXTMETRICW RecordingContext::Metrics(const LOGFONTW& font) {
    // The fields that do not depend on the fixed metrics come from the request; the assignments
    // below must follow, as they overwrite the sizes.
    TEXTMETRICW metrics = RequestedMetrics(font);
    const int height = HeightOf(font);
    metrics.tmHeight = height;
    metrics.tmAscent = height * 4 / 5;
    // The descent is the remainder, so that rounding never breaks ascent plus descent equals
    // height: 16 gives 12 and 4.
    metrics.tmDescent = height - metrics.tmAscent;
    metrics.tmAveCharWidth = CharWidthOf(font);
    metrics.tmMaxCharWidth = CharWidthOf(font);
    return metrics;
}

int RecordingContext::TextWidth(const LOGFONTW& font, std::u16string_view text) {
    // Counts UTF-16 units, so a character stored as a surrogate pair is two cells wide.
    return CharWidthOf(font) * static_cast<int>(text.size());
}

std::u16string RecordingContext::FaceOf(const LOGFONTW& font) {
    return std::u16string(font.lfFaceName);
}

}  // namespace platform
