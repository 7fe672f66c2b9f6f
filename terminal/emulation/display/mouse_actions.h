// What a mouse message becomes: a report to the host while it has mouse reporting on, or
// one of the local actions (selecting, pasting, the context menu). Pure decisions over the
// message's flags, the reporting mode and the options, so that the display only carries
// them out.
//
// Flags are the platform's key-state flags of a mouse message (MK_LBUTTON, MK_RBUTTON,
// MK_SHIFT, MK_CONTROL, MK_MBUTTON).
#pragma once

#include "platform/types.h"

// Shift forces the local actions while reporting is on: in mode 9 always, in the other
// modes with "Shift Forces Local Mouse Operations". Then Shift is taken out of the flags
// and the answer is true.
bool TakeLocalOverride(platform::UINT& flags, int mode, bool shiftForcesLocal);

// Whether a press goes to the host; the flags lose Shift when it forces a local action.
bool ReportsPress(platform::UINT& flags, int mode, bool shiftForcesLocal);
// Whether a release goes to the host: modes other than 0 and 9, and no local override.
bool ReportsRelease(platform::UINT flags, int mode, bool shiftForcesLocal);

// A left press that the host does not get (the focus click and the chord with the right
// button are the caller's).
enum class LeftPressAction {
    kNothing,
    kReport,           // a press report to the host
    kSelectLine,       // the third click of a line selection
    kExtendSelection,  // Shift+left extends the selection there is
    kSelectStream,
    kSelectBlock,  // Alt held
};

struct LeftPress {
    platform::UINT flags = 0;
    int mode = 0;
    bool shiftForcesLocal = false;
    // Within the triple-click time of the last double-click.
    bool tripleClick = false;
    bool noSelect = false;      // /NOSELECT
    bool hasSelection = false;  // a selection mode is set
    bool altDown = false;
};

// The press's flags lose Shift when it forces a local action.
LeftPressAction DecideLeftPress(LeftPress& press);

enum class RightPressAction {
    kNothing,
    kReport,
    kAskOnce,  // the one-time question about what the right button should do
    kPaste,
    kContextMenu,
};

struct RightPress {
    platform::UINT flags = 0;
    int mode = 0;
    bool shiftForcesLocal = false;
    bool selecting = false;           // a selection is being made
    bool popupShown = true;           // "Right Click Popup Shown"
    bool pasteOnRightButton = false;  // "Paste On Right Button"
};

RightPressAction DecideRightPress(RightPress& press);

// The button a motion report names: left, else middle, else right.
int MotionButton(platform::UINT flags);
