// Move and Size of a window's system menu: the window manager that draws the frame is asked
// to move or size the window by the keyboard (_NET_WM_MOVERESIZE), starting where the pointer
// is, as a person expects of those items.
#include <X11/Xlib.h>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_top_level.h"
#include "platform/x11/x11_window_manager.h"

namespace platform::x11 {
namespace {

// _NET_WM_MOVERESIZE directions, and the source of the request (a normal application).
constexpr long kMoveResizeSizeByKeyboard = 9;
constexpr long kMoveResizeMoveByKeyboard = 10;
constexpr long kMoveResizeSource = 1;

}  // namespace

void X11WindowBackend::MoveResizeRequested(HWND window, bool size) {
    const std::shared_ptr<TopLevel> topLevel = TopLevelOf(window);
    if (!topLevel || !topLevel->mapped) {
        return;
    }
    Display* display = topLevel->Owner().display();
    const ::Window root = DefaultRootWindow(display);
    ::Window pointerRoot = 0;
    ::Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    unsigned int buttons = 0;
    XQueryPointer(display, topLevel->Xid(), &pointerRoot, &child, &rootX, &rootY, &x, &y, &buttons);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = topLevel->Xid();
    event.xclient.message_type = XInternAtom(display, "_NET_WM_MOVERESIZE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = rootX;
    event.xclient.data.l[1] = rootY;
    event.xclient.data.l[2] = size ? kMoveResizeSizeByKeyboard : kMoveResizeMoveByKeyboard;
    event.xclient.data.l[3] = 0;  // no button: the keyboard drives it
    event.xclient.data.l[4] = kMoveResizeSource;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

}  // namespace platform::x11
