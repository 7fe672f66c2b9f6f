// TermEventHandler: construction, the shared helpers, and the reactions to the screen's
// notifications.
#include "terminal/emulation/display/term_event_handler.h"

#include <algorithm>

TermEventHandler::TermEventHandler(TermViewRoles view, platform::UINT codePage,
                                   IDisplayOptions& options, IDisplayCommandLine& commandLine)
    : surface_(view.surface),
      frame_(view.frame),
      pointer_(view.pointer),
      leftMargin_(std::max(0, view.surface.GetFontMetric(TERM_METRIC_LEFT_MARGIN))),
      codePage_(codePage),
      options_(options),
      commandLine_(commandLine) {}

TermEventHandler::~TermEventHandler() {
    if (!session_.IsValid()) {
        return;
    }
    // A selection being made when the view goes away must not leave the session's input
    // paused for good.
    if (selecting_) {
        session_->SetInputPaused(false);
    }
    ReleaseScreen();
}

void TermEventHandler::ReleaseScreen() {
    if (!session_.IsValid()) {
        return;
    }
    // The screen must not report to a handler that no longer shows it.
    session_->GetScreen().SetDisplay(nullptr);
}

// --- Helpers -----------------------------------------------------------------------------

TermScreen* TermEventHandler::Screen() const {
    return session_.IsValid() ? &session_->GetScreen() : nullptr;
}

SessionViewState* TermEventHandler::ViewState() const {
    return session_.IsValid() ? &session_->GetViewState() : nullptr;
}

void TermEventHandler::LoseSelectionToLineMove() {
    // The screen moved the region's lines: a selection cannot follow them.
    if (session_.IsValid()) {
        session_->GetViewState().ClearSelection();
    }
}

DisplaySessionOptions TermEventHandler::SessionOptions() const {
    DisplaySessionOptions options;
    if (session_.IsValid()) {
        session_->GetDisplayOptions(options);
    }
    return options;
}

int TermEventHandler::GetCellWidth(int lineSize) {
    return std::max(0, surface_.GetFontMetric(std::clamp(lineSize, 0, 3)));
}

int TermEventHandler::GetCellHeight() {
    return std::max(0, surface_.GetFontMetric(TERM_METRIC_LINE_HEIGHT));
}

bool TermEventHandler::HasFontMetrics() {
    cellHeight_ = GetCellHeight();
    return cellHeight_ > 0 && GetCellWidth(0) > 0;
}

int TermEventHandler::RowsThatFit() {
    const int height = GetCellHeight();
    if (height <= 0 || clientHeight_ <= 0) {
        return SessionOptions().rows;
    }
    return clientHeight_ / height;
}

int TermEventHandler::GetVisibleRows() {
    return std::min(SessionOptions().rows, RowsThatFit());
}

int TermEventHandler::GetHiddenRows() {
    const DisplaySessionOptions options = SessionOptions();
    if (options.resizeMode != TERM_RESIZE_RETAIN) {
        return 0;
    }
    // A window taller than the screen hides nothing.
    return std::max(0, options.rows - RowsThatFit());
}

void TermEventHandler::RecomputeOrigins() {
    cellHeight_ = GetCellHeight();
    xOrigin_ = -(firstColumn_ * GetCellWidth(0));
    yOrigin_ = -((GetHiddenRows() + scrollPosition_) * cellHeight_);
}

COLORREF TermEventHandler::SchemeScreenBackground() const {
    const TermScreen* screen = Screen();
    const bool reverse = screen != nullptr && screen->IsReverseVideo();
    return reverse ? colorScheme_.foreground[0] : colorScheme_.background[0];
}

COLORREF TermEventHandler::MarginColor() const {
    const TermScreen* screen = Screen();
    if (screen != nullptr && screen->HasColorArrays() && !screen->GetSchemeOverrides()) {
        // The default cell background, which reverse video turns into the default
        // foreground (palette 7), so that margins and blank cells agree.
        const int index =
            screen->IsReverseVideo() ? TERM_DEFAULT_FOREGROUND : TERM_DEFAULT_BACKGROUND;
        return session_->GetPaletteColor(index);
    }
    return SchemeScreenBackground();
}

void TermEventHandler::ScrollToBottomOnOutput() {
    if (scrollPosition_ != 0 && SessionOptions().scrollToBottomOnOutput) {
        ScrollTo(0);
    }
}

bool TermEventHandler::IsScrolledBackOneScreen() const {
    const TermScreen* screen = Screen();
    return screen != nullptr && -scrollPosition_ >= screen->GetRows();
}

void TermEventHandler::InvalidateRows(int firstRow, int lastRow) {
    if (firstRow > lastRow) {
        return;
    }
    const TermRect rect = RegionRect(firstRow, lastRow);
    surface_.InvalidateRect(&rect);
}

int TermEventHandler::PaintedWidth() {
    const TermScreen* screen = Screen();
    const int columns = screen != nullptr ? screen->GetColumns() : 0;
    return std::max(clientWidth_, leftMargin_ + columns * GetCellWidth(0));
}

TermRect TermEventHandler::RegionRect(int firstRow, int lastRow) {
    RecomputeOrigins();
    return {0, RowTop(firstRow), PaintedWidth(), RowTop(lastRow + 1)};
}

bool TermEventHandler::ReturnToBottom() {
    if (scrollPosition_ == 0) {
        return false;
    }
    scrollPosition_ = 0;
    surface_.SetVerticalScrollPos(0);
    InvalidateAll();
    return true;
}

void TermEventHandler::UpdateScrollRanges() {
    surface_.UpdateVerticalScrollBar();
    surface_.UpdateHorizontalScrollBar();
}

void TermEventHandler::ReloadUserFontMap() {
    userFontMap_ = session_.IsValid() ? session_->LoadUserFontMap() : nullptr;
}

// --- ITermDisplay -------------------------------------------------------------------------

void TermEventHandler::RedrawCells(int row, int firstColumn, int lastColumn) {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    DropSelectionOnRow(row);
    ScrollToBottomOnOutput();
    ScopedClientDC dc(surface_);
    DrawCells(dc.Get(), row, *screen->GetLine(row), firstColumn, lastColumn, 0);
}

void TermEventHandler::RedrawRange(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        DropSelectionOnRow(row);
    }
    ScrollToBottomOnOutput();
    if (!HasFontMetrics()) {
        return;
    }
    if (firstRow == lastRow) {
        RecomputeOrigins();
        const int width = GetCellWidth(screen->GetLine(firstRow)->GetLineSize());
        const int left = xOrigin_ + leftMargin_;
        const TermRect rect{left + firstColumn * width, RowTop(firstRow),
                            left + (lastColumn + 1) * width, RowTop(firstRow + 1)};
        surface_.InvalidateRect(&rect);
    } else {
        InvalidateRows(firstRow, lastRow);
    }
    surface_.UpdateWindow();
}

void TermEventHandler::UpdateCursor(bool show) {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    DropSelectionOnRow(screen->GetCursorRow());
    ScopedClientDC dc(surface_);
    if (show) {
        ShowCursor(dc.Get());
    } else {
        HideCursor(dc.Get(), true);
    }
}

void TermEventHandler::ScrolledDown() {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    LoseSelectionToLineMove();
    ScrollToBottomOnOutput();
    DropSelectionOnRow(screen->GetScrollTop());
    if (IsScrolledBackOneScreen()) {
        return;
    }
    if (!ReturnToBottom() && HasFontMetrics()) {
        const TermRect region = RegionRect(screen->GetScrollTop(), screen->GetScrollBottom());
        surface_.ScrollWindow(0, cellHeight_, &region, &region);
    }
    surface_.UpdateWindow();
}

void TermEventHandler::ScrollbackChanged() {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    const int oldest = screen->GetLowestUsedRow() - GetHiddenRows();
    if (scrollPosition_ < oldest) {
        scrollPosition_ = oldest;
        InvalidateAll();
    }
    surface_.SetVerticalScrollPos(scrollPosition_);
    surface_.UpdateHorizontalScrollBar();
    surface_.UpdateVerticalScrollBar();
}

void TermEventHandler::LinesInserted(int row, int count) {
    MoveRegionLines(row, count, true);
}

void TermEventHandler::LinesDeleted(int row, int count) {
    MoveRegionLines(row, count, false);
}

void TermEventHandler::MoveRegionLines(int row, int count, bool inserted) {
    TermScreen* screen = Screen();
    if (screen == nullptr || count <= 0) {
        return;
    }
    LoseSelectionToLineMove();
    ScrollToBottomOnOutput();
    DropSelectionOnRow(row);
    if (IsScrolledBackOneScreen()) {
        return;
    }
    if (!ReturnToBottom() && HasFontMetrics()) {
        // The rows from the row to the region's bottom move; the rows they leave are new.
        const int bottom = screen->GetScrollBottom();
        const TermRect region = RegionRect(row, bottom);
        surface_.ScrollWindow(0, (inserted ? count : -count) * cellHeight_, &region, &region);
        if (inserted) {
            InvalidateRows(row, row + count - 1);
        } else {
            InvalidateRows(std::max(row, bottom - count), bottom);
        }
    }
    surface_.UpdateWindow();
}

void TermEventHandler::RedrawRows(int firstRow, int lastRow) {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        DropSelectionOnRow(row);
    }
    if (!HasFontMetrics()) {
        return;
    }
    ScopedClientDC dc(surface_);
    const int columns = screen->GetColumns();
    if (!screen->HasColorArrays()) {
        // Without colour arrays the cells past a row's last used column are the screen's
        // background: fill the rows first and draw only the used cells.
        const TermRect rows = RegionRect(firstRow, lastRow);
        surface_.FillSolidRect(dc.Get(), rows, SchemeScreenBackground());
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        const TermLine& line = *screen->GetLine(row);
        const int last = screen->HasColorArrays() ? columns - 1 : line.GetLastUsedColumn();
        DrawCells(dc.Get(), row, line, 0, last, 0);
    }
}

void TermEventHandler::RedrawAll() {
    if (Screen() == nullptr) {
        return;
    }
    ScrollToBottomOnOutput();
    InvalidateAll();
    surface_.UpdateWindow();
}
