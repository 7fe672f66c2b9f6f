// The desktop's settings that the window system passes on (internal to the X11 back end):
// the caret blink rate that the desktop's settings manager publishes (XSETTINGS:
// "Net/CursorBlink" and "Net/CursorBlinkTime", the length of a whole blink), read when the
// watching connection opens and again whenever the manager or its settings change. A new
// rate becomes the caret blink time (half a blink; INFINITE when the caret does not blink,
// window_caret.h) and is told to the program's top-level windows as WM_SETTINGCHANGE for
// the "windows" section (system_metrics.h). Without a manager the rate stays as it was.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <map>
#include <string>

namespace platform::x11 {

// The integer settings of an _XSETTINGS_SETTINGS record, by name; false for bytes that are
// no whole record (strings and colours are read over and left out).
bool ParseXSettings(const unsigned char* bytes, std::size_t size,
                    std::map<std::string, long>* integers);

// The settings watch of one connection.
class DesktopSettings {
public:
    explicit DesktopSettings(Display* display);
    DesktopSettings(const DesktopSettings&) = delete;
    DesktopSettings& operator=(const DesktopSettings&) = delete;

    // True when the event was the manager's or its settings' change (then applied).
    bool Handle(const XEvent& event);

private:
    // Finds the manager, watches it and applies its settings.
    void Load();

    Display* display_;
    Atom selection_;
    Atom settings_;
    Atom manager_;
    ::Window owner_ = None;
};

}  // namespace platform::x11
