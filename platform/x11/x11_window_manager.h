// Top-level windows as X windows under a window manager (internal to the X11 back end):
// the window back end that makes, shows, places, titles and destroys them, with the
// properties window managers read (UTF-8 titles, size hints, close protocol, transient
// owners, EWMH states for maximised, minimised and full-screen windows).
#pragma once

#include "platform/types.h"
#include "platform/window/window_backend.h"
#include "platform/window/window_types.h"

namespace platform::x11 {

class X11WindowBackend : public WindowBackend {
public:
    void TopLevelCreated(HWND window) override;
    void TopLevelDestroyed(HWND window) override;
    void TopLevelChanged(HWND window, WindowChange change) override;
    void CaptureChanged(HWND window) override;
    void CursorChanged(HCURSOR cursor) override;
    // x11_move_resize.cpp
    void MoveResizeRequested(HWND window, bool size) override;
};

// While one lives, changes the server told us of are being applied to the window core,
// and are not sent back to the server.
class ServerChangeScope {
public:
    ServerChangeScope();
    ~ServerChangeScope();
    ServerChangeScope(const ServerChangeScope&) = delete;
    ServerChangeScope& operator=(const ServerChangeScope&) = delete;
};

}  // namespace platform::x11
