// TermMouse: the view's mouse messages. Each button message either becomes a report to the
// host (while the host has mouse reporting on) or a local action: selecting, pasting, the
// context menu. Shift forces the local actions in mode 9, or always with "Shift Forces
// Local Mouse Operations". The URL under a point is found here for the view to open.
//
// Flags are the platform's key-state flags of a mouse message (MK_...); points are client
// pixels. Used only on the user-interface thread of the view's window.
#pragma once

#include "foundation/strings.h"
#include "platform/types.h"
#include "terminal/emulation/display/display_services.h"
#include "terminal/emulation/display/term_selection.h"
#include "terminal/emulation/display/term_viewport.h"

class TermMouse {
public:
    // A click this soon after the window got the focus only activated it.
    static constexpr platform::DWORD kFocusClickMilliseconds = 500;
    // A press this soon after a double-click is the third click of a line selection.
    static constexpr platform::DWORD kTripleClickMilliseconds = 500;

    TermMouse(TermViewport& viewport, TermSelection& selection)
        : viewport_(viewport), selection_(selection) {}
    TermMouse(const TermMouse&) = delete;
    TermMouse& operator=(const TermMouse&) = delete;

    // The time the window got the focus (its first click only activates it).
    void NoteFocus(platform::DWORD messageTime) { focusTime_ = messageTime; }

    // --- Buttons and moves ------------------------------------------------------------------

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
    TermPoint GetLastMousePoint() const { return lastMousePoint_; }

    // --- URLs -------------------------------------------------------------------------------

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

    TermViewport& viewport_;
    TermSelection& selection_;
    IUrlOpener* urlOpener_ = nullptr;
    platform::DWORD lastDoubleClickTime_ = 0;
    platform::DWORD focusTime_ = 0;
    // A double-click has been seen (its time is lastDoubleClickTime_).
    bool doubleClickSeen_ = false;
    TermPoint lastMousePoint_;
    TermPoint previousMousePoint_;
    // The next move to the last point repeats it (the autoscroll timer's tick).
    bool repeatMove_ = false;
};
