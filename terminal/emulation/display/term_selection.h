// TermSelection: the selection of the shown session's text. It is kept in the session's
// view state as two points in view pixels and a mode, so that it survives a tab switch;
// here it is made from the mouse, shown in inverse video, kept in step with scrolling,
// dropped when its text changes, and turned into text. Finding text selects the match.
//
// Two flags are its own: selecting (the button is down and the selection follows the
// mouse, input paused and the mouse captured) and shown (a selection covering cells is
// on the screen).
//
// Used only on the user-interface thread of the view's window.
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"
#include "terminal/emulation/display/selection_cells.h"
#include "terminal/emulation/display/selection_drawing.h"
#include "terminal/emulation/display/term_painter.h"
#include "terminal/emulation/display/term_viewport.h"

class TermSelection {
public:
    TermSelection(TermViewport& viewport, TermPainter& painter)
        : viewport_(viewport), painter_(painter) {}
    TermSelection(const TermSelection&) = delete;
    TermSelection& operator=(const TermSelection&) = delete;

    // --- Making a selection ---------------------------------------------------------------

    // Begins a selection of a mode (TERM_SELECT_...) at a client point: the session stops
    // taking received data and the mouse is captured until the selection ends. Nothing
    // with /NOSELECT; mode 0 only stores the mode.
    void StartSelection(int mode, int x, int y);
    // Pauses input, captures the mouse and marks the selection as being made.
    void BeginSelecting();
    // Moves the end to a point (view pixels), redraws only the cells whose state changed
    // and shows the extent on the status bar.
    void ExtendSelection(TermDC dc, TermPoint point);
    // Ends the selection in progress (button released, or the tab or window left): it is
    // kept when it covers a cell, and then copied with "Copy On Select"; the mouse is
    // released and the session takes received data again.
    void EndSelection();
    // Selects from the oldest kept scrollback row to the bottom-right cell.
    void SelectAll();
    // Drops a selection without redrawing.
    void CancelSelection();

    bool IsSelecting() const { return selecting_; }
    bool IsSelectionShown() const { return selectionExists_; }

    // --- Following the screen ---------------------------------------------------------------

    // Drops a selection that touches the row (the row's text changed).
    void DropSelectionOnRow(int row);
    // Moves the selection up count rows with the text; false when that dropped it.
    bool ScrollSelectionUp(int count);
    // The screen moved the region's lines (ScrolledDown, LinesInserted, LinesDeleted): the
    // selection cannot follow them.
    void LoseToLineMove();
    // Draws the selected cells highlighted again (after a repaint).
    void HighlightSelection(TermDC dc);
    // Takes over the shown session's selection after a tab switch.
    void RestoreSelection();

    // --- The selection as cells and text ------------------------------------------------------

    // A selection exists and covers at least one cell.
    bool HasSelection();
    int GetSelectionMode() const;
    // The selection in cells, rows ordered (columns too in block mode); false without one.
    bool GetSelectionCells(int& firstRow, int& firstColumn, int& lastRow, int& lastColumn);
    // The selected text (AssembleSelectedText); empty without a selection.
    void GetSelectedText(std::u16string& text, bool lineEnds, bool trim);
    // The view's Copy: the selected text with line ends.
    void CopySelection(std::u16string& text);
    // The point (view pixels) lies on a selected cell.
    bool IsInSelection(int x, int y);
    // The cell under a point (view pixels); false without a session or font.
    bool CellAt(TermPoint point, SelectionPointCell& cell);

    // --- Finding --------------------------------------------------------------------------

    // Searches from row and column (TERM_FIND_... flags) over the kept scrollback and the
    // screen; a hit moves row and column past it and is kept for ShowFindResult.
    bool FindText(const YUnicodeString& pattern, platform::DWORD flags, int& row, int& column);
    // Selects and shows the last find match.
    void ShowFindResult();

private:
    SelectionMetrics SelectionMeasures();
    // The cells of the session's selection (or of other points in a mode).
    bool CurrentSelectionCells(SelectionCells& cells, int& mode);
    bool SelectionCellsOf(TermPoint anchor, TermPoint end, int mode, SelectionCells& cells);
    // Draws the cells of a draw list that are in view.
    void DrawCellList(TermDC dc, const std::vector<CellDraw>& draws);
    // Draws the visible selected cells of the selection with DrawCells flags.
    void DrawSelection(TermDC dc, const SelectionCells& cells, int mode, int flags);
    void ShowSelectionStatus(const SelectionCells* cells);
    // A new selection in the session's view state, on the text as the screen shows it now.
    void SetSelection(TermPoint anchor, TermPoint end, int mode);
    // Clears both flags and the session's selection; a selection being made also gives the
    // mouse and the input back.
    void DropSelection(bool redraw);

    TermViewport& viewport_;
    TermPainter& painter_;
    bool selecting_ = false;
    bool selectionExists_ = false;
    int findRow_ = 0;
    int findFirstColumn_ = 0;
    int findLastColumn_ = -1;
};
