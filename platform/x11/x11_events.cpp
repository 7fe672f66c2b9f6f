// The events of a thread's X connection, turned into the window core's messages and state.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>

#include "platform/window/window.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_top_level.h"
#include "platform/x11/x11_window_hints.h"
#include "platform/x11/x11_window_manager.h"

namespace platform::x11 {
namespace {

// Whether a report of the server is of a size asked before the last one asked, which the
// window left already; the sizes asked up to the reported one are done with.
bool IsStaleSize(TopLevel& topLevel, int width, int height) {
    auto& requested = topLevel.requestedSizes;
    const auto reported = std::find_if(requested.begin(), requested.end(), [&](const SIZE& size) {
        return size.cx == width && size.cy == height;
    });
    if (reported == requested.end() || reported + 1 == requested.end()) {
        // The last size asked, or one the window manager or the user chose: the server is
        // up to date with what was asked.
        requested.clear();
        return false;
    }
    requested.erase(requested.begin(), reported + 1);
    return true;
}

// The server moved or resized the X window (the user, the window manager, or our own
// request): the window core takes the new client area.
void HandleConfigure(Display* display, TopLevel& topLevel, const XConfigureEvent& event) {
    if (IsStaleSize(topLevel, event.width, event.height)) {
        return;
    }
    int x = event.x;
    int y = event.y;
    if (event.send_event == False) {
        // A real event is relative to the parent, which a window manager may have put in
        // between: ask for the root position.
        ::Window child = 0;
        XTranslateCoordinates(display, topLevel.Xid(), DefaultRootWindow(display), 0, 0, &x, &y,
                              &child);
    }
    const RECT placed{x, y, x + event.width, y + event.height};
    const RECT& known = topLevel.placed;
    if (placed.left == known.left && placed.top == known.top && placed.right == known.right &&
        placed.bottom == known.bottom) {
        return;
    }
    topLevel.placed = placed;
    const RECT insets = topLevel.popup ? RECT{0, 0, 0, 0} : FrameInsets(topLevel.Handle());
    ServerChangeScope scope;
    SetWindowPos(topLevel.Handle(), nullptr, placed.left - insets.left, placed.top - insets.top,
                 event.width + insets.left + insets.right,
                 event.height + insets.top + insets.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window manager changed the window's state (minimised, maximised, or neither): the
// window core follows.
void HandleStateChange(Display* display, const Atoms& atoms, TopLevel& topLevel) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool hidden = false;
    bool vertical = false;
    bool horizontal = false;
    if (XGetWindowProperty(display, topLevel.Xid(), atoms.netWmState, 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr) {
        const auto* states = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; format == 32 && i < count; ++i) {
            hidden = hidden || states[i] == atoms.netWmStateHidden;
            vertical = vertical || states[i] == atoms.netWmStateMaximizedVert;
            horizontal = horizontal || states[i] == atoms.netWmStateMaximizedHorz;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    const HWND window = topLevel.Handle();
    if (!IsWindowVisible(window)) {
        return;
    }
    const bool minimized = hidden;
    const bool maximized = !hidden && vertical && horizontal;
    if (minimized == (IsIconic(window) != FALSE) && maximized == (IsZoomed(window) != FALSE)) {
        return;
    }
    ServerChangeScope scope;
    ShowWindow(window, minimized   ? SW_SHOWMINNOACTIVE
                       : maximized ? SW_SHOWMAXIMIZED
                                   : SW_SHOWNORMAL);
}

void HandleClientMessage(const Atoms& atoms, TopLevel& topLevel, const XClientMessageEvent& event) {
    if (event.message_type == atoms.wmProtocols &&
        static_cast<Atom>(event.data.l[0]) == atoms.wmDeleteWindow) {
        // A window that is disabled (the owner of a modal dialog) is not closed.
        if (IsWindowEnabled(topLevel.Handle())) {
            PostMessageW(topLevel.Handle(), WM_CLOSE, 0, 0);
        }
    }
}

}  // namespace

void Connection::Handle(XEvent& event) {
    if (event.type == MappingNotify) {
        XRefreshKeyboardMapping(&event.xmapping);
        if (event.xmapping.request == MappingKeyboard) {
            keyMap_ = KeyMap::Unread;
        }
        return;
    }
    if (xkbEventBase_ >= 0 && event.type == xkbEventBase_) {
        XkbAnyEvent xkb{};
        std::memcpy(&xkb, &event, sizeof xkb);
        if (xkb.xkb_type == XkbNewKeyboardNotify || xkb.xkb_type == XkbMapNotify) {
            keyMap_ = KeyMap::Unread;
        }
        return;
    }
    if (HandleMonitorEvent(display_, event) || (settings_ && settings_->Handle(event))) {
        return;
    }
    std::shared_ptr<TopLevel> topLevel = TopLevelOfXid(*this, event.xany.window);
    if (!topLevel) {
        return;
    }
    switch (event.type) {
        case Expose: {
            const XExposeEvent& expose = event.xexpose;
            topLevel->MarkChanged(
                RECT{expose.x, expose.y, expose.x + expose.width, expose.y + expose.height});
            break;
        }
        case MapNotify:
            FocusWhenShown(*topLevel);
            break;
        case ConfigureNotify:
            // A window manager may tell the new size of a maximise before the state: the
            // state goes first, so that the normal rectangle stays as it was.
            if (!topLevel->popup) {
                HandleStateChange(display_, atoms_, *topLevel);
            }
            HandleConfigure(display_, *topLevel, event.xconfigure);
            break;
        case KeyPress:
            FocusForKeys(*topLevel);
            if (topLevel->inputContext != nullptr) {
                const std::u16string committed = CommittedText(topLevel->inputContext, event.xkey);
                HandleKey(LoadedKeyboard(), event.xkey, &committed);
            } else if (Keyboard* keyboard = LoadedKeyboard()) {
                HandleKey(keyboard, event.xkey);
            }
            break;
        case KeyRelease:
            if (Keyboard* keyboard = LoadedKeyboard()) {
                HandleKey(keyboard, event.xkey);
            }
            break;
        case ButtonPress:
        case ButtonRelease:
            HandleButton(*topLevel, event.xbutton);
            break;
        case MotionNotify:
            HandleMotion(*topLevel, event.xmotion.x, event.xmotion.y);
            break;
        case EnterNotify:
            HandleMotion(*topLevel, event.xcrossing.x, event.xcrossing.y);
            break;
        case LeaveNotify:
            HandleLeave(*topLevel, event.xcrossing.x_root, event.xcrossing.y_root);
            break;
        case FocusIn:
        case FocusOut:
            if (MovesFocus(event)) {
                HandleFocus(*topLevel, event.type == FocusIn);
                if (topLevel->inputContext != nullptr) {
                    (event.type == FocusIn ? XSetICFocus : XUnsetICFocus)(topLevel->inputContext);
                }
            }
            break;
        case ClientMessage:
            HandleClientMessage(atoms_, *topLevel, event.xclient);
            break;
        case PropertyNotify:
            if (event.xproperty.atom == atoms_.netWmState) {
                HandleStateChange(display_, atoms_, *topLevel);
            }
            NoteMapStamp(*topLevel, event.xproperty);
            break;
        default:
            break;
    }
}

}  // namespace platform::x11
