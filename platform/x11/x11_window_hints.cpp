// The hints and states window managers read of top-level X windows.
#include "platform/x11/x11_window_hints.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/window/window.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_top_level.h"
#include "platform/x11/x11_window_icon.h"

namespace platform::x11 {
namespace {

// _NET_WM_STATE requests: remove, add.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
// The source of a request: a normal application.
constexpr long kSourceApplication = 1;
// The largest size X takes.
constexpr LONG kLargestSize = 32767;
// _MOTIF_WM_HINTS: five items (flags, functions, decorations, input mode, status), of which
// the flags say which count.
constexpr long kMotifFunctionsFlag = 1;
constexpr long kMotifDecorationsFlag = 2;
// The functions item: resize, move, minimise, maximise, close.
constexpr long kMotifResize = 2;
constexpr long kMotifMove = 4;
constexpr long kMotifMinimize = 8;
constexpr long kMotifMaximize = 16;
constexpr long kMotifClose = 32;
constexpr int kMotifHintItems = 5;

// Travels as a client message to the root window under the substructure masks, which is how EWMH
// requests reach the window manager. Nothing is flushed here, so the caller or a later Xlib call
// has to push the request out.
void SendToRoot(const TopLevel& topLevel, Atom type, const long (&data)[4]) {
    Display* display = topLevel.Owner().display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = topLevel.Xid();
    event.xclient.message_type = type;
    event.xclient.format = 32;
    // Fills four of the five longs; the fifth stays zero from the initialisation of the event.
    std::copy(std::begin(data), std::end(data), event.xclient.data.l);
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// The icon shown for the window: its own big one, its own small one, or its class's.
HICON ShownIcon(HWND window, const TopLevelAttributes& attributes) {
    if (attributes.bigIcon != nullptr) {
        return attributes.bigIcon;
    }
    if (attributes.smallIcon != nullptr) {
        return attributes.smallIcon;
    }
    return reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
}

void ApplyOpacity(const TopLevel& topLevel, BYTE opacity) {
    Display* display = topLevel.Owner().display();
    const Atom property = topLevel.Owner().atoms().netWmWindowOpacity;
    // Full opacity is expressed by having no property at all, so going back from 128 to 255
    // removes the value written earlier.
    if (opacity == 255) {
        XDeleteProperty(display, topLevel.Xid(), property);
        return;
    }
    // A 32-bit fraction of full opacity: 0x80 becomes 0x80808080.
    const long value = static_cast<long>(opacity * 0x01010101UL);
    // Xlib takes items of format 32 as an array of long, even where long has 64 bits, so the value
    // must not be narrowed to a 32-bit type.
    XChangeProperty(display, topLevel.Xid(), property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
}

}  // namespace

bool IsPlacedPopup(DWORD style, DWORD exStyle) {
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so it is compared as a whole: a
    // pop-up with just WS_BORDER still counts as caption-less.
    return (style & WS_POPUP) != 0 && (style & WS_CAPTION) != WS_CAPTION &&
           (exStyle & WS_EX_TOOLWINDOW) != 0;
}

Atom WindowTypeOf(const Connection& connection, HWND window, bool popup, bool owned) {
    const Atoms& atoms = connection.atoms();
    if (popup) {
        // Room for 31 characters and the terminator, more than either name compared below needs.
        // If nothing is written the name is empty and the window gets the pop-up menu type. The
        // comparison is case-sensitive.
        char16_t name[32] = {};
        GetClassNameW(window, name, 32);
        const std::u16string className = name;
        if (className == u"tooltips_class32") {
            return atoms.netWmWindowTypeTooltip;
        }
        if (className == u"ComboLBox") {
            return atoms.netWmWindowTypeCombo;
        }
        return atoms.netWmWindowTypePopupMenu;
    }
    return owned ? atoms.netWmWindowTypeDialog : atoms.netWmWindowTypeNormal;
}

void WriteMotifHints(const Connection& connection, ::Window xid, DWORD style) {
    // The starting value suits the caption-less pop-up: the decorations flag is set and the
    // decorations item is 0, which asks for no frame.
    long hints[kMotifHintItems] = {kMotifDecorationsFlag, 0, 0, 0, 0};
    if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_POPUP) == 0) {
        // Replaces the decorations flag instead of adding to it, so the zero in the decorations
        // item no longer counts and the window manager draws its usual frame.
        hints[0] = kMotifFunctionsFlag;
        // Moving and closing are offered whatever the style. A dialog with WS_CAPTION and
        // WS_THICKFRAME but neither box gets 4 + 32 + 2 = 38.
        hints[1] = kMotifMove | kMotifClose | ((style & WS_THICKFRAME) != 0 ? kMotifResize : 0) |
                   ((style & WS_MINIMIZEBOX) != 0 ? kMotifMinimize : 0) |
                   ((style & WS_MAXIMIZEBOX) != 0 ? kMotifMaximize : 0);
    }
    XChangeProperty(connection.display(), xid, connection.atoms().motifWmHints,
                    connection.atoms().motifWmHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), kMotifHintItems);
}

// Runs when the X window is made and again before each mapping of a window that is not a placed
// pop-up. It has to come before SetInitialStates, which publishes the modal flag that is merely
// stored here.
void ApplyOwner(TopLevel& topLevel) {
    if (topLevel.popup) {
        return;
    }
    const Connection& connection = topLevel.Owner();
    Display* display = connection.display();
    const HWND window = topLevel.Handle();
    const HWND ownerWindow = GetWindow(window, GW_OWNER);
    auto owner = ownerWindow != nullptr ? TopLevelOf(ownerWindow) : nullptr;
    // A window must not be transient for itself, so an owner that resolves to this same top level
    // counts as none.
    if (owner.get() == &topLevel) {
        owner = nullptr;
    }
    if (owner) {
        XSetTransientForHint(display, topLevel.Xid(), owner->Xid());
    } else {
        // Clears the hint left by an earlier owner; otherwise the window manager would go on tying
        // the window to it.
        XDeleteProperty(display, topLevel.Xid(), XA_WM_TRANSIENT_FOR);
    }
    const Atom type = WindowTypeOf(connection, window, false, owner != nullptr);
    XChangeProperty(display, topLevel.Xid(), connection.atoms().netWmWindowType, XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    topLevel.modal = owner && IsWindowEnabled(owner->Handle()) == FALSE;
}

// Builds the whole list from the flags kept in the top level and replaces the property, so a state
// whose flag is false disappears. Callers must update the flags first.
void SetInitialStates(const TopLevel& topLevel) {
    const Connection& connection = topLevel.Owner();
    const Atoms& atoms = connection.atoms();
    std::vector<Atom> states;
    if (topLevel.maximized) {
        states.push_back(atoms.netWmStateMaximizedVert);
        states.push_back(atoms.netWmStateMaximizedHorz);
    }
    if (topLevel.fullScreen) {
        states.push_back(atoms.netWmStateFullscreen);
    }
    if (topLevel.alwaysOnTop) {
        states.push_back(atoms.netWmStateAbove);
    }
    if (topLevel.modal) {
        states.push_back(atoms.netWmStateModal);
    }
    // With no state set the count is 0, which writes an empty list and thereby still wipes an
    // older one.
    XChangeProperty(connection.display(), topLevel.Xid(), atoms.netWmState, XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(states.data()),
                    static_cast<int>(states.size()));
    WriteWmHints(topLevel);
}

// One message can carry two states, so that both directions of a maximised window change together.
// A caller with a single state passes None, which travels as 0.
void RequestStates(const TopLevel& topLevel, bool add, Atom first, Atom second) {
    SendToRoot(topLevel, topLevel.Owner().atoms().netWmState,
               {add ? kStateAdd : kStateRemove, static_cast<long>(first), static_cast<long>(second),
                kSourceApplication});
}

void WriteWmHints(const TopLevel& topLevel) {
    if (topLevel.popup) {
        return;
    }
    XWMHints hints{};
    // The hints are written whole each time, so the urgency bit goes away with the first call
    // after attention turned false.
    hints.flags = StateHint | InputHint | (topLevel.attention ? XUrgencyHint : 0);
    hints.input = True;
    hints.initial_state = topLevel.minimized ? IconicState : NormalState;
    XSetWMHints(topLevel.Owner().display(), topLevel.Xid(), &hints);
}

// Works out the complete hints, then compares them with the list last sent and stays silent when
// nothing differs. ApplyPlacement calls it with the size about to be requested, ApplyAttributes
// with the current client size.
void ApplySizeHints(TopLevel& topLevel, SIZE clientSize) {
    if (topLevel.popup) {
        return;
    }
    const HWND window = topLevel.Handle();
    TopLevelAttributes attributes{};
    if (!GetTopLevelAttributes(window, &attributes)) {
        return;
    }
    XSizeHints hints{};
    // The X window is the client area, placed where the window core has it: the window
    // manager puts its frame around it (static gravity) rather than moving it by the frame.
    hints.flags = USPosition | USSize | PWinGravity;
    hints.win_gravity = StaticGravity;
    // X knows no empty windows, so a client area of 0 by 0 is published as 1 by 1.
    hints.width = static_cast<int>(std::max<LONG>(clientSize.cx, 1));
    hints.height = static_cast<int>(std::max<LONG>(clientSize.cy, 1));
    if ((attributes.style & WS_THICKFRAME) == 0) {
        // Not resizable: the window keeps the size it has.
        hints.flags |= PMinSize | PMaxSize;
        // Equal minimum and maximum are the way to say that a window is not resizable: a client
        // area of 300 by 200 gives 300 by 200 for both.
        hints.min_width = hints.max_width = hints.width;
        hints.min_height = hints.max_height = hints.height;
    } else {
        // WM_GETMINMAXINFO speaks of the whole window with its frame, while the X window is the
        // client area, so the frame is taken off each limit. With insets of 8 left and right, a
        // minimum track width of 216 becomes 200.
        const RECT insets = FrameInsets(window);
        const LONG frameWidth = insets.left + insets.right;
        const LONG frameHeight = insets.top + insets.bottom;
        MINMAXINFO limits{};
        // These defaults cancel out below if the window leaves them alone: the minimum becomes 1
        // and the maximum 32767 less the frame, and neither sets a flag.
        limits.ptMinTrackSize = POINT{frameWidth + 1, frameHeight + 1};
        limits.ptMaxTrackSize = POINT{kLargestSize, kLargestSize};
        limits.ptMaxSize = limits.ptMaxTrackSize;
        // Runs the window's own procedure in the middle of the update; whatever it leaves in the
        // limits is used from here on, hence the clamping that follows.
        SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        const LONG minWidth = std::max<LONG>(limits.ptMinTrackSize.x - frameWidth, 1);
        const LONG minHeight = std::max<LONG>(limits.ptMinTrackSize.y - frameHeight, 1);
        const LONG maxWidth = std::min(limits.ptMaxTrackSize.x - frameWidth, kLargestSize);
        const LONG maxHeight = std::min(limits.ptMaxTrackSize.y - frameHeight, kLargestSize);
        // One limited direction is enough to set the flag; the other is then published with its
        // harmless minimum of 1.
        if (minWidth > 1 || minHeight > 1) {
            hints.flags |= PMinSize;
            hints.min_width = static_cast<int>(minWidth);
            hints.min_height = static_cast<int>(minHeight);
        }
        // The threshold has the frame taken off as well, to match the untouched default. With a
        // frame of 16 the default width is 32751, so a maximum of 800 sets the flag and 32751 does
        // not.
        if (maxWidth < kLargestSize - frameWidth || maxHeight < kLargestSize - frameHeight) {
            hints.flags |= PMaxSize;
            // A window may answer with a maximum below its minimum; the minimum wins, so the
            // published range is never reversed.
            hints.max_width = static_cast<int>(std::max(maxWidth, minWidth));
            hints.max_height = static_cast<int>(std::max(maxHeight, minHeight));
        }
        const SIZE step = attributes.resizeStep;
        if (step.cx > 0 || step.cy > 0) {
            // Window managers count sizes as the base plus whole steps: base 10 and step 8 allow
            // widths of 10, 18, 26 and so on. A direction without a step gets 1, which leaves it
            // free.
            hints.flags |= PResizeInc | PBaseSize;
            hints.base_width = static_cast<int>(std::max<LONG>(attributes.resizeBase.cx, 0));
            hints.base_height = static_cast<int>(std::max<LONG>(attributes.resizeBase.cy, 0));
            hints.width_inc = static_cast<int>(std::max<LONG>(step.cx, 1));
            hints.height_inc = static_cast<int>(std::max<LONG>(step.cy, 1));
        }
    }
    // The current size is left out of the comparison for a freely resizable window, so dragging
    // its edge does not send new hints for each size it passes through.
    std::vector<long> shown = {hints.flags,       hints.min_width,  hints.min_height,
                               hints.max_width,   hints.max_height, hints.base_width,
                               hints.base_height, hints.width_inc,  hints.height_inc};
    if ((hints.flags & PMinSize) != 0 && hints.min_width == hints.max_width) {
        // A fixed size follows the window's own changes.
        shown.push_back(hints.width);
        shown.push_back(hints.height);
    }
    if (shown == topLevel.sizeHints) {
        return;
    }
    topLevel.sizeHints = std::move(shown);
    XSetWMNormalHints(topLevel.Owner().display(), topLevel.Xid(), &hints);
}

namespace {

// Brings one EWMH state of the window to what the window core keeps: a request to the window
// manager once the window is mapped, else the state it is mapped with.
void FollowState(TopLevel& topLevel, bool wanted, bool& known, Atom state) {
    if (wanted == known) {
        return;
    }
    // `known` refers to a field of the top level that SetInitialStates reads, so it must be
    // updated before the call below or the old state would be written again.
    known = wanted;
    // Once a window is mapped its state property belongs to the window manager, so the program may
    // just ask for changes. Before that the program writes the property itself.
    if (topLevel.mapped) {
        RequestStates(topLevel, wanted, state, None);
    } else {
        SetInitialStates(topLevel);
    }
}

}  // namespace

void ApplyAttributes(TopLevel& topLevel) {
    const HWND window = topLevel.Handle();
    TopLevelAttributes attributes{};
    if (!GetTopLevelAttributes(window, &attributes)) {
        return;
    }
    const Connection& connection = topLevel.Owner();
    // A placed pop-up is outside the window manager's control, so these states would have no
    // reader. Opacity and the icon are still followed for it.
    if (!topLevel.popup) {
        FollowState(topLevel, attributes.alwaysOnTop, topLevel.alwaysOnTop,
                    connection.atoms().netWmStateAbove);
        FollowState(topLevel, attributes.fullScreen, topLevel.fullScreen,
                    connection.atoms().netWmStateFullscreen);
    }
    if (attributes.opacity != topLevel.opacity) {
        topLevel.opacity = attributes.opacity;
        ApplyOpacity(topLevel, attributes.opacity);
    }
    if (attributes.attention != topLevel.attention) {
        // Stored before the call because WriteWmHints takes the urgency bit from this field.
        topLevel.attention = attributes.attention;
        WriteWmHints(topLevel);
    }
    const HICON icon = ShownIcon(window, attributes);
    // Handles are compared, not images: the pixels are converted and sent again when a different
    // handle is shown.
    if (icon != topLevel.icon) {
        topLevel.icon = icon;
        PublishWindowIcon(connection, topLevel.Xid(), icon);
    }
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so its right and bottom edges are its width and height.
    ApplySizeHints(topLevel, SIZE{client.right, client.bottom});
}

void StampMapping(TopLevel& topLevel) {
    Display* display = topLevel.Owner().display();
    // Must directly precede the property change: it names the serial that this very request will
    // get, by which the resulting event is later told from those of earlier mappings.
    topLevel.mapStampSerial = NextRequest(display);
    topLevel.mapStampPending = true;
    // Appending zero items leaves the property's contents alone, yet the server still reports a
    // PropertyNotify with its time.
    XChangeProperty(display, topLevel.Xid(), topLevel.Owner().atoms().mapTime, XA_INTEGER, 32,
                    PropModeAppend, nullptr, 0);
}

namespace {

// Bundles what identifies a stamp, since the predicate of XCheckIfEvent receives a single pointer.
struct MapStamp {
    ::Window xid;
    Atom property;
    unsigned long serial;
};

bool IsMapStamp(const MapStamp& stamp, const XEvent& event) {
    // Serials tell mappings apart: if a window was stamped at 120 and again at 300, a late event
    // with serial 120 does not pass for the second stamp.
    return event.type == PropertyNotify && event.xproperty.window == stamp.xid &&
           event.xproperty.atom == stamp.property && event.xproperty.serial >= stamp.serial;
}

// The time of an activation (see Activate): that of the window's mapping while its thread
// has not handled the stamp's event (which is taken from the queue for it) and has activated
// no window since the mapping; else CurrentTime.
Time ActivationTime(TopLevel& topLevel) {
    Connection& connection = topLevel.Owner();
    Display* display = connection.display();
    // Recorded for every activation that gets here, also one that ends with CurrentTime, so that
    // later ones can tell whether the connection has activated a window since their mapping.
    const unsigned long previous = connection.lastActivation.exchange(NextRequest(display));
    // The exchange uses up the stamp, so one mapping serves at most one activation. With a stamp
    // at serial 200, a previous activation at 150 does not matter, but one at 210 means the user
    // has moved on and CurrentTime applies.
    if (!topLevel.mapStampPending.exchange(false) || previous > topLevel.mapStampSerial) {
        return CurrentTime;
    }
    MapStamp stamp{topLevel.Xid(), connection.atoms().mapTime, topLevel.mapStampSerial};
    // Once the server answered, the stamp's event is in the queue.
    XSync(display, False);
    XEvent event{};
    // Xlib calls this while it searches its queue, so it must not call Xlib itself; comparing
    // fields is all it does.
    const auto matches = [](Display*, XEvent* queued, XPointer wanted) -> Bool {
        return IsMapStamp(*reinterpret_cast<const MapStamp*>(wanted), *queued) ? True : False;
    };
    // Takes out just the matching event and leaves the others queued in order. It does not wait,
    // and the XSync above kept the queue because it was told not to discard.
    if (XCheckIfEvent(display, &event, matches, reinterpret_cast<XPointer>(&stamp)) == False) {
        return CurrentTime;
    }
    return event.xproperty.time;
}

// Whether the server's input focus is with a window of the process.
bool ProcessHasFocus(Display* display) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // None and PointerRoot are special answers rather than windows, so they are ruled out before
    // the lookup.
    return focus != None && focus != PointerRoot && IsTopLevelXid(focus);
}

}  // namespace

// An event from an earlier mapping has too low a serial and leaves the stamp pending. Once the
// right one is handled, ActivationTime falls back to CurrentTime.
void NoteMapStamp(TopLevel& topLevel, const XPropertyEvent& event) {
    XEvent any{};
    any.xproperty = event;
    if (IsMapStamp({topLevel.Xid(), topLevel.Owner().atoms().mapTime, topLevel.mapStampSerial},
                   any)) {
        topLevel.mapStampPending = false;
    }
}

void Activate(TopLevel& topLevel) {
    if (!topLevel.mapped) {
        return;
    }
    Display* display = topLevel.Owner().display();
    const Time time = ActivationTime(topLevel);
    // Tested before the focus is set below; afterwards the answer would reflect this call's own
    // change.
    if (!ProcessHasFocus(display)) {
        SendToRoot(topLevel, topLevel.Owner().atoms().netActiveWindow,
                   {kSourceApplication, static_cast<long>(time), 0, 0});
    }
    XRaiseWindow(display, topLevel.Xid());
    XWindowAttributes attributes{};
    // XGetWindowAttributes returns 0 on failure, in which case the focus is left alone. A pop-up
    // is raised but not given the focus.
    if (!topLevel.popup && XGetWindowAttributes(display, topLevel.Xid(), &attributes) != 0) {
        if (attributes.map_state == IsViewable) {
            XSetInputFocus(display, topLevel.Xid(), RevertToParent, time);
        } else {
            // The server refuses the focus to a window it does not show yet.
            topLevel.focusWhenShownTime = time;
            // Set after the time, because FocusWhenShown tests this flag first and then reads the
            // time.
            topLevel.focusWhenShown = true;
        }
    }
    XFlush(display);
}

void FocusWhenShown(TopLevel& topLevel) {
    // The exchange lets a waiting activation take effect once; when the window shows again later,
    // the focus stays where it is.
    if (!topLevel.focusWhenShown.exchange(false)) {
        return;
    }
    Display* display = topLevel.Owner().display();
    XSetInputFocus(display, topLevel.Xid(), RevertToParent, topLevel.focusWhenShownTime);
    XFlush(display);
}

// Has to be called while the window is still mapped. Once it is gone the server has already moved
// the focus elsewhere, and the test for holding it would fail.
void HandFocusToOwner(const TopLevel& topLevel) {
    const HWND ownerWindow = GetWindow(topLevel.Handle(), GW_OWNER);
    const auto owner = ownerWindow != nullptr ? TopLevelOf(ownerWindow) : nullptr;
    if (!owner || owner.get() == &topLevel || owner->popup) {
        return;
    }
    Display* display = topLevel.Owner().display();
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XWindowAttributes attributes{};
    // The owner must be viewable, since the server answers a focus request for a window it does
    // not show with an error.
    if (focus == topLevel.Xid() && XGetWindowAttributes(display, owner->Xid(), &attributes) != 0 &&
        attributes.map_state == IsViewable) {
        XSetInputFocus(display, owner->Xid(), RevertToParent, CurrentTime);
    }
}

}  // namespace platform::x11
