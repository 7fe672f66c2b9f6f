// Top-level windows made, shown, placed, titled and destroyed as X windows.
#include "platform/x11/x11_window_manager.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_top_level.h"
#include "platform/x11/x11_window_hints.h"

namespace platform::x11 {
namespace {

// Counts the ServerChangeScope objects alive on this thread. While it is above zero, changes
// reported by the window core are taken as coming from the server: they are recorded, but not sent
// back as new requests. A count instead of a flag lets scopes nest, and being per thread it does
// not silence changes made on other threads.
thread_local int serverChangeDepth = 0;

// PropertyChangeMask is needed for activation too: without it the PropertyNotify that StampMapping
// provokes would not arrive.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | FocusChangeMask |
                            PropertyChangeMask;

// The server rejects a width or height of 0, so an empty or reversed span becomes 1: from 100 to
// 340 gives 240, from 10 to 10 gives 1.
unsigned int Extent(LONG from, LONG to) {
    return static_cast<unsigned int>(std::max<LONG>(to - from, 1));
}

void SetTitle(const Connection& connection, ::Window xid, HWND window) {
    // One character more than the text, for the terminator that GetWindowTextW writes. The resize
    // that follows cuts the string to the count really copied.
    std::u16string text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    const std::string utf8 = FromUtf16(text, CP_UTF8);
    Display* display = connection.display();
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    XChangeProperty(display, xid, connection.atoms().netWmName, connection.atoms().utf8String, 8,
                    PropModeReplace, bytes, static_cast<int>(utf8.size()));
    // WM_NAME for window managers that know no EWMH: the same bytes, typed as UTF-8.
    XChangeProperty(display, xid, XA_WM_NAME, connection.atoms().utf8String, 8, PropModeReplace,
                    bytes, static_cast<int>(utf8.size()));
}

// Maps the window with the thread's cursor: an unmapped window shows none, so a cursor set
// while it is hidden (the wait cursor of a window that opens) is made only when it shows.
void Map(TopLevel& topLevel, bool raised) {
    Connection& connection = topLevel.Owner();
    connection.cursors().Apply(topLevel.Xid());
    if (raised) {
        XMapRaised(connection.display(), topLevel.Xid());
    } else {
        XMapWindow(connection.display(), topLevel.Xid());
    }
    // Comes after the map request: the server handles requests in order, so the time it reports is
    // not earlier than the mapping.
    StampMapping(topLevel);
    topLevel.mapped = true;
}

// Compares what the window core says with what was last sent. A window that is not mapped gets its
// states written as properties first; a mapped one has the differences requested from the window
// manager.
void ApplyShowState(TopLevel& topLevel) {
    const Connection& connection = topLevel.Owner();
    Display* display = connection.display();
    const Atoms& atoms = connection.atoms();
    const HWND window = topLevel.Handle();
    const bool visible = IsWindowVisible(window) != FALSE;
    const bool minimized = IsIconic(window) != FALSE;
    const bool maximized = IsZoomed(window) != FALSE;
    if (serverChangeDepth > 0) {
        // The window manager made the change: the server has it already.
        topLevel.minimized = minimized;
        topLevel.maximized = maximized;
        return;
    }
    if (!visible) {
        if (topLevel.mapped) {
            // Precedes the unmapping, since the focus can be passed on just while this window
            // still holds it.
            HandFocusToOwner(topLevel);
            if (topLevel.popup) {
                XUnmapWindow(display, topLevel.Xid());
            } else {
                // Besides unmapping, this sends the window manager the notice ICCCM prescribes, so
                // it lets go of a window that is iconified as well. A pop-up is not managed and
                // needs no such notice.
                XWithdrawWindow(display, topLevel.Xid(), DefaultScreen(display));
            }
            topLevel.mapped = false;
        }
        return;
    }
    if (topLevel.popup) {
        // A pop-up shows above everything, where the program placed it.
        if (!topLevel.mapped) {
            Map(topLevel, true);
        }
        return;
    }
    if (!topLevel.mapped) {
        // Both flags are stored first because SetInitialStates reads them, the minimised one
        // through WriteWmHints. ApplyOwner must precede it too, for the modal flag.
        topLevel.minimized = minimized;
        topLevel.maximized = maximized;
        ApplyOwner(topLevel);
        WriteMotifHints(connection, topLevel.Xid(),
                        static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)));
        SetInitialStates(topLevel);
        Map(topLevel, false);
        return;
    }
    // Both directions go in one request, so the window does not pass through a half-maximised
    // state.
    if (maximized != topLevel.maximized) {
        RequestStates(topLevel, maximized, atoms.netWmStateMaximizedVert,
                      atoms.netWmStateMaximizedHorz);
        topLevel.maximized = maximized;
    }
    if (minimized != topLevel.minimized) {
        if (minimized) {
            XIconifyWindow(display, topLevel.Xid(), DefaultScreen(display));
        } else {
            // Mapping is how a client asks to leave the iconic state. It bypasses Map, so no new
            // stamp is made; `mapped` has stayed true while the window was minimised.
            XMapWindow(display, topLevel.Xid());
        }
        topLevel.minimized = minimized;
    }
}

void ApplyPlacement(TopLevel& topLevel) {
    const RECT placed = ShownArea(topLevel.Handle(), topLevel.popup);
    const RECT& known = topLevel.placed;
    // An unchanged area ends here, which avoids needless requests when the window core reports a
    // placement without any movement.
    if (placed.left == known.left && placed.top == known.top && placed.right == known.right &&
        placed.bottom == known.bottom) {
        return;
    }
    topLevel.placed = placed;
    // A fixed size changes in the hints first, or the window manager would keep the old one.
    const SIZE size{placed.right - placed.left, placed.bottom - placed.top};
    ApplySizeHints(topLevel, size);
    auto& requested = topLevel.requestedSizes;
    // Keeps the sizes asked for in order and skips a repeat of the latest: moving a 300 by 200
    // window without resizing it adds no entry.
    if (requested.empty() || requested.back().cx != size.cx || requested.back().cy != size.cy) {
        requested.push_back(size);
    }
    XMoveResizeWindow(topLevel.Owner().display(), topLevel.Xid(), placed.left, placed.top,
                      Extent(placed.left, placed.right), Extent(placed.top, placed.bottom));
}

}  // namespace

ServerChangeScope::ServerChangeScope() {
    ++serverChangeDepth;
}

ServerChangeScope::~ServerChangeScope() {
    // The counter is per thread, so a scope has to end on the thread where it began.
    --serverChangeDepth;
}

// Everything window managers read is in place before the window is first mapped, which happens
// later in ApplyShowState. On a thread that gets no connection the window has no X counterpart.
void X11WindowBackend::TopLevelCreated(HWND window) {
    Connection* connection = ThreadConnection();
    if (connection == nullptr) {
        return;
    }
    Display* display = connection->display();
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    const bool popup = IsPlacedPopup(style, exStyle);
    const RECT placed = ShownArea(window, popup);
    XSetWindowAttributes attributes{};
    // Without a background the server paints nothing into newly exposed parts, so they do not
    // flash before the program draws them.
    attributes.background_pixmap = None;
    // Keeps the contents at the top left when the size changes, where the default gravity would
    // discard them.
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kEventMask;
    attributes.override_redirect = popup ? True : False;
    const ::Window xid =
        XCreateWindow(display, DefaultRootWindow(display), placed.left, placed.top,
                      Extent(placed.left, placed.right), Extent(placed.top, placed.bottom), 0,
                      CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixmap | CWBitGravity | CWEventMask | CWOverrideRedirect, &attributes);
    const Atoms& atoms = connection->atoms();
    // With this protocol a window manager's close button sends a message; without it, it may cut
    // the whole connection to the server.
    Atom protocols[] = {atoms.wmDeleteWindow};
    XSetWMProtocols(display, xid, protocols, 1);
    // A copy, because XClassHint takes pointers to writable characters. It serves as both instance
    // and class name.
    std::string name = program_invocation_short_name;
    XClassHint classHint{name.data(), name.data()};
    XSetClassHint(display, xid, &classHint);
    const long pid = static_cast<long>(getpid());
    XChangeProperty(display, xid, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // Other windows get their type from ApplyOwner below, which returns at once for a pop-up.
    if (popup) {
        const Atom type = WindowTypeOf(*connection, window, popup, false);
        XChangeProperty(display, xid, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&type), 1);
    }
    if (!popup) {
        WriteMotifHints(*connection, xid, style);
    }
    SetTitle(*connection, xid, window);
    auto topLevel = std::make_shared<TopLevel>(window, *connection, xid);
    topLevel->placed = placed;
    // The size it is made with is asked as well: a window manager's report of it that comes
    // after the program sized the window again is stale.
    topLevel->requestedSizes.push_back(SIZE{static_cast<LONG>(Extent(placed.left, placed.right)),
                                            static_cast<LONG>(Extent(placed.top, placed.bottom))});
    // Must be set before the calls below, which test it to leave out what does not concern a
    // pop-up.
    topLevel->popup = popup;
    // A window with an owner (a dialog, say) stays above it and goes with it.
    ApplyOwner(*topLevel);
    if (const InputMethod* method = connection->inputMethod()) {
        topLevel->inputContext = method->CreateContext(xid);
    }
    ApplyAttributes(*topLevel);
    // Needed even after ApplyAttributes, which writes these hints just when the attention flag
    // changes.
    WriteWmHints(*topLevel);
    // Registered after the setup. ApplyAttributes may already have run the window's procedure for
    // WM_GETMINMAXINFO, at a time when lookups do not find this top level yet.
    AddTopLevel(topLevel);
    XFlush(display);
}

void X11WindowBackend::TopLevelDestroyed(HWND window) {
    auto topLevel = TopLevelOf(window);
    // The lookup may answer with a top level that belongs to another handle, and that one must not
    // be torn down here.
    if (!topLevel || topLevel->Handle() != window) {
        return;
    }
    if (topLevel->inputContext != nullptr) {
        // The input context refers to the X window, so it goes first.
        XDestroyIC(topLevel->inputContext);
        topLevel->inputContext = nullptr;
    }
    if (topLevel->mapped) {
        HandFocusToOwner(*topLevel);
    }
    XDestroyWindow(topLevel->Owner().display(), topLevel->Xid());
    XFlush(topLevel->Owner().display());
    RemoveTopLevel(window);
}

void X11WindowBackend::CaptureChanged(HWND window) {
    FollowCapture(window);
}

void X11WindowBackend::CursorChanged(HCURSOR cursor) {
    Connection* connection = ExistingThreadConnection();
    if (connection == nullptr) {
        return;
    }
    std::vector<::Window> windows;
    // Windows not mapped yet take the cursor when they map.
    for (const auto& topLevel : TopLevelsOf(*connection)) {
        if (topLevel->mapped) {
            windows.push_back(topLevel->Xid());
        }
    }
    connection->cursors().Show(cursor, windows);
}

void X11WindowBackend::TopLevelChanged(HWND window, WindowChange change) {
    auto topLevel = TopLevelOf(window);
    if (!topLevel || topLevel->Handle() != window) {
        return;
    }
    switch (change) {
        case WindowChange::Shown:
            ApplyShowState(*topLevel);
            break;
        case WindowChange::Placed:
            // A move that came from the server is not requested again, which could fight the
            // window manager during a drag. The attributes are still refreshed, as the size hints
            // depend on the new client size.
            if (serverChangeDepth == 0) {
                ApplyPlacement(*topLevel);
            } else {
                ApplyAttributes(*topLevel);
            }
            break;
        case WindowChange::Text:
            SetTitle(topLevel->Owner(), topLevel->Xid(), window);
            break;
        case WindowChange::Attributes:
            ApplyAttributes(*topLevel);
            break;
        case WindowChange::Foreground:
            Activate(*topLevel);
            break;
    }
    // Xlib buffers requests, so without this they could wait until the thread next talks to the
    // server.
    XFlush(topLevel->Owner().display());
}

}  // namespace platform::x11
