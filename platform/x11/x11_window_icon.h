// The icon window managers and task bars show for a top-level X window (internal to the X11
// back end), published as the window's _NET_WM_ICON.
#pragma once

#include <X11/Xlib.h>

#include "platform/types.h"
#include "platform/window/window_types.h"
#include "platform/x11/x11_connection.h"

namespace platform::x11 {

// Publishes the icon on the X window; no icon, or one that cannot be decoded, leaves the
// window without the property.
void PublishWindowIcon(const Connection& connection, ::Window xid, HICON icon);

}  // namespace platform::x11
