// TermEventHandler: the display and mouse layer between the shown session's screen and the
// window's view.
//
// It is the ITermDisplay of the shown session's screen: after every change it repaints
// exactly the affected cells, scrolls the window's pixels where the screen scrolled, keeps
// the view's vertical and horizontal scroll positions, draws and blinks the cursor and
// blinking text, and paints everything when the window asks. It sizes the terminal to the
// window under the session's resize mode and switches between the sessions of the tabs.
// It never draws itself: every primitive is an operation of one of the view's roles
// (term_view.h): the drawing surface, the frame, and the pointer and caret.
//
// Cell geometry: cell (row r, column k) of a line of size s starts at
// x = k * width(s) + x origin + left margin and y = r * cell height + y origin, where the
// origins are -(first column * width(0)) and -((hidden rows + scroll position) * height).
// A cell width or height of 0 means the view has no font yet: nothing is drawn and every
// row computation falls back to the configured rows.
//
// Used only on the user-interface thread of the view's window.
#pragma once

#include <memory>
#include <vector>

#include "foundation/counted_object.h"
#include "foundation/strings.h"
#include "platform/types.h"
#include "terminal/emulation/display/cell_painting.h"
#include "terminal/emulation/display/display_services.h"
#include "terminal/emulation/display/key_state.h"
#include "terminal/emulation/display/session_view_state.h"
#include "terminal/emulation/display/term_view.h"
#include "terminal/emulation/screen/term_display.h"
#include "terminal/emulation/screen/term_line.h"
#include "terminal/emulation/screen/term_screen.h"

// Scroll-bar codes of OnVScroll and OnHScroll.
constexpr int TERM_SB_LINEUP = 0;
constexpr int TERM_SB_LINEDOWN = 1;
constexpr int TERM_SB_PAGEUP = 2;
constexpr int TERM_SB_PAGEDOWN = 3;
constexpr int TERM_SB_THUMBPOSITION = 4;
constexpr int TERM_SB_THUMBTRACK = 5;

// Session scroll requests of ScrollView.
constexpr int TERM_SCROLL_LINE_UP = 5;
constexpr int TERM_SCROLL_LINE_DOWN = 6;
constexpr int TERM_SCROLL_PAGE_UP = 7;
constexpr int TERM_SCROLL_PAGE_DOWN = 8;
constexpr int TERM_SCROLL_HALF_PAGE_UP = 9;
constexpr int TERM_SCROLL_HALF_PAGE_DOWN = 10;
constexpr int TERM_SCROLL_TOP = 11;
constexpr int TERM_SCROLL_BOTTOM = 12;
constexpr int TERM_SCROLL_COLUMN_LEFT = 13;
constexpr int TERM_SCROLL_COLUMN_RIGHT = 14;
constexpr int TERM_SCROLL_PAGE_LEFT = 15;
constexpr int TERM_SCROLL_PAGE_RIGHT = 16;

// Option-change kinds of OnOptionsChanged.
constexpr int TERM_OPTIONS_FONT = 1;
constexpr int TERM_OPTIONS_COLUMNS = 2;
constexpr int TERM_OPTIONS_COLOR_SCHEME = 3;
constexpr int TERM_OPTIONS_RESET_FONT = 4;
constexpr int TERM_OPTIONS_SHOW_FIND_RESULT = 5;

class TermEventHandler final : public ITermDisplay {
public:
    // The wheel-scroll lines when the system setting cannot be read.
    static constexpr int kDefaultWheelScrollLines = 3;
    // The smallest terminal that sizing to the window gives.
    static constexpr int kMinimumRows = 5;
    static constexpr int kMinimumColumns = 20;

    // The view's roles, the options and the command line outlive the handler. The left
    // margin is the surface's metric TERM_METRIC_LEFT_MARGIN ("View Left Margin"), read
    // here once.
    TermEventHandler(TermViewRoles view, platform::UINT codePage, IDisplayOptions& options,
                     IDisplayCommandLine& commandLine);
    TermEventHandler(const TermEventHandler&) = delete;
    TermEventHandler& operator=(const TermEventHandler&) = delete;
    ~TermEventHandler() override;

    // --- ITermDisplay ---------------------------------------------------------------------

    void RedrawCells(int row, int firstColumn, int lastColumn) override;
    void RedrawRange(int firstRow, int firstColumn, int lastRow, int lastColumn) override;
    void UpdateCursor(bool show) override;
    void ScrolledUp(int count) override;
    void ScrolledDown() override;
    void ScrollbackChanged() override;
    void LinesInserted(int row, int count) override;
    void LinesDeleted(int row, int count) override;
    void RedrawRows(int firstRow, int lastRow) override;
    void RedrawAll() override;
    int GetCellWidth(int lineSize) override;
    int GetCellHeight() override;
    platform::UINT GetCodePage() override { return codePage_; }
    // The code page of the window font's character set, given by the view whenever it
    // makes its fonts.
    void SetCodePage(platform::UINT codePage) { codePage_ = codePage; }
    int GetHiddenRows() override;
    // A batch of received data takes the cursor off and draws it again at its end.
    void BeginBatch() override { UpdateCursor(false); }
    void EndBatch() override { UpdateCursor(true); }

    // --- Painting (term_event_handler_paint.cpp) -----------------------------------------

    // The window's paint handler.
    void Paint(TermDC dc);
    // The one routine that puts cells on the screen: columns first..last of the row's
    // line, with TERM_DRAW_... flags.
    void DrawCells(TermDC dc, int row, const TermLine& line, int firstColumn, int lastColumn,
                   int flags);
    // Set by the view: "Use Unicode Line Drawing" is on and the font has no line-drawing
    // glyphs of its own.
    void SetUnicodeLineDrawing(bool on) { useUnicodeLineDrawing_ = on; }

    // --- The cursor and blinking (term_event_handler_cursor.cpp) -------------------------

    // Marks the cursor shown (when the screen's cursor is visible) and draws it when the
    // view may show a cursor.
    void ShowCursor(TermDC dc);
    // Removes the cursor; with clearShown it is no longer meant to be on screen.
    void HideCursor(TermDC dc, bool clearShown);
    void DrawCursor(TermDC dc, bool show);
    // The cursor's rectangle in client pixels; false when there is no session or font.
    bool GetCursorRect(TermRect& rect);
    // Told by the view after it made new fonts while "Use System Caret" is on: the caret
    // takes the new cell size at its next use. Whether the caret is used at all follows
    // the global option.
    void SetUseSystemCaret(bool on);
    // The view's blink timer (timer 2).
    void OnBlinkTimer();
    void OnSetFocus(platform::DWORD messageTime);
    void OnKillFocus();

    // --- View scrolling (term_event_handler_scroll.cpp) ----------------------------------

    // Scrolls the view so that row position is at the top (0 = the bottom of the screen).
    void ScrollTo(int position);
    void ScrollToColumn(int column);
    void OnVScroll(int position, int code);
    void OnHScroll(int position, int code);
    void OnMouseWheel(bool down);
    // A scroll request of a session (TERM_SCROLL_...); false for other codes or when the
    // session is not the shown one.
    bool ScrollView(int request, IDisplaySession* session);
    // The system's wheel-scroll lines (0 or less: one screen per notch), set by the view at
    // start and when the system settings change.
    void SetWheelScrollLines(int lines) { wheelScrollLines_ = lines; }

    // --- Colour schemes and options (term_event_handler_options.cpp) ----------------------

    // Takes a copy of the scheme.
    void SetColorScheme(const TermColorScheme& scheme) { colorScheme_ = scheme; }
    // Take the scheme and repaint, unless the command line names a scheme.
    void SetColorSchemeByName(const YUnicodeString& name);
    void ApplyColorScheme(const TermColorScheme& scheme);
    // The scheme in use is this one, all 68 bytes of it.
    bool ColorSchemeEquals(const TermColorScheme& scheme) const { return colorScheme_ == scheme; }
    // After the session's options changed, and when a session is shown.
    void ApplySessionOptions();
    // A change forwarded by the view (TERM_OPTIONS_...).
    void OnOptionsChanged(int kind, int value, const YUnicodeString& name);

    // --- Sizing and sessions (term_event_handler_sizing.cpp) ----------------------------

    // The window's size message (TERM_SIZE_...).
    void OnSize(platform::UINT type, int width, int height);
    // Stored unless the frame is maximised.
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    // Drops the selection and has the frame fit a client area of the stored size.
    void FitWindow(int flag);
    void OnFontChanged(bool refit);
    // The host's 80/132-column switch.
    void OnColumnsChanged(int columns);
    void ResetFont();
    // Shows another session; its screen reports to this handler from now on.
    void SetSession(IDisplaySession* session);
    // The tab is being hidden / shown.
    void DetachSession();
    void AttachSession();
    // Rows shown in the window: "Rows", or fewer in a window too small for them.
    int GetVisibleRows();

    // --- State for the view and the session -----------------------------------------------

    int GetScrollPosition() const { return scrollPosition_; }
    int GetFirstColumn() const { return firstColumn_; }
    int GetClientWidth() const { return clientWidth_; }
    int GetClientHeight() const { return clientHeight_; }
    bool IsCursorShown() const { return cursorShown_; }
    bool IsSelecting() const { return selecting_; }
    bool IsSelectionShown() const { return selectionExists_; }
    TermPoint GetLastMousePoint() const { return lastMousePoint_; }

    // The keyboard state that the session's key handling keeps with the view.
    TermKeyState& GetKeyState() { return keyState_; }

    // --- Selection and copy (term_event_handler_selection.cpp)
    // The display calls these hooks:
    // Drops a selection that touches the row (the row's text changed).
    void DropSelectionOnRow(int row);
    // Moves the selection up count rows with the text; false when that dropped it.
    bool ScrollSelectionUp(int count);
    // Draws the selected cells highlighted again (after a repaint).
    void HighlightSelection(TermDC dc);
    // Drops a selection without redrawing.
    void CancelSelection();
    // Takes over the shown session's selection after a tab switch.
    void RestoreSelection();
    // Selects and shows the last find match.
    void ShowFindResult();

    // Begins a selection of a mode (TERM_SELECT_...) at a client point: the session stops
    // taking received data and the mouse is captured until the selection ends. Nothing
    // with /NOSELECT; mode 0 only stores the mode.
    void StartSelection(int mode, int x, int y);
    // Moves the end to a point (view pixels), redraws only the cells whose state changed
    // and shows the extent on the status bar.
    void ExtendSelection(TermDC dc, TermPoint point);
    // Ends the selection in progress (button released, or the tab or window left): it is
    // kept when it covers a cell, and then copied with "Copy On Select"; the mouse is
    // released and the session takes received data again.
    void EndSelection();
    // Selects from the oldest kept scrollback row to the bottom-right cell.
    void SelectAll();
    // A selection exists and covers at least one cell.
    bool HasSelection();
    int GetSelectionMode() const;
    // The selection in cells, rows ordered (columns too in block mode); false without one.
    bool GetSelectionCells(int& firstRow, int& firstColumn, int& lastRow, int& lastColumn);
    // The selected text in the session's character set; empty without a selection.
    void GetSelectedText(YString& text, bool lineEnds, bool trim);
    // The view's Copy: the selected text with line ends.
    void CopySelection(YString& text);
    // The point (view pixels) lies on a selected cell.
    bool IsInSelection(int x, int y);
    // Searches from row and column (TERM_FIND_... flags) over the kept scrollback and the
    // screen; a hit moves row and column past it and is kept for ShowFindResult.
    bool FindText(const YUnicodeString& pattern, platform::DWORD flags, int& row, int& column);

private:
    struct SelectionMetrics SelectionMeasures();
    // The cells of the session's selection (or of other points in a mode).
    bool CurrentSelectionCells(struct SelectionCells& cells, int& mode);
    bool SelectionCellsOf(TermPoint anchor, TermPoint end, int mode, struct SelectionCells& cells);
    // Draws the cells of a draw list that are in view.
    void DrawCellList(TermDC dc, const std::vector<struct CellDraw>& draws);
    // Draws the visible selected cells of the selection with DrawCells flags.
    void DrawSelection(TermDC dc, const struct SelectionCells& cells, int mode, int flags);
    void ShowSelectionStatus(const struct SelectionCells* cells);
    // A new selection in the session's view state, on the text as the screen shows it now.
    void SetSelection(TermPoint anchor, TermPoint end, int mode);
    // Pauses input, captures the mouse and marks the selection as being made.
    void BeginSelecting();
    // Clears both flags and the session's selection; a selection being made also gives the
    // mouse and the input back.
    void DropSelection(bool redraw);
    TermPoint ClientToViewPoint(int x, int y);
    bool IsViewRowVisible(int row);

public:
    // --- Mouse input and URLs (term_event_handler_mouse.cpp)

    // A click this soon after the window got the focus only activated it.
    static constexpr platform::DWORD kFocusClickMilliseconds = 500;
    // A press this soon after a double-click is the third click of a line selection.
    static constexpr platform::DWORD kTripleClickMilliseconds = 500;

    // The view's mouse messages: MK_... flags and client coordinates. Each goes to the host
    // as a report while it has mouse reporting on, else to the local actions; Shift forces
    // the local actions in mode 9, or always with "Shift Forces Local Mouse Operations".
    void OnLButtonDown(platform::UINT flags, int x, int y, platform::DWORD messageTime);
    void OnLButtonDblClk(platform::UINT flags, int x, int y, platform::DWORD messageTime);
    void OnLButtonUp(platform::UINT flags, int x, int y);
    void OnMButtonDown(platform::UINT flags, int x, int y);
    void OnRButtonDown(platform::UINT flags, int x, int y);
    // The middle and the right button's release.
    void OnOtherButtonUp(platform::UINT flags, int x, int y);
    // True when the double-click went to the host (else the view handles it).
    bool OnMButtonDblClk(platform::UINT flags, int x, int y);
    bool OnRButtonDblClk(platform::UINT flags, int x, int y);
    // Also the ticks of the autoscroll timer, which repeat the last move.
    void OnMouseMove(platform::UINT flags, int x, int y);
    // Extends the selection being made to a client point, scrolling the view a row when the
    // point is above or below the window; finishes it when the button is already up.
    void DragTo(int x, int y, bool buttonDown);

    // The first URL from the column on, and the URL that covers the column (see
    // url_finder.h): start column on the row, end column on endRow.
    bool FindUrl(int row, int column, int& start, int& end, int& endRow);
    bool FindUrlCovering(int row, int column, int& start, int& end, int& endRow);
    // The selected text (trimmed, without line ends) when the point (view pixels) lies in
    // the selection, else the URL under it, converted with the session's code page.
    bool OpenUrlAt(YUnicodeString& text, int x, int y);
    // Opens that text with the URL opener; false when there is none or it failed.
    bool OpenUrlAt(int x, int y);
    // The application's browser opener (may be null: nothing is opened).
    void SetUrlOpener(IUrlOpener* opener) { urlOpener_ = opener; }

private:
    // Whether a press or a release goes to the host now (mouse_actions.h); a press's flags
    // lose Shift when it forces a local action.
    bool ReportsPressNow(platform::UINT& flags);
    bool ReportsReleaseNow(platform::UINT flags);
    // The reports to the host; nothing while the session is locked or off the screen.
    void SendMousePress(int x, int y, int button, platform::UINT flags);
    void SendMouseRelease(int x, int y);
    void SendMouseMotion(int x, int y, platform::UINT flags);
    // The screen cell a report at a client point names; false without a session, while it
    // is locked, or for a point off the screen's rows.
    bool MouseCell(int x, int y, int& row, int& column);
    int MouseTrackingMode();

    IUrlOpener* urlOpener_ = nullptr;
    // A double-click has been seen (its time is lastDoubleClickTime_).
    bool doubleClickSeen_ = false;
    // The next move to the last point repeats it (the autoscroll timer's tick).
    bool repeatMove_ = false;

private:
    // --- Helpers of the display (term_event_handler.cpp and the files above) -------------

    TermScreen* Screen() const;
    SessionViewState* ViewState() const;
    // Gives the shown session's screen back to NullDisplay.
    void ReleaseScreen();
    // ScrolledDown, LinesInserted, LinesDeleted: the selection's lines moved under it.
    void LoseSelectionToLineMove();
    DisplaySessionOptions SessionOptions() const;
    bool HasFontMetrics();
    // Recomputes the x and y origins from the scroll positions.
    void RecomputeOrigins();
    // The pixel top of a row, from the current origins.
    int RowTop(int row) const { return row * cellHeight_ + yOrigin_; }
    // Rows that fit in the client height (the configured rows without a font).
    int RowsThatFit();
    // The colour behind the cells: the scheme's normal background, or its normal
    // foreground under whole-screen reverse video.
    COLORREF SchemeScreenBackground() const;
    // The colour of the margins and of the area below the rows.
    COLORREF MarginColor() const;
    // How cells drawn with the DrawCells flags look now.
    CellPaintStyle PaintStyle(int flags) const;
    // Scrolls to the bottom when "Scroll To Bottom On Output" is on.
    void ScrollToBottomOnOutput();
    // Invalidates the full-width rectangle of rows first..last.
    void InvalidateRows(int firstRow, int lastRow);
    // The width painted: the client width, or the cells' width when that is larger.
    int PaintedWidth();
    // The full-width rectangle of rows first..last.
    TermRect RegionRect(int firstRow, int lastRow);
    // Returns a scrolled-back view to the bottom and invalidates everything; false when it
    // was at the bottom.
    bool ReturnToBottom();
    // LinesInserted and LinesDeleted: the region's pixels from the row move down (inserted)
    // or up by count rows.
    void MoveRegionLines(int row, int count, bool inserted);
    void InvalidateAll() { surface_.InvalidateRect(nullptr); }
    // Nothing more to do for changes in the scrolling region: the view is scrolled back by
    // a whole screen or more.
    bool IsScrolledBackOneScreen() const;
    void UpdateScrollRanges();
    void DrawCursorSpan(TermDC dc, const TermRect& rect, bool show);
    void PageColumns(int direction);
    // The session's "Rows" x "Cols" in client pixels.
    void ConfiguredClientSize(int& width, int& height);
    void ReloadUserFontMap();

    ITermSurface& surface_;
    ITermFrame& frame_;
    ITermPointer& pointer_;
    YUnknownPointer<IDisplaySession> session_;
    TermColorScheme colorScheme_;
    bool useUnicodeLineDrawing_ = false;
    int leftMargin_ = 0;
    bool cursorShown_ = false;
    bool selecting_ = false;
    bool selectionExists_ = false;
    platform::UINT codePage_;
    bool recreateCaret_ = true;
    platform::DWORD blinkCount_ = 0;
    int scrollPosition_ = 0;
    int firstColumn_ = 0;
    int xOrigin_ = 0;
    int yOrigin_ = 0;
    platform::DWORD lastDoubleClickTime_ = 0;
    platform::DWORD focusTime_ = 0;
    TermPoint lastMousePoint_;
    TermPoint previousMousePoint_;
    bool hasFocus_ = false;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int findRow_ = 0;
    int findFirstColumn_ = 0;
    int findLastColumn_ = -1;
    TermKeyState keyState_;

    IDisplayOptions& options_;
    IDisplayCommandLine& commandLine_;
    int wheelScrollLines_ = kDefaultWheelScrollLines;
    // The cell height as last read from the view (0: no font).
    int cellHeight_ = 0;
    // The session's user font map, loaded when the session is shown or its options change.
    std::shared_ptr<const UserFontMap> userFontMap_;
};
