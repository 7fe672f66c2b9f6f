// ITermDisplay: how a screen buffer tells its display what changed, and NullDisplay, the
// display of every screen whose session is not shown.
//
// The screen never draws. Each change that alters what is visible is reported through the
// display attached to it; a screen without a display reports to NullDisplay::Instance(),
// and the view re-reads the whole screen when it attaches again. Rows are screen rows
// (0 at the top of the visible screen, negative into the scrollback); columns are 0-based
// and ranges are inclusive. All calls come on the user-interface thread of the window
// that holds the session. The cell geometry, the code page and the rows the window cannot
// show are the view's viewport's (term_viewport.h), which the display's parts ask directly.
#pragma once

#include "platform/types.h"

class ITermDisplay {
public:
    virtual ~ITermDisplay() = default;

    // Slot 0: cells first..last of one row changed (one call per run of printed text).
    virtual void RedrawCells(int row, int firstColumn, int lastColumn) = 0;
    // Slot 1: a range changed; over several rows the whole width of each row.
    virtual void RedrawRange(int firstRow, int firstColumn, int lastRow, int lastColumn) = 0;
    // Slot 2: draw (show) or remove the cursor at the screen's cursor position. Called by
    // the window document and the view, never by the screen.
    virtual void UpdateCursor(bool show) = 0;
    // Slot 3: the screen scrolled up by count lines.
    virtual void ScrolledUp(int count) = 0;
    // Slot 4: the scrolling region scrolled down by one line.
    virtual void ScrolledDown() = 0;
    // Slot 5: the number of scrollback lines in use changed without a scroll.
    virtual void ScrollbackChanged() = 0;
    // Slot 6: count lines were inserted at row.
    virtual void LinesInserted(int row, int count) = 0;
    // Slot 7: count lines were deleted at row.
    virtual void LinesDeleted(int row, int count) = 0;
    // Slot 8: whole rows first..last changed.
    virtual void RedrawRows(int firstRow, int lastRow) = 0;
    // Slot 9: everything changed.
    virtual void RedrawAll() = 0;
    // Slots 10 and 11: a batch of received data begins and ends changing the screen (the
    // interpreter's run of received bytes). A shown screen takes its cursor off for the
    // batch and draws it again at its end.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;
};

// Does nothing. One instance serves every screen.
class NullDisplay final : public ITermDisplay {
public:
    static NullDisplay& Instance();

    void RedrawCells(int, int, int) override {}
    void RedrawRange(int, int, int, int) override {}
    void UpdateCursor(bool) override {}
    void ScrolledUp(int) override {}
    void ScrolledDown() override {}
    void ScrollbackChanged() override {}
    void LinesInserted(int, int) override {}
    void LinesDeleted(int, int) override {}
    void RedrawRows(int, int) override {}
    void RedrawAll() override {}
    void BeginBatch() override {}
    void EndBatch() override {}
};
