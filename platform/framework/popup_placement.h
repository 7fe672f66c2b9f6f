// Where a pop-up (a menu, a drop-down list, a tooltip) goes so that a user sees it whole: on
// the work area of the monitor that holds the place it belongs to.
#pragma once

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// Moves `wanted`, a pop-up's rectangle beside or below `anchor` (the menu item, list field
// or point it opens from; screen coordinates), onto the work area of the monitor nearest
// to the anchor. On each axis, a pop-up that runs over the work area goes to the anchor's
// other side instead (mirrored across it: a menu below an item opens above it, one right
// of a point opens left of it) when it runs over less there, and is then shifted inside
// the work area; one larger than the work area starts at its left or top edge.
RECT KeepPopupOnScreen(const RECT& wanted, const RECT& anchor);

}  // namespace platform
