// PrinterStream: the page printer. It prints text line by line on pages of the printer the
// session chose, in the session's font scaled to the printer, within margins given in
// inches, and draws each cell with its attributes (reverse, bold, underline, line drawing).
//
// Characters come one at a time (PutChar) or as the received bytes of pass-through
// printing (PrintReceived). A line holds at most kPrintLineLimit characters and ends at
// the printable right edge; TAB moves to the next multiple of 8; CR draws the line; LF and
// VT move down and start a new page past the printable bottom; FF ends the page. The
// document starts with the first character and ends when the stream is released, or when
// the stream stayed idle for its eject interval (Tick), after which the next character
// starts a new document. A line still being assembled is drawn before its page ends.
//
// Failures (no printer defaults, no device context, a job that cannot start) are reported
// once through the session; the stream then prints nothing and PutChar answers false.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/gdi_objects.h"
#include "platform/window/window_types.h"
#include "terminal/emulation/printer_stream_interface.h"
#include "terminal/session/printing/controller_end.h"
#include "terminal/session/printing/print_session.h"

// Page margins in inches.
struct PrintMargins {
    double left = 0.5;
    double right = 0.5;
    double top = 0.5;
    double bottom = 0.5;
};

class PrinterStream : public IPrinterStream {
public:
    // The longest line: longer ones continue on the next line.
    static constexpr std::size_t kPrintLineLimit = 1024;
    // Pixels per inch of the screen the session's font is measured on.
    static constexpr int kScreenPixelsPerInch = 96;
    // How far to the right bold characters are drawn again, in printer pixels.
    static constexpr int kBoldOffset = 5;

    PrinterStream(IPrintSession& session, const PrintMargins& margins,
                  const platform::LOGFONTW& font, std::string emulation, int idleEjectSeconds);
    ~PrinterStream() override;
    PrinterStream(const PrinterStream&) = delete;
    PrinterStream& operator=(const PrinterStream&) = delete;

    void GetText(std::u16string& text) override { text = text_; }
    bool PrintReceived(IReceiveSource& received) override;
    bool PutChar(char16_t ch, platform::BYTE attribute) override;
    void Abort() override;
    bool Tick() override;
    void FlushLine() override;

    bool IsFailed() const { return failed_; }

private:
    struct PrintCell {
        char16_t ch;
        platform::BYTE attribute;
    };

    void SetUpPrinter(const PrintSettings& settings, const PrintMargins& margins,
                      platform::LOGFONTW font);
    void Fail(const PrinterMessage& message, const std::vector<std::u16string>& inserts = {});
    bool StartDocument();
    void StartPageIfNeeded();
    void EndPageIfOpen();
    // Ends the page and the document (drawing the line in progress first).
    void EndDocument();
    void CarriageReturn();
    void LineFeed();
    void NewLine();
    // The character a cell prints as.
    char16_t GlyphOf(const PrintCell& cell) const;
    void DrawCell(const PrintCell& cell, int x, int y);

    IPrintSession& session_;
    PrintSettings settings_;
    ControllerEnd controllerEnd_;
    platform::HDC dc_ = nullptr;
    platform::HFONT font_ = nullptr;
    platform::HGDIOBJ previousFont_ = nullptr;
    bool failed_ = false;
    std::u16string text_;
    int lineHeight_ = 0;
    int charWidth_ = 0;
    int underlineOffset_ = 0;
    int physicalWidth_ = 0;
    int physicalHeight_ = 0;
    int physicalOffsetX_ = 0;
    int physicalOffsetY_ = 0;
    int printableLeft_ = 0;
    int printableRight_ = 0;
    int printableTop_ = 0;
    int printableBottom_ = 0;
    bool documentStarted_ = false;
    bool pageOpen_ = false;
    int pagesStarted_ = 0;
    int lineIndex_ = -1;
    bool unicodeLineDrawing_ = false;
    std::vector<PrintCell> line_;
    // The last characters put, as long as the longest end of controller mode.
    static constexpr std::size_t kRecentCharacters = 4;
    std::u16string recent_;
    char16_t lastChar_ = 0;
    int idleEjectSeconds_;
    platform::ULONGLONG lastOutput_;
};
