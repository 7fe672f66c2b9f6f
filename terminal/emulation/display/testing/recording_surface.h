// RecordingSurface: a drawing-surface and scroll-bar role for tests with fixed metrics and a
// cell canvas.
//
// It maps every text and fill call back to cells, so that tests assert on glyphs and
// colours rather than pixels. Its canvas is a grid of slots 8 pixels wide and 16 high whose
// column 0 starts at the left margin: slot (column k, row r) covers x = 3 + 8k .. 3 + 8k + 7
// and y = 16r .. 16r + 15 (a double-width cell covers two slots). Invalidated rectangles
// accumulate; UpdateWindow paints them through the attached handler's Paint with the clip
// box, and drawing on a paint context is clipped to it. ScrollWindow moves canvas slots and
// invalidates what it uncovers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terminal/emulation/display/term_scroll_bars.h"
#include "terminal/emulation/display/term_surface.h"
#include "terminal/emulation/display/testing/recording_log.h"

class TermEventHandler;

// One slot of the canvas.
struct CanvasCell {
    char16_t glyph = u' ';
    COLORREF foreground = 0;
    COLORREF background = 0;
    int flags = 0;       // TERM_TEXT_... of the run that drew it
    bool wide = false;   // drawn with DrawTextRunW
    bool drawn = false;  // some call has drawn or filled it since the last ClearCanvas
};

class RecordingSurface : public ITermSurface, public ITermScrollBars {
public:
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 16;
    static constexpr int kLeftMargin = 3;

    // A canvas of columns x rows slots; the client size starts as its pixel size.
    RecordingSurface(RecordingLog& log, int columns, int rows);
    ~RecordingSurface() override;

    // The handler whose Paint UpdateWindow calls (may be null: then nothing is painted).
    void SetHandler(TermEventHandler* handler) { handler_ = handler; }

    // --- The canvas -----------------------------------------------------------------------

    const CanvasCell& Cell(int column, int row) const;
    // The glyphs of a canvas row as UTF-8 (each wide glyph encoded), trailing blanks kept.
    std::string RowText(int row) const;
    // Forgets everything drawn (every slot blank, not drawn).
    void ClearCanvas();
    int CanvasColumns() const { return columns_; }
    int CanvasRows() const { return rows_; }

    // --- Metrics (settable to model another font, or none) -----------------------------------

    int cellWidths[4] = {kCellWidth, 2 * kCellWidth, 2 * kCellWidth, 2 * kCellWidth};
    int lineHeight = kCellHeight;
    int leftMargin = kLeftMargin;
    // Every GetFontMetric call counts here.
    int metricReads = 0;
    // The client area: what a null rectangle invalidates or scrolls.
    int clientWidth;
    int clientHeight;

    // --- Recorded state ---------------------------------------------------------------------

    // Rectangles invalidated and not yet painted.
    std::vector<TermRect> invalid;
    // Every Paint: its clip box.
    std::vector<TermRect> paints;
    int verticalScrollPos = 0;
    int horizontalScrollPos = 0;
    int verticalRangeUpdates = 0;
    int horizontalRangeUpdates = 0;
    int selectedFont = -1;
    int openContexts = 0;
    // What DeferringPass answers: not 0, the surface models that pass over received output.
    unsigned deferringPass = 0;

    // --- ITermSurface -------------------------------------------------------------------------

    TermDC CreateClientDC() override;
    void ReleaseClientDC(TermDC dc) override;
    void SelectTermFont(TermDC dc, int index) override;
    void RestoreFont(TermDC dc) override;
    void DrawTextRunA(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                      int cellHeight, const char* text, int count) override;
    void DrawTextRunW(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                      int cellHeight, const char16_t* text, int count) override;
    void FillSolidRect(TermDC dc, const TermRect& rect, COLORREF color) override;
    bool GetSimpleClipBox(TermDC dc, TermRect& rect) override;
    int GetFontMetric(int index) override;
    unsigned DeferringPass() const override { return deferringPass; }
    void InvalidateRect(const TermRect* rect) override;
    void UpdateWindow() override;
    void ScrollWindow(int dx, int dy, const TermRect* rect, const TermRect* clip) override;
    void SetVerticalScrollPos(int position) override;
    void UpdateVerticalScrollBar() override { ++verticalRangeUpdates; }
    void UpdateHorizontalScrollBar() override { ++horizontalRangeUpdates; }
    void SetHorizontalScrollPos(int position) override;

private:
    struct Context;

    // The slots whose top-left pixel lies in an area (empty: first > last).
    struct SlotRange {
        int firstColumn = 0;
        int lastColumn = -1;
        int firstRow = 0;
        int lastRow = -1;
    };

    CanvasCell& MutableCell(int column, int row);
    SlotRange SlotsOf(const TermRect& area) const;
    TermRect ClientRect() const { return {0, 0, clientWidth, clientHeight}; }
    // Runs fn on every slot whose top-left pixel lies in the rectangle and in the clip.
    template <class Fn>
    void ForSlots(const TermRect& rect, const Context* context, Fn fn);
    void DrawRun(TermDC dc, COLORREF fg, COLORREF bg, int flags, int x, int y, int cellWidth,
                 int cellHeight, const char16_t* text, int count, bool wide);
    void Log(std::string line) { log_.calls.push_back(std::move(line)); }

    RecordingLog& log_;
    int columns_;
    int rows_;
    std::vector<CanvasCell> canvas_;
    TermEventHandler* handler_ = nullptr;
    std::vector<std::unique_ptr<Context>> contexts_;
};
