// The page printer's printer, font and page geometry, and the drawing of its lines.
#include <cmath>

#include "platform/drawing/gdi_contexts.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text_output.h"
#include "platform/printing/printer_dc.h"
#include "platform/printing/printer_defaults.h"
#include "platform/text.h"
#include "terminal/emulation/display/display_glyphs.h"
#include "terminal/emulation/screen/term_line.h"
#include "terminal/session/printing/printer_messages.h"
#include "terminal/session/printing/printer_stream.h"

namespace {

// Pixels of `inches` at the resolution, rounded as the printer's margins are.
int PrintInchesToPixels(double inches, int pixelsPerInch) {
    // Adding 0.5 before the cast rounds values from zero up to the nearest pixel: 0.3 inches at
    // 203 per inch gives 60.9, then 61.4, then 61.
    return static_cast<int>(pixelsPerInch * inches + 0.5);
}

// Only the first five characters count, in either case, so "VT100 Bold" matches; the length test
// rules out shorter names.
bool PrintFaceIsVt100(const char16_t* face) {
    const std::u16string_view name(face);
    return name.size() >= 5 && platform::CompareNoCase(name.substr(0, 5), u"vt100") == 0;
}

}  // namespace

// Runs once, from the constructor. Both early returns go through Fail, so PutChar then refuses
// everything, and dc_ and font_ are still null for the destructor to skip. `font` is a copy, free
// to be changed here.
void PrinterStream::SetUpPrinter(const PrintSettings& settings, const PrintMargins& margins,
                                 platform::LOGFONTW font) {
    // What is printed on follows from the application's printer once the session's choice
    // is made; a choice that fell back leaves the system's default printer.
    session_.SelectPrinter(settings.printerName, settings.orientation, settings.paperSize,
                           settings.paperSource);
    platform::PrinterDefaults defaults;
    if (!platform::GetPrinterDefaults(&defaults)) {
        Fail(kPrinterDefaultsFailed);
        return;
    }
    dc_ = platform::CreateDCW(nullptr, defaults.printerName.c_str(), nullptr, &defaults.mode);
    if (dc_ == nullptr) {
        Fail(kPrinterContextFailed);
        return;
    }
    const int pixelsX = platform::GetDeviceCaps(dc_, platform::LOGPIXELSX);
    const int pixelsY = platform::GetDeviceCaps(dc_, platform::LOGPIXELSY);

    // The session's font, scaled from the screen to the printer on each axis.
    if (settings.oemCharacterSet) {
        font.lfCharSet = platform::OEM_CHARSET;
    }
    // A height of -16 at 600 pixels per inch becomes -16 * 600 / 96 = -100. The sign is kept, and
    // a width of 0 stays 0, which leaves the width to the font mapper.
    font.lfHeight = platform::MulDiv(font.lfHeight, pixelsY, kScreenPixelsPerInch);
    font.lfWidth = platform::MulDiv(font.lfWidth, pixelsX, kScreenPixelsPerInch);
    font_ = platform::CreateFontIndirectW(&font);
    // Must come before GetTextMetricsW, which measures the font selected in the context; the old
    // font is kept for the destructor to put back.
    previousFont_ = platform::SelectObject(dc_, font_);
    platform::TEXTMETRICW metrics{};
    platform::GetTextMetricsW(dc_, &metrics);
    charWidth_ = metrics.tmMaxCharWidth;
    lineHeight_ = metrics.tmHeight + metrics.tmExternalLeading;
    // Half the descent above the cell's bottom: a line height of 120 with a descent of 24 gives
    // 108.
    underlineOffset_ = lineHeight_ - metrics.tmDescent / 2;

    // The page: printable edges in device units, from the printable area's corner.
    physicalOffsetX_ = platform::GetDeviceCaps(dc_, platform::PHYSICALOFFSETX);
    physicalOffsetY_ = platform::GetDeviceCaps(dc_, platform::PHYSICALOFFSETY);
    physicalWidth_ = platform::GetDeviceCaps(dc_, platform::PHYSICALWIDTH);
    physicalHeight_ = platform::GetDeviceCaps(dc_, platform::PHYSICALHEIGHT);
    // Margins count from the paper's edge, but device coordinates start at the printable corner,
    // hence the subtraction. With 0.5 inch margins at 600 per inch, an offset of 100 and a paper
    // width of 5100, left is 300 - 100 = 200 and right is 5100 - 300 - 100 = 4700.
    printableLeft_ = PrintInchesToPixels(margins.left, pixelsX) - physicalOffsetX_;
    printableRight_ =
        physicalWidth_ - PrintInchesToPixels(margins.right, pixelsX) - physicalOffsetX_;
    printableTop_ = PrintInchesToPixels(margins.top, pixelsY) - physicalOffsetY_;
    printableBottom_ =
        physicalHeight_ - PrintInchesToPixels(margins.bottom, pixelsY) - physicalOffsetY_;

    unicodeLineDrawing_ = settings.useUnicodeLineDrawing && !PrintFaceIsVt100(font.lfFaceName);
}

// The order decides: line drawing wins over Wyse graphics, and both win over the session's
// character map. The range tests ensure that narrowing to `byte` loses nothing where it is used;
// characters above 0xFF print unchanged.
char16_t PrinterStream::GlyphOf(const PrintCell& cell) const {
    const auto byte = static_cast<platform::BYTE>(cell.ch);
    if (cell.ch <= 0x7F && (cell.attribute & TERM_ATTR_LINE_DRAWING)) {
        return unicodeLineDrawing_ ? DecLineDrawingToUnicode(byte) : DecLineDrawingToFont(byte);
    }
    if (cell.ch <= 0xFF && (cell.attribute & TERM_ATTR_WYSE_GRAPHICS)) {
        return unicodeLineDrawing_ ? WyseGraphicsToUnicode(byte) : WyseGraphicsToFont(byte);
    }
    if (settings_.characterMap && cell.ch <= 0xFF) {
        return (*settings_.characterMap)[byte];
    }
    return cell.ch;
}

void PrinterStream::DrawCell(const PrintCell& cell, int x, int y) {
    const bool reverse = (cell.attribute & TERM_ATTR_REVERSE) && !settings_.forceBlackOnWhite;
    const platform::COLORREF ink = reverse ? platform::RGB(255, 255, 255) : platform::RGB(0, 0, 0);
    const platform::COLORREF paper =
        reverse ? platform::RGB(0, 0, 0) : platform::RGB(255, 255, 255);
    const platform::RECT box{x, y, x + charWidth_, y + lineHeight_};
    platform::HBRUSH background = platform::CreateSolidBrush(paper);
    platform::FillRect(dc_, &box, background);
    platform::DeleteObject(background);

    const char16_t glyph = GlyphOf(cell);
    platform::SetTextColor(dc_, ink);
    // The box is already filled with the paper colour, so the glyph is drawn without a background
    // of its own.
    platform::SetBkMode(dc_, platform::TRANSPARENT);
    platform::TextOutW(dc_, x, y, &glyph, 1);
    if (cell.attribute & TERM_ATTR_BOLD) {
        platform::TextOutW(dc_, x + kBoldOffset, y, &glyph, 1);
    }
    if (cell.attribute & TERM_ATTR_UNDERLINE) {
        platform::HPEN pen = platform::CreatePen(platform::PS_SOLID, 1, ink);
        platform::HGDIOBJ previous = platform::SelectObject(dc_, pen);
        platform::MoveToEx(dc_, x, y + underlineOffset_, nullptr);
        platform::LineTo(dc_, x + charWidth_, y + underlineOffset_);
        // The pen has to leave the context before it can be deleted.
        platform::SelectObject(dc_, previous);
        platform::DeleteObject(pen);
    }
}

// Draws the line at the current row but leaves line_ filled, so CarriageReturn and EndDocument
// clear it afterwards; otherwise the same text would be drawn again.
void PrinterStream::FlushLine() {
    if (failed_ || line_.empty() || !documentStarted_) {
        return;
    }
    StartPageIfNeeded();
    // Valid only once a page is open, as lineIndex_ is -1 before. Row 3 with a top of 200 and a
    // line height of 120 lands at 560.
    const int y = printableTop_ + lineIndex_ * lineHeight_;
    for (std::size_t i = 0; i < line_.size(); ++i) {
        DrawCell(line_[i], printableLeft_ + static_cast<int>(i) * charWidth_, y);
    }
}
