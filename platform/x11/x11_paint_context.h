// Device contexts of windows in top-level X windows (internal to the X11 back end): each
// draws into its window's pixels with the raster back end, and when released marks what
// it may have changed, for the top-level window to show.
#pragma once

#include "platform/framework/device_context.h"

namespace platform::x11 {

// The factory the back end installs; windows outside X windows get a raster context over
// pixels of their own, which nobody shows.
DeviceContextFactory WindowContextFactory();

}  // namespace platform::x11
