// Keyboard, mouse and focus events to the window core's input.
#include "platform/x11/x11_input.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <deque>
#include <map>

#include "platform/threads.h"
#include "platform/window/window.h"
#include "platform/window/window_from_point.h"
#include "platform/window/window_test_hooks.h"
#include "platform/x11/x11_connection.h"

namespace platform::x11 {
namespace {

// X key codes start at 8; the scan code of a key message is the code less 8.
constexpr std::uint32_t kKeycodeOffset = 8;
// How many presses of one key may wait for TranslateMessage; older ones are dropped.
constexpr std::size_t kPendingPressLimit = 16;

// The display on which the calling thread holds a pointer grab (null: none), and the one on
// which it holds a keyboard grab.
thread_local Display* grabbingDisplay = nullptr;
thread_local Display* keyboardGrabbingDisplay = nullptr;
// The top-level window of the thread that the pointer was last pressed or moved on.
thread_local HWND pointerTopLevel = nullptr;

// The characters of the presses not yet translated, per scan code, oldest first.
thread_local std::map<int, std::deque<std::u16string>> pendingCharacters;

// X buttons: 1 left, 2 middle, 3 right, 4 and 5 the wheel up and down.
constexpr unsigned int kWheelUp = 4;
constexpr unsigned int kWheelDown = 5;

bool IsWithin(HWND window, HWND topLevel) {
    return window != nullptr && (window == topLevel || IsChild(topLevel, window));
}

// The window that takes the mouse at a point of the top-level window's client area, and
// the point in that window's client coordinates.
HWND MouseTarget(const TopLevel& topLevel, int x, int y, POINT* point) {
    const RECT shown = ShownArea(topLevel.Handle(), topLevel.popup);
    POINT screen{shown.left + x, shown.top + y};
    HWND target = GetCapture();
    if (target == nullptr) {
        target = WindowFromPoint(screen);
        if (!IsWithin(target, topLevel.Handle())) {
            target = topLevel.Handle();
        }
    }
    *point = screen;
    ScreenToClient(target, point);
    return target;
}

// Characters typed without a key message of their own go to the focus window.
void TypeCharacters(const std::u16string& characters) {
    const HWND focus = GetFocus();
    for (char16_t character : characters) {
        PostMessageW(focus, WM_CHAR, character, 1);
    }
}

// A modifier that the window core holds down while the server says it is up lost its
// release to another client (a window manager takes Alt+F4 and with it the release of
// Alt): it goes up before the key that tells of it, so that the key means what was typed.
void ReleaseLostModifiers(unsigned int heldMasks) {
    static constexpr struct {
        int key;
        unsigned int masks;
    } kModifiers[] = {
        {VK_SHIFT, ShiftMask},
        {VK_CONTROL, ControlMask},
        // The right Alt may be the level-three shift (Mod5) of a layout.
        {VK_MENU, Mod1Mask | Mod5Mask},
    };
    for (const auto& modifier : kModifiers) {
        if ((GetAsyncKeyState(modifier.key) & 0x8000) != 0 && (heldMasks & modifier.masks) == 0) {
            InjectKeyInput(GetCurrentThreadId(), modifier.key, false);
        }
    }
}

// Brings forward the shown, enabled window that the disabled window owns (its modal
// dialog), which the user is to answer first.
void ActivateOwnedWindow(const TopLevel& topLevel) {
    const HWND window = topLevel.Handle();
    for (const auto& other : TopLevelsOf(topLevel.Owner())) {
        const HWND candidate = other->Handle();
        if (!other->popup && GetWindow(candidate, GW_OWNER) == window &&
            IsWindowVisible(candidate) != FALSE && IsWindowEnabled(candidate) != FALSE) {
            SetForegroundWindow(candidate);
            return;
        }
    }
}

// A disabled top-level window (the owner of a modal dialog) takes no mouse input: a press
// on it brings forward the window that holds it up instead.
bool RefusesMouse(const TopLevel& topLevel, bool pressed) {
    if (topLevel.popup || GetCapture() != nullptr || IsWindowEnabled(topLevel.Handle()) != FALSE) {
        return false;
    }
    if (pressed) {
        ActivateOwnedWindow(topLevel);
    }
    return true;
}

}  // namespace

void HandleKey(Keyboard* keyboard, const XKeyEvent& event, const std::u16string* committed) {
    const bool down = event.type == KeyPress;
    ReleaseLostModifiers(event.state);
    if (keyboard == nullptr || (committed != nullptr && event.keycode == 0)) {
        TypeCharacters(committed != nullptr ? *committed : std::u16string());
        return;
    }
    KeyMeaning meaning = keyboard->Interpret(event.keycode, event.state, down);
    if (committed != nullptr) {
        meaning.characters = *committed;
    }
    const int scanCode = static_cast<int>((event.keycode - kKeycodeOffset) & 0xFF);
    if (meaning.key.key == 0) {
        // A key without a virtual key still types its characters.
        if (down) {
            TypeCharacters(meaning.characters);
        }
        return;
    }
    if (down) {
        auto& pending = pendingCharacters[scanCode];
        if (pending.size() == kPendingPressLimit) {
            pending.pop_front();
        }
        pending.push_back(meaning.characters);
    }
    InjectKeyInput(GetCurrentThreadId(), meaning.key.key, down, meaning.key.extended, scanCode);
}

bool KeyCharactersOf(const MSG& message, std::u16string* characters) {
    const int scanCode = static_cast<int>((message.lParam >> 16) & 0xFF);
    auto found = pendingCharacters.find(scanCode);
    if (found == pendingCharacters.end() || found->second.empty()) {
        return false;
    }
    *characters = std::move(found->second.front());
    found->second.pop_front();
    return true;
}

void HandleButton(const TopLevel& topLevel, const XButtonEvent& event) {
    const bool down = event.type == ButtonPress;
    if (RefusesMouse(topLevel, down)) {
        return;
    }
    pointerTopLevel = topLevel.Handle();
    POINT point{};
    const HWND target = MouseTarget(topLevel, event.x, event.y, &point);
    switch (event.button) {
        case Button1:
            InjectMouseInput(target, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, point.x, point.y);
            break;
        case Button2:
            InjectMouseInput(target, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, point.x, point.y);
            break;
        case Button3:
            InjectMouseInput(target, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, point.x, point.y);
            break;
        case kWheelUp:
        case kWheelDown:
            if (down) {
                const int delta = event.button == kWheelUp ? WHEEL_DELTA : -WHEEL_DELTA;
                InjectMouseInput(target, WM_MOUSEWHEEL, point.x, point.y, delta);
            }
            break;
        default:
            break;
    }
}

void HandleMotion(const TopLevel& topLevel, int x, int y) {
    if (RefusesMouse(topLevel, false)) {
        return;
    }
    pointerTopLevel = topLevel.Handle();
    POINT point{};
    const HWND target = MouseTarget(topLevel, x, y, &point);
    InjectMouseInput(target, WM_MOUSEMOVE, point.x, point.y);
}

void HandleLeave(const TopLevel& topLevel, int rootX, int rootY) {
    SetCursorPos(rootX, rootY);
    PostMessageW(topLevel.Handle(), WM_MOUSELEAVE, 0, 0);
}

void FollowCapture(HWND capture) {
    auto topLevel = capture != nullptr ? TopLevelOf(capture) : nullptr;
    if (!topLevel && capture != nullptr) {
        // A window in no X window (the message-only window of a drag): the pointer is
        // grabbed for the top-level window it was on, whose events then carry it anywhere.
        topLevel = TopLevelOf(pointerTopLevel);
    }
    Display* display = topLevel ? topLevel->Owner().display() : nullptr;
    if (keyboardGrabbingDisplay != nullptr && (display == nullptr || !topLevel->popup)) {
        XUngrabKeyboard(keyboardGrabbingDisplay, CurrentTime);
        XFlush(keyboardGrabbingDisplay);
        keyboardGrabbingDisplay = nullptr;
    }
    if (grabbingDisplay != nullptr && grabbingDisplay != display) {
        XUngrabPointer(grabbingDisplay, CurrentTime);
        XFlush(grabbingDisplay);
        grabbingDisplay = nullptr;
    }
    if (display == nullptr) {
        return;
    }
    if (topLevel->popup) {
        // A pop-up holding the capture is a menu or a list: the keys go to it too, whichever
        // window has the input focus meanwhile. They still reach the thread's focus window.
        const int keyboard = XGrabKeyboard(display, topLevel->Xid(), False, GrabModeAsync,
                                           GrabModeAsync, CurrentTime);
        keyboardGrabbingDisplay = keyboard == GrabSuccess ? display : nullptr;
    }
    constexpr unsigned int kGrabbedEvents =
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    // Another grab (a window being moved, say) or a window not yet viewable refuses it; the
    // capture then holds only for events over the window, as without a back end.
    const int status = XGrabPointer(display, topLevel->Xid(), False, kGrabbedEvents, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    grabbingDisplay = status == GrabSuccess ? display : nullptr;
}

void SyncLockKeys(Display* display) {
    XkbStateRec state{};
    if (display == nullptr || XkbGetState(display, XkbUseCoreKbd, &state) != Success) {
        return;
    }
    const unsigned int numLock = XkbKeysymToModifiers(display, XK_Num_Lock);
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const auto set = [&keys](int key, bool on) {
        keys[key] = static_cast<BYTE>((keys[key] & ~1u) | (on ? 1u : 0u));
    };
    set(VK_CAPITAL, (state.locked_mods & LockMask) != 0);
    set(VK_NUMLOCK, numLock != 0 && (state.locked_mods & numLock) != 0);
    SetKeyboardState(keys);
}

void FocusForKeys(const TopLevel& topLevel) {
    const HWND window = topLevel.Handle();
    if (GetFocus() != nullptr || topLevel.popup || IsWindowEnabled(window) == FALSE) {
        return;
    }
    const HWND last = topLevel.lastFocus;
    SetFocus(IsWindow(last) && IsWithin(last, window) ? last : window);
}

bool MovesFocus(const XEvent& event) {
    return (event.type == FocusIn || event.type == FocusOut) &&
           event.xfocus.detail != NotifyPointer && event.xfocus.mode != NotifyGrab &&
           event.xfocus.mode != NotifyUngrab;
}

void HandleFocus(TopLevel& topLevel, bool gained) {
    const HWND window = topLevel.Handle();
    const HWND focus = GetFocus();
    if (gained && IsWindowEnabled(window) == FALSE && !topLevel.popup) {
        // A disabled window takes no keys: its modal dialog takes the focus instead.
        ActivateOwnedWindow(topLevel);
        return;
    }
    if (gained) {
        SyncLockKeys(topLevel.Owner().display());
        NoteForegroundWindow(window);
        // Activation answers a request for attention.
        FlashWindow(window, FALSE);
        SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
        if (!IsWithin(GetFocus(), window)) {
            const HWND last = topLevel.lastFocus;
            SetFocus(IsWindow(last) && IsWithin(last, window) ? last : window);
        }
        return;
    }
    if (IsWithin(focus, window)) {
        topLevel.lastFocus = focus;
    }
    if (GetForegroundWindow() == window) {
        NoteForegroundWindow(nullptr);
    }
    SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
    if (IsWithin(GetFocus(), window)) {
        SetFocus(nullptr);
    }
}

}  // namespace platform::x11
