// TermEventHandler: the display and mouse layer between the shown session's screen and the
// window's view.
//
// It is the ITermDisplay of the shown session's screen: after every change it repaints
// exactly the affected cells, scrolls the window's pixels where the screen scrolled and
// keeps the view's scroll positions, and paints everything when the window asks. It sizes
// the terminal to the window under the session's resize mode, applies option changes and
// switches between the sessions of the tabs. Its parts are objects of their own, which
// the view and the session reach through it: the viewport (the shown session, the scroll
// positions and the cell geometry), the painter (cells, the cursor and blinking), the
// selection and the mouse. None of them draws itself: every primitive is an operation of
// one of the view's roles (term_view_roles.h): the drawing surface, the frame, and the pointer
// and caret.
//
// Used only on the user-interface thread of the view's window.
#pragma once

#include <optional>

#include "foundation/strings.h"
#include "platform/types.h"
#include "terminal/emulation/display/display_services.h"
#include "terminal/emulation/display/key_state.h"
#include "terminal/emulation/display/term_mouse.h"
#include "terminal/emulation/display/term_painter.h"
#include "terminal/emulation/display/term_selection.h"
#include "terminal/emulation/display/term_view_roles.h"
#include "terminal/emulation/display/term_viewport.h"
#include "terminal/emulation/screen/term_display.h"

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

    // The view's roles, the options and the command line outlive the handler.
    TermEventHandler(TermViewRoles view, platform::UINT codePage, IDisplayOptions& options,
                     IDisplayCommandLine& commandLine);
    TermEventHandler(const TermEventHandler&) = delete;
    TermEventHandler& operator=(const TermEventHandler&) = delete;
    ~TermEventHandler() override;

    // --- The parts --------------------------------------------------------------------------

    TermViewport& Viewport() { return viewport_; }
    TermPainter& Painter() { return painter_; }
    TermSelection& Selection() { return selection_; }
    TermMouse& Mouse() { return mouse_; }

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
    // A batch of received data takes the cursor off and draws it again at its end. While a
    // batch runs on a surface that draws later, the runs printed on one row are marked as
    // one span of cells (MarkCells).
    void BeginBatch() override;
    void EndBatch() override;

    // --- The window's messages -------------------------------------------------------------

    // The window's paint handler: the cells, the cursor and the selection.
    void Paint(TermDC dc);
    // The view's blink timer (timer 2).
    void OnBlinkTimer();
    void OnSetFocus(platform::DWORD messageTime);
    void OnKillFocus();

    // --- Scroll bars, the wheel and the session's scroll requests (term_event_handler_scroll.cpp)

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

    // Take the scheme and repaint, unless the command line names a scheme.
    void SetColorSchemeByName(const YUnicodeString& name);
    void ApplyColorScheme(const TermColorScheme& scheme);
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

    // The keyboard state that the session's key handling keeps with the view.
    TermKeyState& GetKeyState() { return keyState_; }

private:
    // Gives the shown session's screen back to NullDisplay.
    void ReleaseScreen();
    // LinesInserted and LinesDeleted: the region's pixels from the row move down (inserted)
    // or up by count rows.
    void MoveRegionLines(int row, int count, bool inserted);
    void PageColumns(int direction);
    // The session's "Rows" x "Cols" in client pixels.
    void ConfiguredClientSize(int& width, int& height);
    // Adds a run's cells to the span marked on its row; a run on another row first hands
    // the span over to the viewport (HandOverMarkedCells). A flood of coloured text prints
    // many runs to a row, and the frame paints the rows they touched: one mark per row
    // serves it as well as one per run.
    void MarkCells(int row, int firstColumn, int lastColumn);
    // Widens the span marked on the row with a run's cells; false when no span is marked on
    // that row.
    bool WidenMarkedCells(int row, int firstColumn, int lastColumn);
    // Invalidates the marked span, if any. Every change other than a printed run, and the
    // batch's end, hands it over first, so that the span is placed with the geometry of
    // the moment it was printed and reaches the surface before the batch ends.
    void HandOverMarkedCells();

    // The span of cells marked on one row during a batch.
    struct MarkedCells {
        int row = 0;
        int firstColumn = 0;
        int lastColumn = 0;
    };

    TermViewport viewport_;
    TermPainter painter_;
    TermSelection selection_;
    TermMouse mouse_;
    TermKeyState keyState_;
    int wheelScrollLines_ = kDefaultWheelScrollLines;
    bool inBatch_ = false;
    std::optional<MarkedCells> marked_;
};
