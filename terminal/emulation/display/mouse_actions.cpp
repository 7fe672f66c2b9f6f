// The decisions over mouse messages: host report or local action.
#include "terminal/emulation/display/mouse_actions.h"

#include "platform/window/window_messages.h"
#include "terminal/emulation/display/mouse_report.h"

namespace {

// Sorts mouse presses and releases into host reports and local actions, and picks the button of a
// motion report. Both press decisions ask ReportsPress first, which goes through TakeLocalOverride
// and may clear Shift in the caller's flags; the later tests then work on the changed flags. Ask
// only once per message: on a second call Shift is gone, and the press would count as one for the
// host.
constexpr platform::UINT kActionLeft = static_cast<platform::UINT>(platform::MK_LBUTTON);
constexpr platform::UINT kActionShift = static_cast<platform::UINT>(platform::MK_SHIFT);
constexpr platform::UINT kActionMiddle = static_cast<platform::UINT>(platform::MK_MBUTTON);

}  // namespace

bool TakeLocalOverride(platform::UINT& flags, int mode, bool shiftForcesLocal) {
    if (mode == MOUSE_MODE_OFF || !(flags & kActionShift)) {
        return false;
    }
    if (mode != MOUSE_MODE_X10 && !shiftForcesLocal) {
        return false;
    }
    // With reporting on, a forced Shift+left goes on as a plain left press, which can start a new
    // selection; in mode 0 Shift stays and the same press can extend one.
    flags &= ~kActionShift;
    return true;
}

bool ReportsPress(platform::UINT& flags, int mode, bool shiftForcesLocal) {
    return mode != MOUSE_MODE_OFF && !TakeLocalOverride(flags, mode, shiftForcesLocal);
}

// The flags come by value here, so the caller's copy keeps Shift, unlike with a press.
bool ReportsRelease(platform::UINT flags, int mode, bool shiftForcesLocal) {
    return mode != MOUSE_MODE_OFF && mode != MOUSE_MODE_X10 &&
           !TakeLocalOverride(flags, mode, shiftForcesLocal);
}

LeftPressAction DecideLeftPress(LeftPress& press) {
    const bool report = ReportsPress(press.flags, press.mode, press.shiftForcesLocal);
    // The third click of a line selection; the host gets its own clicks.
    if (!report && press.tripleClick) {
        return LeftPressAction::kSelectLine;
    }
    if (report) {
        return LeftPressAction::kReport;
    }
    if (press.noSelect) {
        return LeftPressAction::kNothing;
    }
    // An exact comparison: with Ctrl or another button also in the flags, neither this test nor
    // the next one matches a selection, and the press does nothing.
    if (press.flags == (kActionLeft | kActionShift)) {
        return press.hasSelection ? LeftPressAction::kExtendSelection : LeftPressAction::kNothing;
    }
    if (press.flags != kActionLeft) {
        return LeftPressAction::kNothing;
    }
    return press.altDown ? LeftPressAction::kSelectBlock : LeftPressAction::kSelectStream;
}

RightPressAction DecideRightPress(RightPress& press) {
    if (ReportsPress(press.flags, press.mode, press.shiftForcesLocal)) {
        return RightPressAction::kReport;
    }
    if (press.selecting) {
        return RightPressAction::kNothing;
    }
    if (!press.popupShown) {
        return RightPressAction::kAskOnce;
    }
    return press.pasteOnRightButton ? RightPressAction::kPaste : RightPressAction::kContextMenu;
}

int MotionButton(platform::UINT flags) {
    if (flags & kActionLeft) {
        return MOUSE_BUTTON_LEFT;
    }
    // Right is also the answer when no button bit is set, so whether a button is held has to be
    // settled before the call.
    return (flags & kActionMiddle) ? MOUSE_BUTTON_MIDDLE : MOUSE_BUTTON_RIGHT;
}
