// TermEventHandler: the mouse. Each button message either becomes a report to the host
// (while the host has mouse reporting on) or a local action: selecting, pasting, the
// context menu. The URL under a point is found here for the view to open.
#include <algorithm>

#include "platform/text.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_messages.h"
#include "terminal/emulation/display/mouse_actions.h"
#include "terminal/emulation/display/mouse_report.h"
#include "terminal/emulation/display/selection_cells.h"
#include "terminal/emulation/display/term_event_handler.h"
#include "terminal/emulation/display/url_finder.h"

namespace {

// Routes mouse messages to the host or to local actions. The press handlers collect the session's
// tracking mode, the options and the held keys, let a decision function choose, and then send a
// report or select, paste or open a menu. Reports go through MouseCell, which turns client pixels
// into a cell, then through an encoder to the session's SendRaw. A local selection starts in a
// left press, grows through OnMouseMove and DragTo, and ends in OnLButtonUp, with selecting_ as
// the state they share. The URL functions at the end search the screen by cell, or take the
// selected text.
constexpr platform::UINT kLeft = static_cast<platform::UINT>(platform::MK_LBUTTON);
constexpr platform::UINT kRight = static_cast<platform::UINT>(platform::MK_RBUTTON);
constexpr platform::UINT kShift = static_cast<platform::UINT>(platform::MK_SHIFT);
constexpr platform::UINT kControl = static_cast<platform::UINT>(platform::MK_CONTROL);
constexpr platform::UINT kMiddle = static_cast<platform::UINT>(platform::MK_MBUTTON);

// Runs one of the URL finders on the screen and hands out its span.
bool FindUrlWith(bool (*finder)(const TermScreen&, int, int, UrlSpan&), const TermScreen* screen,
                 int row, int column, int& start, int& end, int& endRow) {
    UrlSpan url;
    // On failure start, end and endRow keep their old values, so callers must test the result
    // first.
    if (!screen || !finder(*screen, row, column, url)) {
        return false;
    }
    start = url.startColumn;
    end = url.endColumn;
    endRow = url.endRow;
    return true;
}

// The held keys a report carries: Shift and Ctrl from the message flags, Alt as asked.
MouseModifiers ModifiersOf(platform::UINT flags, bool altDown) {
    MouseModifiers modifiers;
    modifiers.shift = flags & kShift;
    modifiers.ctrl = flags & kControl;
    // The message flags have no bit for Alt, so callers ask the view for the key's state.
    modifiers.alt = altDown;
    return modifiers;
}

}  // namespace

int TermEventHandler::MouseTrackingMode() {
    // Without a session the mode is off.
    return session_.Get() ? session_->GetMouseTrackingMode() : MOUSE_MODE_OFF;
}

bool TermEventHandler::ReportsPressNow(platform::UINT& flags) {
    // flags is a reference: whatever ReportsPress leaves in it is what the caller then passes to
    // SendMousePress.
    return ReportsPress(flags, MouseTrackingMode(), SessionOptions().shiftForcesLocalMouse);
}

bool TermEventHandler::ReportsReleaseNow(platform::UINT flags) {
    return ReportsRelease(flags, MouseTrackingMode(), SessionOptions().shiftForcesLocalMouse);
}

bool TermEventHandler::MouseCell(int x, int y, int& row, int& column) {
    TermScreen* screen = Screen();
    // A locked session gets no mouse reports, because the press, release and motion senders all
    // give up on false.
    if (!screen || session_->IsLocked()) {
        return false;
    }
    MouseReportGeometry geometry;
    geometry.cellWidth = GetCellWidth(0);
    geometry.cellHeight = GetCellHeight();
    geometry.leftMargin = leftMargin_;
    geometry.firstColumn = firstColumn_;
    // The scroll position and hidden rows are read afresh for each event, so a report matches what
    // the window shows at that moment.
    geometry.scrollPosition = scrollPosition_;
    geometry.hiddenRows = GetHiddenRows();
    geometry.rows = screen->GetRows();
    geometry.columns = screen->GetColumns();
    return MouseReportCell(geometry, x, y, row, column);
}

void TermEventHandler::SendMousePress(int x, int y, int button, platform::UINT flags) {
    int row = 0;
    int column = 0;
    if (!MouseCell(x, y, row, column)) {
        return;
    }
    const MouseModifiers modifiers = ModifiersOf(flags, pointer_.IsKeyDown(platform::VK_MENU));
    const std::string report =
        EncodeMousePress(MouseTrackingMode(), button, modifiers, row, column);
    session_->SendRaw(report.data(), report.size());
}

void TermEventHandler::SendMouseRelease(int x, int y) {
    int row = 0;
    int column = 0;
    if (!MouseCell(x, y, row, column)) {
        return;
    }
    // Unlike a press, the release report is built from the cell alone and carries neither button
    // nor modifiers.
    const std::string report = EncodeMouseRelease(row, column);
    session_->SendRaw(report.data(), report.size());
}

void TermEventHandler::SendMouseMotion(int x, int y, platform::UINT flags) {
    int row = 0;
    int column = 0;
    if (!MouseCell(x, y, row, column)) {
        return;
    }
    const TermScreen& screen = *Screen();
    if (row == screen.GetCursorRow() && column == screen.GetCursorColumn()) {
        return;
    }
    const MouseModifiers modifiers = ModifiersOf(flags, pointer_.IsKeyDown(platform::VK_MENU));
    const std::string report = EncodeMouseMotion(MotionButton(flags), modifiers, row, column);
    session_->SendRaw(report.data(), report.size());
}

void TermEventHandler::OnLButtonDown(platform::UINT flags, int x, int y,
                                     platform::DWORD messageTime) {
    if (!session_.Get()) {
        return;
    }
    // The unsigned difference stays right when the message clock wraps: focus at 0xFFFFFFF0 and a
    // click at 0x10 give 0x20, that is 32 milliseconds. A click this soon after gaining the focus
    // only activates the window.
    if (static_cast<platform::DWORD>(messageTime - focusTime_) < kFocusClickMilliseconds) {
        return;
    }
    // Left and right pressed together act as the middle button. During a selection the chord is
    // not checked, so the drag is not broken off.
    if (!selecting_ && pointer_.CheckButtonChord(flags, x, y, false)) {
        OnMButtonDown(flags, x, y);
        return;
    }
    LeftPress press;
    press.flags = flags;
    press.mode = MouseTrackingMode();
    press.shiftForcesLocal = SessionOptions().shiftForcesLocalMouse;
    // doubleClickSeen_ guards the time test, since lastDoubleClickTime_ means nothing before the
    // first double click.
    press.tripleClick =
        doubleClickSeen_ &&
        static_cast<platform::DWORD>(messageTime - lastDoubleClickTime_) < kTripleClickMilliseconds;
    press.noSelect = commandLine_.IsNoSelect();
    press.hasSelection = GetSelectionMode() != TERM_SELECT_NONE;
    press.altDown = pointer_.IsKeyDown(platform::VK_MENU);
    switch (DecideLeftPress(press)) {
        case LeftPressAction::kSelectLine:
            // Cleared so that a fourth quick press is not taken for another triple click.
            doubleClickSeen_ = false;
            StartSelection(TERM_SELECT_LINE, x, y);
            break;
        case LeftPressAction::kReport:
            SendMousePress(x, y, MOUSE_BUTTON_LEFT, press.flags);
            break;
        case LeftPressAction::kExtendSelection: {
            // Continues the existing selection to the clicked point instead of starting a new one
            // through StartSelection.
            BeginSelecting();
            ScopedClientDC dc(surface_);
            ExtendSelection(dc.Get(), ClientToViewPoint(x, y));
            break;
        }
        case LeftPressAction::kSelectStream:
            StartSelection(TERM_SELECT_STREAM, x, y);
            break;
        case LeftPressAction::kSelectBlock:
            StartSelection(TERM_SELECT_BLOCK, x, y);
            break;
        case LeftPressAction::kNothing:
            break;
    }
}

void TermEventHandler::OnLButtonDblClk(platform::UINT flags, int x, int y,
                                       platform::DWORD messageTime) {
    if (!session_.Get()) {
        return;
    }
    // Stored before the choice between report and selection, so the next press can count as a
    // third click in either case.
    lastDoubleClickTime_ = messageTime;
    doubleClickSeen_ = true;
    if (ReportsPressNow(flags)) {
        SendMousePress(x, y, MOUSE_BUTTON_LEFT, flags);
        return;
    }
    StartSelection(TERM_SELECT_WORD, x, y);
}

void TermEventHandler::OnLButtonUp(platform::UINT flags, int x, int y) {
    if (!session_.Get()) {
        return;
    }
    // The selection comes first: a release that ends a local drag is not reported, even while the
    // host has reporting on.
    if (selecting_) {
        EndSelection();
    } else if (ReportsReleaseNow(flags)) {
        SendMouseRelease(x, y);
    }
    frame_.SetStatusText(nullptr);
}

// Also reached from the left and right press handlers for a button chord. Reporting to the host
// takes precedence over pasting.
void TermEventHandler::OnMButtonDown(platform::UINT flags, int x, int y) {
    if (!session_.Get()) {
        return;
    }
    if (ReportsPressNow(flags)) {
        SendMousePress(x, y, MOUSE_BUTTON_MIDDLE, flags);
        return;
    }
    if (options_.GetPasteOnMiddleButton()) {
        pointer_.Paste(session_.Get(), u"");
    }
}

void TermEventHandler::OnRButtonDown(platform::UINT flags, int x, int y) {
    if (!session_.Get()) {
        return;
    }
    if (!selecting_ && pointer_.CheckButtonChord(flags, x, y, true)) {
        OnMButtonDown(flags, x, y);
        return;
    }
    RightPress press;
    press.flags = flags;
    press.mode = MouseTrackingMode();
    press.shiftForcesLocal = SessionOptions().shiftForcesLocalMouse;
    // Unlike the left press, the decision here also depends on whether a selection is being
    // dragged.
    press.selecting = selecting_;
    press.popupShown = options_.GetRightClickPopupShown();
    press.pasteOnRightButton = options_.GetPasteOnRightButton();
    switch (DecideRightPress(press)) {
        case RightPressAction::kReport:
            SendMousePress(x, y, MOUSE_BUTTON_RIGHT, press.flags);
            break;
        case RightPressAction::kAskOnce:
            frame_.ShowRightClickPopupDialog();
            break;
        case RightPressAction::kPaste:
            pointer_.Paste(session_.Get(), u"");
            break;
        case RightPressAction::kContextMenu:
            frame_.TrackContextMenu(x, y);
            break;
        case RightPressAction::kNothing:
            break;
    }
}

void TermEventHandler::OnOtherButtonUp(platform::UINT flags, int x, int y) {
    if (ReportsReleaseNow(flags)) {
        // With no screen, MouseCell fails and nothing is sent.
        SendMouseRelease(x, y);
    }
}

bool TermEventHandler::OnMButtonDblClk(platform::UINT flags, int x, int y) {
    if (!ReportsPressNow(flags)) {
        // False tells the caller that the double click was not reported and that nothing was done
        // here.
        return false;
    }
    SendMousePress(x, y, MOUSE_BUTTON_MIDDLE, flags);
    return true;
}

bool TermEventHandler::OnRButtonDblClk(platform::UINT flags, int x, int y) {
    if (!ReportsPressNow(flags)) {
        return false;
    }
    SendMousePress(x, y, MOUSE_BUTTON_RIGHT, flags);
    return true;
}

void TermEventHandler::OnMouseMove(platform::UINT flags, int x, int y) {
    if (!session_.Get()) {
        return;
    }
    const int mode = MouseTrackingMode();
    if (!selecting_ && !IsMotionMouseMode(mode)) {
        return;
    }
    if (selecting_) {
        // Each move during a selection stops the timer; DragTo starts it again if the mouse is
        // still above or below the window.
        pointer_.StopAutoScrollTimer();
    }
    if (clientWidth_ > 0) {
        // In a window 800 pixels wide, x = -5 becomes 0 and x = 900 becomes 799. y is left as it
        // is, because DragTo needs to see that it lies outside to scroll.
        x = std::clamp(x, 0, clientWidth_ - 1);
    }
    const TermPoint point{x, y};
    // A move to the same point does nothing, except after an auto-scroll step, when the view must
    // go on scrolling under a resting mouse.
    if (point == lastMousePoint_ && !repeatMove_) {
        return;
    }
    // Used up here; DragTo sets it again while the mouse stays outside.
    repeatMove_ = false;
    previousMousePoint_ = lastMousePoint_;
    lastMousePoint_ = point;
    // A local override, or a mode without motion reports, leaves the move to the selection drag.
    if (TakeLocalOverride(flags, mode, SessionOptions().shiftForcesLocalMouse) ||
        !IsMotionMouseMode(mode)) {
        DragTo(x, y, flags & kLeft);
        return;
    }
    // Motion is reported only while the left, right or middle button is held.
    if (flags & (kLeft | kRight | kMiddle)) {
        SendMouseMotion(x, y, flags);
    }
}

void TermEventHandler::DragTo(int x, int y, bool buttonDown) {
    TermScreen* screen = Screen();
    if (!screen || !selecting_) {
        return;
    }
    if (!buttonDown) {
        // The release was missed: finish as on a release.
        EndSelection();
        frame_.SetStatusText(nullptr);
        return;
    }
    const int height = GetCellHeight();
    if (height <= 0) {
        return;
    }
    bool autoScroll = false;
    // In a window 400 pixels high, y = 420 scrolls one line down and continues at y = 399, so the
    // selection grows into the line that came into view.
    if (clientHeight_ > 0 && y >= clientHeight_) {
        ScrollTo(scrollPosition_ + 1);
        y = clientHeight_ - 1;
        autoScroll = true;
    } else if (y < 0) {
        ScrollTo(scrollPosition_ - 1);
        y = 0;
        autoScroll = true;
    }
    TermPoint point = ClientToViewPoint(x, y);
    // Keeps the end on the last row: 24 rows with none hidden and 16-pixel cells allow y up to
    // 383.
    point.y = std::min(point.y, (screen->GetRows() - GetHiddenRows()) * height - 1);
    // An unchanged end needs no repaint. An auto-scroll step must go on regardless, or the timer
    // below would not be started again.
    if (!autoScroll && point == ViewState()->GetSelectionEnd()) {
        return;
    }
    {
        ScopedClientDC dc(surface_);
        ExtendSelection(dc.Get(), point);
    }
    if (autoScroll) {
        // The timer's tick repeats the move at the last point while the mouse stays
        // outside, so that the view keeps scrolling.
        repeatMove_ = true;
        pointer_.StartAutoScrollTimer();
    }
}

bool TermEventHandler::FindUrl(int row, int column, int& start, int& end, int& endRow) {
    // The :: picks the free function; inside the class the plain name would mean this method.
    return FindUrlWith(::FindUrl, Screen(), row, column, start, end, endRow);
}

bool TermEventHandler::FindUrlCovering(int row, int column, int& start, int& end, int& endRow) {
    return FindUrlWith(::FindUrlCovering, Screen(), row, column, start, end, endRow);
}

bool TermEventHandler::OpenUrlAt(YUnicodeString& text, int x, int y) {
    // Emptied first, so that text is empty whenever the result is false.
    text.Empty();
    TermScreen* screen = Screen();
    if (!screen) {
        return false;
    }
    std::string bytes;
    // A point inside the selection takes the whole selected text, without searching it for a URL.
    if (IsInSelection(x, y)) {
        YString selected;
        GetSelectedText(selected, false, true);
        bytes.assign(selected, static_cast<std::size_t>(selected.GetLength()));
    } else {
        SelectionPointCell cell;
        UrlSpan url;
        // The order matters: cell is filled in by PointToCell and is used only after that
        // succeeds.
        if (!PointToCell(*screen, SelectionMeasures(), TermPoint{x, y}, cell) ||
            !::FindUrlCovering(*screen, cell.row, cell.column, url)) {
            return false;
        }
        bytes = GetUrlBytes(*screen, cell.row, url);
    }
    if (bytes.empty()) {
        return false;
    }
    // The bytes are in the terminal's code page, while the caller gets UTF-16.
    const std::u16string wide = platform::ToUtf16(bytes, codePage_);
    text = YUnicodeString(wide.data(), static_cast<int>(wide.size()));
    return !text.IsEmpty();
}

bool TermEventHandler::OpenUrlAt(int x, int y) {
    YUnicodeString url;
    // Without an opener the search is skipped. Otherwise the result is the opener's own, and it is
    // called only with text that is not empty.
    return urlOpener_ && OpenUrlAt(url, x, y) && urlOpener_->OpenUrlInBrowser(url);
}
