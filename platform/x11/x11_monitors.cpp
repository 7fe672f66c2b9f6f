// Monitors from XRandR and the work area from the window manager.
#include "platform/x11/x11_monitors.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <vector>

#include "platform/framework/monitors.h"

namespace platform::x11 {
namespace {

// X coordinates are 16-bit.
constexpr long kLargestCoordinate = 0x7FFF;

// The desktop's work area, when the window manager publishes one (the first desktop's).
bool ReadWorkArea(Display* display, RECT* area) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // True asks only for an atom that already exists; None means that no client has ever named
    // this property, so there is nothing to read.
    const Atom workArea = XInternAtom(display, "_NET_WORKAREA", True);
    // Four 32-bit items from offset 0 are the first desktop's left, top, width and height. A
    // missing property still returns Success but leaves `data` null, hence the last test.
    if (workArea == None ||
        XGetWindowProperty(display, DefaultRootWindow(display), workArea, 0, 4, False, XA_CARDINAL,
                           &type, &format, &count, &after, &data) != Success ||
        data == nullptr) {
        return false;
    }
    // Xlib hands format 32 items over as an array of long, even where long has 64 bits, which is
    // why the values are read through a long pointer.
    const bool found = format == 32 && count >= 4;
    if (found) {
        // Another client wrote these: they are clamped to what a screen can measure.
        const auto* values = reinterpret_cast<const long*>(data);
        // After clamping, a position plus a size is at most 65534, so the sums below cannot
        // overflow. Values 0, 27, 1920, 1053 give the rectangle 0, 27, 1920, 1080.
        auto value = [values](int i) {
            return static_cast<LONG>(std::clamp<long>(values[i], 0, kLargestCoordinate));
        };
        *area = RECT{value(0), value(1), value(0) + value(2), value(1) + value(3)};
    }
    // Reached for a property of the wrong shape as well, so the buffer is released either way.
    XFree(data);
    return found;
}

}  // namespace

bool LoadMonitorLayout(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) {
        return false;
    }
    int count = 0;
    // True limits the list to active monitors.
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    if (monitors == nullptr || count <= 0) {
        if (monitors != nullptr) {
            XRRFreeMonitors(monitors);
        }
        return false;
    }
    RECT workArea{};
    // Read once, because the one desktop-wide rectangle is cut to each monitor in turn.
    const bool hasWorkArea = ReadWorkArea(display, &workArea);
    std::vector<MonitorLayout> layout;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& info = monitors[i];
        const RECT monitor{info.x, info.y, info.x + info.width, info.y + info.height};
        RECT work = monitor;
        if (hasWorkArea) {
            // With a work area of 0, 27, 3840, 1080, a monitor at 1920, 0, 3840, 1080 gets 1920,
            // 27, 3840, 1080.
            work = RECT{std::max(monitor.left, workArea.left), std::max(monitor.top, workArea.top),
                        std::min(monitor.right, workArea.right),
                        std::min(monitor.bottom, workArea.bottom)};
            // The work area may miss this monitor altogether; the whole monitor then counts, so no
            // entry gets an empty work rectangle.
            if (work.right <= work.left || work.bottom <= work.top) {
                work = monitor;
            }
        }
        const MonitorLayout entry{monitor, work};
        // The primary goes to the front, while the others keep the server's order.
        if (info.primary) {
            layout.insert(layout.begin(), entry);
        } else {
            layout.push_back(entry);
        }
    }
    XRRFreeMonitors(monitors);
    SetMonitorLayout(layout);
    return true;
}

void WatchMonitors(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        XRRSelectInput(display, DefaultRootWindow(display), RRScreenChangeNotifyMask);
    }
}

// RandR's event numbers start at a base the server assigns, so the type can only be compared after
// asking for it.
bool HandleMonitorEvent(Display* display, XEvent& event) {
    int eventBase = 0;
    int errorBase = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        event.type != eventBase + RRScreenChangeNotify) {
        return false;
    }
    // Xlib keeps its own copy of the screen's size, which this call brings up to date from the
    // event.
    XRRUpdateConfiguration(&event);
    LoadMonitorLayout(display);
    return true;
}

}  // namespace platform::x11
