// TermEventHandler: the cursor (five shapes or the system caret), blinking text and cursor,
// and the focus.
#include <algorithm>

#include "terminal/emulation/display/cell_painting.h"
#include "terminal/emulation/display/term_event_handler.h"

// Places, draws and blinks the cursor and repaints blinking text. GetCursorRect turns the screen's
// cursor cell into client pixels; DrawCursor uses that rectangle either to move the system caret
// or to paint through DrawCursorSpan. cursorShown_ records that the cursor is wanted, whatever the
// focus, so that the blink timer and the focus handlers know whether to draw it. recreateCaret_
// puts off making a new system caret until it is next shown. OnSetFocus starts the blink timer for
// the painted cursor, and the timer's own tick stops it after the focus is lost, unless blinking
// ignores the focus.
bool TermEventHandler::GetCursorRect(TermRect& rect) {
    TermScreen* screen = Screen();
    if (screen == nullptr || !HasFontMetrics()) {
        return false;
    }
    // Must come before xOrigin_ is used below.
    RecomputeOrigins();
    const int row = screen->GetCursorRow();
    // Past the last column the cursor is shown on the last column.
    const int column = std::min(screen->GetCursorColumn(), screen->GetColumns() - 1);
    const TermLine& line = *screen->GetLine(row);
    const int width = GetCellWidth(line.GetLineSize());
    if (width <= 0) {
        return false;
    }
    // A double-byte character is covered whole.
    int first = column;
    int last = column;
    line.GetDbcsCell(column, codePage_, first, last);

    rect.left = first * width + xOrigin_ + leftMargin_;
    // last is inclusive, hence the + 1: a character on columns 10 and 11 with 8-pixel cells spans
    // pixels 80 to 96, before origin and margin are added.
    rect.right = (last + 1) * width + xOrigin_ + leftMargin_;
    const int top = RowTop(row);
    rect.top = top;
    rect.bottom = top + cellHeight_;
    // Every shape stays inside its row, however small the font.
    switch (session_->GetCursorStyle()) {
        case TERM_CURSOR_SHORT_BLOCK:
            // With a row from 32 to 48 the block starts at 42; in a row only 4 pixels high, bottom
            // - 6 would lie above the row, so top wins.
            rect.top = std::max(top, rect.bottom - 6);
            break;
        case TERM_CURSOR_UNDERLINE:
            rect.top = std::max(top, rect.bottom - 3);
            break;
        case TERM_CURSOR_VERTICAL_BAR:
            rect.right = std::min(rect.right, rect.left + 2);
            break;
        case TERM_CURSOR_WIDE_VERTICAL_BAR:
            rect.right = std::min(rect.right, rect.left + 4);
            break;
        default:
            break;
    }
    return true;
}

void TermEventHandler::DrawCursor(TermDC dc, bool show) {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    const bool systemCaret = options_.GetUseSystemCaret();
    const int row = screen->GetCursorRow();
    TermRect rect;
    // With scrollPosition_ at -10 and 24 rows, only cursor rows -10 to 13 are drawn. Elsewhere a
    // system caret must be hidden, or it would stay at its old place.
    if (row < scrollPosition_ || row > scrollPosition_ + screen->GetRows() - 1 ||
        !GetCursorRect(rect)) {
        if (systemCaret) {
            pointer_.HideCaret();
        }
        return;
    }
    if (systemCaret) {
        if (!show) {
            pointer_.HideCaret();
            return;
        }
        // A caret's size is fixed when it is created, so a changed cell size needs a new caret.
        if (recreateCaret_) {
            recreateCaret_ = false;
            pointer_.DestroyCaret();
            pointer_.CreateCaret(rect.Width(), rect.Height());
        }
        pointer_.SetCaretPos(rect.left, rect.top);
        pointer_.ShowCaret();
        return;
    }
    DrawCursorSpan(dc, rect, show);
}

// Relies on DrawCursor having checked the screen. The columns are worked out again because rect
// may be narrower than the cells that hiding has to restore.
void TermEventHandler::DrawCursorSpan(TermDC dc, const TermRect& rect, bool show) {
    TermScreen* screen = Screen();
    const int row = screen->GetCursorRow();
    const int column = std::min(screen->GetCursorColumn(), screen->GetColumns() - 1);
    const TermLine& line = *screen->GetLine(row);
    int first = column;
    int last = column;
    line.GetDbcsCell(column, codePage_, first, last);
    const int style = session_->GetCursorStyle();
    if (!show || style == TERM_CURSOR_BLOCK) {
        // The block cursor is the cell in inverse; hiding any shape redraws the cells.
        DrawCells(dc, row, line, first, last, show ? TERM_DRAW_INVERSE | TERM_DRAW_CURSOR : 0);
        return;
    }
    surface_.FillSolidRect(dc, rect, CursorShapeColor(line, column, PaintStyle(TERM_DRAW_CURSOR)));
}

void TermEventHandler::ShowCursor(TermDC dc) {
    TermScreen* screen = Screen();
    if (screen == nullptr || !screen->IsCursorVisible()) {
        return;
    }
    // Set even without focus, so that OnSetFocus can draw the cursor later.
    cursorShown_ = true;
    if (pointer_.IsFocusedAndConnected()) {
        DrawCursor(dc, true);
    }
}

// With clearShown false the cursor goes only from the surface and still counts as shown.
void TermEventHandler::HideCursor(TermDC dc, bool clearShown) {
    if (clearShown) {
        cursorShown_ = false;
    }
    if (Screen() != nullptr && pointer_.IsFocusedAndConnected()) {
        DrawCursor(dc, false);
    }
}

void TermEventHandler::OnBlinkTimer() {
    TermScreen* screen = Screen();
    if (screen == nullptr) {
        return;
    }
    ++blinkCount_;
    RecomputeOrigins();
    const bool odd = (blinkCount_ & 1) != 0;
    const bool focusIndependent = options_.GetFocusDoesNotAffectBlink();
    ScopedClientDC dc(surface_);
    // Without focus an even tick is skipped: the odd tick before it drew the text in its on phase,
    // so the text stays visible when the timer stops.
    if (colorScheme_.enableBlink && (focusIndependent || pointer_.IsFocusedAndConnected() || odd) &&
        HasFontMetrics()) {
        // Only lines with blinking cells are drawn again.
        const int first = GetHiddenRows() + scrollPosition_;
        const int last = std::min(first + RowsThatFit() - 1, screen->GetRows() - 1);
        bool drawn = false;
        for (int row = first; row <= last; ++row) {
            const TermLine& line = *screen->GetLine(row);
            if (!line.HasBlink()) {
                continue;
            }
            DrawCells(dc.Get(), row, line, 0, line.GetLastUsedColumn(),
                      odd ? TERM_DRAW_BLINK_ON : TERM_DRAW_BLINK_OFF);
            drawn = true;
        }
        // The cells were just painted over, so the highlight is applied again.
        if (drawn && (selectionExists_ || selecting_)) {
            HighlightSelection(dc.Get());
        }
    }
    if (!hasFocus_ && !focusIndependent) {
        pointer_.StopBlinkTimer();
        return;
    }
    if (cursorShown_ && screen->IsCursorVisible()) {
        // A steady cursor is drawn on every tick, a blinking one only on odd ticks and hidden on
        // even ones.
        DrawCursor(dc.Get(), !session_->GetCursorBlink() || odd);
    }
}

void TermEventHandler::OnSetFocus(platform::DWORD messageTime) {
    hasFocus_ = true;
    // OnLButtonDown compares this with its own message time to ignore the click that brought the
    // focus.
    focusTime_ = messageTime;
    if (options_.GetUseSystemCaret()) {
        TermRect rect;
        if (session_.IsValid() && session_->IsConnected() && GetCursorRect(rect)) {
            recreateCaret_ = false;
            pointer_.CreateCaret(rect.Width(), rect.Height());
            pointer_.SetCaretPos(rect.left, rect.top);
            pointer_.ShowCaret();
        }
        return;
    }
    pointer_.StartBlinkTimer();
    if (cursorShown_) {
        ScopedClientDC dc(surface_);
        ShowCursor(dc.Get());
    }
}

void TermEventHandler::OnKillFocus() {
    frame_.FlashFrame();
    if (options_.GetUseSystemCaret()) {
        pointer_.DestroyCaret();
        recreateCaret_ = true;
    } else if (cursorShown_ && Screen() != nullptr) {
        ScopedClientDC dc(surface_);
        // Called directly, not through HideCursor, whose focus check could skip the drawing.
        // cursorShown_ stays set for the next OnSetFocus.
        DrawCursor(dc.Get(), false);
    }
    hasFocus_ = false;
}

void TermEventHandler::SetUseSystemCaret(bool on) {
    // New fonts change the cursor's cell: the caret is made again at its size.
    if (on) {
        // Takes effect in the next DrawCursor that shows the caret.
        recreateCaret_ = true;
    }
}
