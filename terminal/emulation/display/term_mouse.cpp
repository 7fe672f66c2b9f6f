// TermMouse: reports to the host, the local actions of the buttons, dragging a selection,
// and the URL under a point.
#include "terminal/emulation/display/term_mouse.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window_messages.h"
#include "terminal/emulation/display/mouse_actions.h"
#include "terminal/emulation/display/mouse_report.h"
#include "terminal/emulation/display/selection_cells.h"
#include "terminal/emulation/display/url_finder.h"

namespace {

// Sorts the view's button and move messages into reports for the session and local work:
// selecting, pasting, menus. A press handler gathers the tracking mode, key flags, options and
// selection state, lets a Decide or Reports function choose, and carries out the choice. Reports
// share one path: MouseCell turns the client point into a screen cell, an encoder builds the bytes
// and SendRaw passes them to the session. Moves go either down that path or to DragTo, which can
// arm repeatMove_ so that a timer tick at an unchanged point still counts. A double-click leaves
// its time behind for the next left press, which may be a third click.
constexpr platform::UINT kLeft = static_cast<platform::UINT>(platform::MK_LBUTTON);
constexpr platform::UINT kRight = static_cast<platform::UINT>(platform::MK_RBUTTON);
constexpr platform::UINT kShift = static_cast<platform::UINT>(platform::MK_SHIFT);
constexpr platform::UINT kControl = static_cast<platform::UINT>(platform::MK_CONTROL);
constexpr platform::UINT kMiddle = static_cast<platform::UINT>(platform::MK_MBUTTON);

// Runs one of the URL finders on the screen and hands out its span.
bool FindUrlWith(bool (*finder)(const TermScreen&, int, int, UrlSpan&), const TermScreen* screen,
                 int row, int column, int& start, int& end, int& endRow) {
    UrlSpan url;
    // The screen is tested before the finder takes it by reference. On failure the three outputs
    // keep the values the caller gave them.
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
    // Mouse messages have no key-state flag for Alt, so the senders read the key itself through
    // IsKeyDown(VK_MENU).
    modifiers.alt = altDown;
    return modifiers;
}

}  // namespace

// A missing session reads as reporting switched off, so callers may ask without testing for one.
int TermMouse::MouseTrackingMode() {
    IDisplaySession* session = viewport_.Session();
    return session != nullptr ? session->GetMouseTrackingMode() : MOUSE_MODE_OFF;
}

// Hands the flags on by reference, so a change made by ReportsPress reaches the caller's copy and
// the report built from it.
bool TermMouse::ReportsPressNow(platform::UINT& flags) {
    return ReportsPress(flags, MouseTrackingMode(),
                        viewport_.SessionOptions().shiftForcesLocalMouse);
}

bool TermMouse::ReportsReleaseNow(platform::UINT flags) {
    return ReportsRelease(flags, MouseTrackingMode(),
                          viewport_.SessionOptions().shiftForcesLocalMouse);
}

bool TermMouse::MouseCell(int x, int y, int& row, int& column) {
    const TermScreen* screen = viewport_.Screen();
    // A non-null screen is taken to mean that a session exists: the test order keeps Session()
    // from being dereferenced when there is none.
    if (screen == nullptr || viewport_.Session()->IsLocked()) {
        return false;
    }
    MouseReportGeometry geometry;
    // The width given is that of line size 0, whatever the size of the line under the point.
    geometry.cellWidth = viewport_.GetCellWidth(0);
    geometry.cellHeight = viewport_.GetCellHeight();
    geometry.leftMargin = viewport_.GetLeftMargin();
    geometry.firstColumn = viewport_.GetFirstColumn();
    geometry.scrollPosition = viewport_.GetScrollPosition();
    geometry.hiddenRows = viewport_.GetHiddenRows();
    geometry.rows = screen->GetRows();
    geometry.columns = screen->GetColumns();
    return MouseReportCell(geometry, x, y, row, column);
}

// Drops the press silently when MouseCell finds no cell for it; the caller is not told.
void TermMouse::SendMousePress(int x, int y, int button, platform::UINT flags) {
    int row = 0;
    int column = 0;
    if (!MouseCell(x, y, row, column)) {
        return;
    }
    const MouseModifiers modifiers =
        ModifiersOf(flags, viewport_.Pointer().IsKeyDown(platform::VK_MENU));
    const std::string report =
        EncodeMousePress(MouseTrackingMode(), button, modifiers, row, column);
    viewport_.Session()->SendRaw(report.data(), report.size());
}

// Encodes the cell alone, without button or modifiers, which is why the releases of all three
// buttons can share it.
void TermMouse::SendMouseRelease(int x, int y) {
    int row = 0;
    int column = 0;
    if (!MouseCell(x, y, row, column)) {
        return;
    }
    const std::string report = EncodeMouseRelease(row, column);
    viewport_.Session()->SendRaw(report.data(), report.size());
}

void TermMouse::SendMouseMotion(int x, int y, platform::UINT flags) {
    int row = 0;
    int column = 0;
    if (!MouseCell(x, y, row, column)) {
        return;
    }
    // MouseCell returned true, so the screen is known to exist here.
    const TermScreen& screen = *viewport_.Screen();
    if (row == screen.GetCursorRow() && column == screen.GetCursorColumn()) {
        return;
    }
    const MouseModifiers modifiers =
        ModifiersOf(flags, viewport_.Pointer().IsKeyDown(platform::VK_MENU));
    // A move message names no button of its own, so the button is derived from the flags of those
    // held down.
    const std::string report = EncodeMouseMotion(MotionButton(flags), modifiers, row, column);
    viewport_.Session()->SendRaw(report.data(), report.size());
}

void TermMouse::OnLButtonDown(platform::UINT flags, int x, int y, platform::DWORD messageTime) {
    if (viewport_.Session() == nullptr) {
        return;
    }
    // The unsigned difference stays right when the millisecond counter wraps: focus at 4294967200
    // and a press at 100 give 196, which is below 500, so the press is swallowed.
    if (static_cast<platform::DWORD>(messageTime - focusTime_) < kFocusClickMilliseconds) {
        return;
    }
    // A chord of buttons stands in for the middle button. It is not looked for while selecting, so
    // a second button cannot turn a drag into a paste. The last argument is false from the left
    // button and true from the right.
    if (!selection_.IsSelecting() && viewport_.Pointer().CheckButtonChord(flags, x, y, false)) {
        OnMButtonDown(flags, x, y);
        return;
    }
    LeftPress press;
    press.flags = flags;
    press.mode = MouseTrackingMode();
    press.shiftForcesLocal = viewport_.SessionOptions().shiftForcesLocalMouse;
    // With a double-click at 10000, a press at 10400 counts as the third click and one at 10500
    // does not. The flag is needed because the stored time starts at 0, which would otherwise pass
    // for a real double-click soon after the counter starts.
    press.tripleClick =
        doubleClickSeen_ &&
        static_cast<platform::DWORD>(messageTime - lastDoubleClickTime_) < kTripleClickMilliseconds;
    press.noSelect = viewport_.CommandLine().IsNoSelect();
    press.hasSelection = selection_.GetSelectionMode() != TERM_SELECT_NONE;
    press.altDown = viewport_.Pointer().IsKeyDown(platform::VK_MENU);
    switch (DecideLeftPress(press)) {
        case LeftPressAction::kSelectLine:
            // Uses the double-click up, so that a fourth quick press is not taken for another
            // third click.
            doubleClickSeen_ = false;
            selection_.StartSelection(TERM_SELECT_LINE, x, y);
            break;
        case LeftPressAction::kReport:
            // Takes the flags from press, not from the parameter, so the report agrees with what
            // the decision was based on.
            SendMousePress(x, y, MOUSE_BUTTON_LEFT, press.flags);
            break;
        case LeftPressAction::kExtendSelection: {
            selection_.BeginSelecting();
            ScopedClientDC dc(viewport_.Surface());
            // ExtendSelection works in view pixels, so the client point is converted first;
            // StartSelection in the other cases is given the client point as it is.
            selection_.ExtendSelection(dc.Get(), viewport_.ClientToViewPoint(x, y));
            break;
        }
        case LeftPressAction::kSelectStream:
            selection_.StartSelection(TERM_SELECT_STREAM, x, y);
            break;
        case LeftPressAction::kSelectBlock:
            selection_.StartSelection(TERM_SELECT_BLOCK, x, y);
            break;
        case LeftPressAction::kNothing:
            break;
    }
}

void TermMouse::OnLButtonDblClk(platform::UINT flags, int x, int y, platform::DWORD messageTime) {
    if (viewport_.Session() == nullptr) {
        return;
    }
    // Noted before the choice between host and local, so a double-click that is reported also
    // counts for the third-click test.
    lastDoubleClickTime_ = messageTime;
    doubleClickSeen_ = true;
    if (ReportsPressNow(flags)) {
        // The platform sends the double-click message in place of a second button-down, so it is
        // reported as an ordinary press; otherwise the host would miss one.
        SendMousePress(x, y, MOUSE_BUTTON_LEFT, flags);
        return;
    }
    selection_.StartSelection(TERM_SELECT_WORD, x, y);
}

void TermMouse::OnLButtonUp(platform::UINT flags, int x, int y) {
    if (viewport_.Session() == nullptr) {
        return;
    }
    // A selection in progress is ended first and the release is then not reported, since it
    // belongs to a local drag.
    if (selection_.IsSelecting()) {
        selection_.EndSelection();
    } else if (ReportsReleaseNow(flags)) {
        SendMouseRelease(x, y);
    }
    // Runs on both paths; null brings back the frame's idle text.
    viewport_.Frame().SetStatusText(nullptr);
}

// Also the target of the button chords found by the left and right press handlers.
void TermMouse::OnMButtonDown(platform::UINT flags, int x, int y) {
    if (viewport_.Session() == nullptr) {
        return;
    }
    if (ReportsPressNow(flags)) {
        SendMousePress(x, y, MOUSE_BUTTON_MIDDLE, flags);
        return;
    }
    // "Paste On Middle Button" pastes the clipboard; without it the middle button pastes
    // the primary selection, as it does in every X11 program.
    if (viewport_.Options().GetPasteOnMiddleButton()) {
        viewport_.Pointer().Paste(viewport_.Session(), u"");
    } else {
        viewport_.Pointer().PastePrimarySelection(viewport_.Session());
    }
}

void TermMouse::OnRButtonDown(platform::UINT flags, int x, int y) {
    if (viewport_.Session() == nullptr) {
        return;
    }
    if (!selection_.IsSelecting() && viewport_.Pointer().CheckButtonChord(flags, x, y, true)) {
        OnMButtonDown(flags, x, y);
        return;
    }
    RightPress press;
    press.flags = flags;
    press.mode = MouseTrackingMode();
    press.shiftForcesLocal = viewport_.SessionOptions().shiftForcesLocalMouse;
    press.selecting = selection_.IsSelecting();
    press.popupShown = viewport_.Options().GetRightClickPopupShown();
    press.pasteOnRightButton = viewport_.Options().GetPasteOnRightButton();
    switch (DecideRightPress(press)) {
        case RightPressAction::kReport:
            SendMousePress(x, y, MOUSE_BUTTON_RIGHT, press.flags);
            break;
        case RightPressAction::kAskOnce:
            viewport_.Frame().ShowRightClickPopupDialog();
            break;
        case RightPressAction::kPaste:
            viewport_.Pointer().Paste(viewport_.Session(), u"");
            break;
        case RightPressAction::kContextMenu:
            viewport_.Frame().TrackContextMenu(x, y);
            break;
        case RightPressAction::kNothing:
            break;
    }
}

// Needs no session test of its own: without one the tracking mode is off, and MouseCell refuses a
// report when there is no screen.
void TermMouse::OnOtherButtonUp(platform::UINT flags, int x, int y) {
    if (ReportsReleaseNow(flags)) {
        SendMouseRelease(x, y);
    }
}

// A false return means nothing was sent and the caller still has the double-click to deal with.
bool TermMouse::OnMButtonDblClk(platform::UINT flags, int x, int y) {
    if (!ReportsPressNow(flags)) {
        return false;
    }
    SendMousePress(x, y, MOUSE_BUTTON_MIDDLE, flags);
    return true;
}

bool TermMouse::OnRButtonDblClk(platform::UINT flags, int x, int y) {
    if (!ReportsPressNow(flags)) {
        return false;
    }
    SendMousePress(x, y, MOUSE_BUTTON_RIGHT, flags);
    return true;
}

void TermMouse::OnMouseMove(platform::UINT flags, int x, int y) {
    if (viewport_.Session() == nullptr) {
        return;
    }
    const int mode = MouseTrackingMode();
    if (!selection_.IsSelecting() && !IsMotionMouseMode(mode)) {
        return;
    }
    if (selection_.IsSelecting()) {
        // Each move stops the timer, and DragTo starts it again only if the point is still
        // outside. Scrolling therefore ends once the mouse is back in the window.
        viewport_.Pointer().StopAutoScrollTimer();
    }
    const int clientWidth = viewport_.GetClientWidth();
    if (clientWidth > 0) {
        // Only x is clamped: in a window 800 wide, 850 becomes 799. y must keep its outside value,
        // because DragTo scrolls by it.
        x = std::clamp(x, 0, clientWidth - 1);
    }
    const TermPoint point{x, y};
    // Drops a message that brings no new point, unless DragTo asked for a repeat. The comparison
    // uses the clamped x, so sideways moves beyond the edge count as no move.
    if (point == lastMousePoint_ && !repeatMove_) {
        return;
    }
    // Good for one move only; DragTo sets it again if it scrolls once more.
    repeatMove_ = false;
    previousMousePoint_ = lastMousePoint_;
    lastMousePoint_ = point;
    // Either condition sends the move to DragTo, which does nothing unless a selection is being
    // made.
    if (TakeLocalOverride(flags, mode, viewport_.SessionOptions().shiftForcesLocalMouse) ||
        !IsMotionMouseMode(mode)) {
        DragTo(x, y, flags & kLeft);
        return;
    }
    // Moves with no button held are not reported.
    if (flags & (kLeft | kRight | kMiddle)) {
        SendMouseMotion(x, y, flags);
    }
}

void TermMouse::DragTo(int x, int y, bool buttonDown) {
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr || !selection_.IsSelecting()) {
        return;
    }
    if (!buttonDown) {
        // The release was missed: finish as on a release.
        selection_.EndSelection();
        viewport_.Frame().SetStatusText(nullptr);
        return;
    }
    const int height = viewport_.GetCellHeight();
    if (height <= 0) {
        return;
    }
    const int clientHeight = viewport_.GetClientHeight();
    bool autoScroll = false;
    if (clientHeight > 0 && y >= clientHeight) {
        // Scrolls before the point is converted below, so the selection end is worked out for the
        // new position. With a client height of 480, y = 500 scrolls one row on and then selects
        // to y = 479.
        viewport_.ScrollTo(viewport_.GetScrollPosition() + 1);
        y = clientHeight - 1;
        autoScroll = true;
    } else if (y < 0) {
        viewport_.ScrollTo(viewport_.GetScrollPosition() - 1);
        y = 0;
        autoScroll = true;
    }
    TermPoint point = viewport_.ClientToViewPoint(x, y);
    // Keeps the end on the last row of the screen: 24 rows of 16 pixels with none hidden allow y
    // up to 383.
    point.y = std::min(point.y, (screen->GetRows() - viewport_.GetHiddenRows()) * height - 1);
    // An unchanged end needs no redrawing. An autoscroll step goes on regardless, because it still
    // has to start the timer again.
    if (!autoScroll && point == viewport_.ViewState()->GetSelectionEnd()) {
        return;
    }
    {
        ScopedClientDC dc(viewport_.Surface());
        selection_.ExtendSelection(dc.Get(), point);
    }
    if (autoScroll) {
        // The timer's tick repeats the move at the last point while the mouse stays
        // outside, so that the view keeps scrolling.
        repeatMove_ = true;
        viewport_.Pointer().StartAutoScrollTimer();
    }
}

bool TermMouse::FindUrl(int row, int column, int& start, int& end, int& endRow) {
    // The leading :: picks the free function; the bare name would find this member.
    return FindUrlWith(::FindUrl, viewport_.Screen(), row, column, start, end, endRow);
}

bool TermMouse::FindUrlCovering(int row, int column, int& start, int& end, int& endRow) {
    return FindUrlWith(::FindUrlCovering, viewport_.Screen(), row, column, start, end, endRow);
}

bool TermMouse::OpenUrlAt(YUnicodeString& text, int x, int y) {
    // Emptied first, so a false return never leaves an earlier text behind.
    text.Empty();
    const TermScreen* screen = viewport_.Screen();
    if (screen == nullptr) {
        return false;
    }
    std::u16string wide;
    // A selection under the point wins over a URL there, even when the selected text is not a URL.
    if (selection_.IsInSelection(x, y)) {
        selection_.GetSelectedText(wide, false, true);
    } else {
        SelectionPointCell cell;
        UrlSpan url;
        if (!selection_.CellAt(TermPoint{x, y}, cell) ||
            !::FindUrlCovering(*screen, cell.row, cell.column, url)) {
            return false;
        }
        wide = platform::ToUtf16(GetUrlBytes(*screen, cell.row, url), viewport_.GetCodePage());
    }
    if (wide.empty()) {
        return false;
    }
    text = ToYUnicodeString(wide);
    return !text.IsEmpty();
}

bool TermMouse::OpenUrlAt(int x, int y) {
    YUnicodeString url;
    // Evaluated from left to right: without an opener the screen is not searched, and the opener
    // is called only with a non-empty text.
    return urlOpener_ && OpenUrlAt(url, x, y) && urlOpener_->OpenUrlInBrowser(url);
}
