// TermViewport: the shown session, the cell geometry, and scrolling the view.
#include "terminal/emulation/display/term_viewport.h"

#include <algorithm>

// Maps rows and columns of the shown session's screen to view pixels and moves the window over
// them. Font metrics from the surface, hidden rows from the session's options and the two scroll
// positions combine into the x and y origins, which RowTop and the invalidation methods build on.
// The origins are a cached result: scrolling changes the positions but leaves the origins as they
// were, so UpdateOrigins or RecomputeOrigins has to run before pixels are derived from them.
// Without a session or a font, the methods fall back to configured rows or return early.
TermViewport::TermViewport(TermViewRoles view, platform::UINT codePage, IDisplayOptions& options,
                           IDisplayCommandLine& commandLine)
    : surface_(view.surface),
      frame_(view.frame),
      pointer_(view.pointer),
      scrollBars_(view.scrollBars),
      options_(options),
      commandLine_(commandLine),
      codePage_(codePage),
      leftMargin_(std::max(0, view.surface.GetFontMetric(TERM_METRIC_LEFT_MARGIN))) {}

TermScreen* TermViewport::Screen() const {
    return session_.IsValid() ? &session_->GetScreen() : nullptr;
}

SessionViewState* TermViewport::ViewState() const {
    return session_.IsValid() ? &session_->GetViewState() : nullptr;
}

DisplaySessionOptions TermViewport::SessionOptions() const {
    DisplaySessionOptions options;
    if (session_.IsValid()) {
        session_->GetDisplayOptions(options);
    }
    return options;
}

int TermViewport::GetCellWidth(int lineSize) {
    return std::max(0, surface_.GetFontMetric(std::clamp(lineSize, 0, 3)));
}

int TermViewport::GetCellHeight() {
    return std::max(0, surface_.GetFontMetric(TERM_METRIC_LINE_HEIGHT));
}

bool TermViewport::HasFontMetrics() {
    // The kept height is refreshed even when the answer is false, so RowTop then works with a
    // height of 0.
    cellHeight_ = GetCellHeight();
    return cellHeight_ > 0 && GetCellWidth(0) > 0;
}

int TermViewport::RowsThatFit() {
    const int height = GetCellHeight();
    // Also guards the division below. Answering the configured rows makes GetHiddenRows come out
    // as 0 until both sizes are known.
    if (height <= 0 || clientHeight_ <= 0) {
        return SessionOptions().rows;
    }
    // A partly fitting row is not counted: 100 pixels at height 16 give 6.
    return clientHeight_ / height;
}

int TermViewport::GetVisibleRows() {
    return std::min(SessionOptions().rows, RowsThatFit());
}

int TermViewport::GetHiddenRows() {
    const DisplaySessionOptions options = SessionOptions();
    // Retaining 24 rows in a window that fits 20 leaves 4 hidden; the other modes skip the
    // measurement.
    if (options.resizeMode != TERM_RESIZE_RETAIN) {
        return 0;
    }
    // A window taller than the screen hides nothing.
    return std::max(0, options.rows - RowsThatFit());
}

void TermViewport::RecomputeOrigins() {
    cellHeight_ = GetCellHeight();
    for (int lineSize = 0; lineSize < 4; ++lineSize) {
        keptCellWidths_[lineSize] = GetCellWidth(lineSize);
    }
    hiddenRows_ = GetHiddenRows();
    // Stamps the values with the pass they were read in, which OriginsKept compares later.
    originsPass_ = surface_.DeferringPass();
    PlaceOrigins();
}

bool TermViewport::OriginsKept() const {
    const unsigned pass = surface_.DeferringPass();
    // Pass 0 must not match: originsPass_ starts at 0, so origins that were never read would
    // otherwise count as kept.
    return placingHolds_ > 0 || (pass != 0 && pass == originsPass_);
}

void TermViewport::UpdateOrigins() {
    if (OriginsKept()) {
        PlaceOrigins();
    } else {
        RecomputeOrigins();
    }
}

void TermViewport::PlaceOrigins() {
    xOrigin_ = -(firstColumn_ * keptCellWidths_[0]);
    // With 4 hidden rows, position -10 and height 16 the origin is 96, so row -6 gets pixel top 0.
    yOrigin_ = -((hiddenRows_ + scrollPosition_) * cellHeight_);
}

int TermViewport::PaintedWidth() {
    const TermScreen* screen = Screen();
    const int columns = screen != nullptr ? screen->GetColumns() : 0;
    return std::max(clientWidth_, leftMargin_ + columns * GetCellWidth(0));
}

TermRect TermViewport::RegionRect(int firstRow, int lastRow) {
    // Reads everything again even within a pass, unlike InvalidateCells.
    RecomputeOrigins();
    return {0, RowTop(firstRow), PaintedWidth(), RowTop(lastRow + 1)};
}

TermPoint TermViewport::ClientToViewPoint(int x, int y) {
    // Hidden rows and the left margin are not accounted for here; a caller that needs a screen
    // cell has to apply them.
    return TermPoint{x + firstColumn_ * GetCellWidth(0), y + scrollPosition_ * GetCellHeight()};
}

bool TermViewport::IsViewRowVisible(int row) {
    const int height = GetCellHeight();
    const TermScreen* screen = Screen();
    if (height <= 0 || screen == nullptr) {
        return false;
    }
    const int top = scrollPosition_ + GetHiddenRows();
    // Rounds up, so a partly shown bottom row counts as visible: 100 pixels at height 16 give 7
    // rows, where RowsThatFit gives 6.
    const int shown = clientHeight_ > 0 ? (clientHeight_ + height - 1) / height : screen->GetRows();
    return row >= top && row < top + shown;
}

void TermViewport::ScrollTo(int position) {
    const TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    // At the lower limit the top row is the lowest used one: with lowest row -100 and 4 hidden
    // rows the limit is -104, and 4 - 104 = -100.
    position = std::max(std::min(position, 0), screen->GetLowestUsedRow() - GetHiddenRows());
    if (position == scrollPosition_) {
        return;
    }
    const int old = scrollPosition_;
    // Position and scroll bar are set before the font is checked, so the scroll is kept even when
    // no pixels can move. Going from 0 to -3 at height 16 shifts the pixels down by 48.
    scrollPosition_ = position;
    scrollBars_.SetVerticalScrollPos(position);
    const int height = GetCellHeight();
    if (height <= 0) {
        return;
    }
    // The pixels move; ScrollWindow invalidates the strip they uncover.
    surface_.ScrollWindow(0, (old - position) * height, nullptr, nullptr);
    surface_.UpdateWindow();
}

void TermViewport::ScrollToColumn(int column) {
    const TermScreen* screen = Screen();
    const int width = GetCellWidth(0);
    if (screen == nullptr || width <= 0) {
        return;
    }
    // Stops with the last column in view: 80 columns in 480 pixels at width 8 allow at most column
    // 20. A window wider than the screen makes that limit negative, and the outer max turns it
    // into 0.
    column = std::max(0, std::min(column, screen->GetColumns() - clientWidth_ / width));
    if (column == firstColumn_) {
        return;
    }
    const int old = firstColumn_;
    firstColumn_ = column;
    scrollBars_.SetHorizontalScrollPos(column);
    const int height = GetCellHeight();
    // The rectangle starts at the left margin and also serves as the clip, so the margin strip
    // stays in place while the cells move.
    const TermRect cells{leftMargin_, 0, PaintedWidth(),
                         std::max(clientHeight_, screen->GetRows() * height)};
    surface_.ScrollWindow((old - column) * width, 0, &cells, &cells);
    surface_.UpdateWindow();
}

void TermViewport::ScrollToBottomOnOutput() {
    // The position is tested first, which spares reading the session's options for output that
    // arrives at the bottom.
    if (scrollPosition_ != 0 && SessionOptions().scrollToBottomOnOutput) {
        ScrollTo(0);
    }
}

bool TermViewport::ReturnToBottom() {
    if (scrollPosition_ == 0) {
        return false;
    }
    // Set directly instead of through ScrollTo: the whole view is repainted anyway, so no pixels
    // are moved and no immediate update is forced.
    scrollPosition_ = 0;
    scrollBars_.SetVerticalScrollPos(0);
    InvalidateAll();
    return true;
}

bool TermViewport::IsScrolledBackOneScreen() const {
    const TermScreen* screen = Screen();
    return screen != nullptr && -scrollPosition_ >= screen->GetRows();
}

void TermViewport::InvalidateRows(int firstRow, int lastRow) {
    if (firstRow > lastRow) {
        return;
    }
    const TermRect rect = RegionRect(firstRow, lastRow);
    surface_.InvalidateRect(&rect);
}

void TermViewport::InvalidateCells(int row, int firstColumn, int lastColumn) {
    const TermScreen* screen = Screen();
    if (screen == nullptr || firstColumn > lastColumn) {
        return;
    }
    // Kept origins skip the font query; otherwise a missing font ends the call before the options
    // are read.
    if (!OriginsKept() && !HasFontMetrics()) {
        return;
    }
    UpdateOrigins();
    const int width = keptCellWidths_[std::clamp(screen->GetLine(row)->GetLineSize(), 0, 3)];
    // Kept metrics may themselves be 0 when they were read without a font.
    if (cellHeight_ <= 0 || width <= 0) {
        return;
    }
    // The right edge is exclusive: at margin 3, first column 0 and width 8, cells 0 to 79 span 3
    // to 643.
    const int left = xOrigin_ + leftMargin_;
    const TermRect rect{left + firstColumn * width, RowTop(row), left + (lastColumn + 1) * width,
                        RowTop(row + 1)};
    surface_.InvalidateRect(&rect);
}

void TermViewport::UpdateScrollRanges() {
    scrollBars_.UpdateVerticalScrollBar();
    scrollBars_.UpdateHorizontalScrollBar();
}
