// The drag loop: follows the captured mouse, tells the targets under it, and ends with a
// drop or a cancel.
#include <functional>

#include "platform/framework/drag_drop.h"
#include "platform/framework/drag_drop_targets.h"
#include "platform/window/window.h"
#include "platform/window/window_from_point.h"

namespace platform {
namespace {

constexpr char16_t kDragTrackerClass[] = u"DragTracker";
constexpr UINT_PTR kDragOverTimer = 1;

// The buttons of a key state.
constexpr DWORD kButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

// Whether the key is down by a key state: the thread's (GetKeyState) or the input's
// (GetAsyncKeyState).
bool IsDown(short (*keyState)(int), int key) {
    return (keyState(key) & 0x8000) != 0;
}

// The buttons down by a key state.
DWORD ButtonsDown(short (*keyState)(int)) {
    DWORD state = 0;
    state |= IsDown(keyState, VK_LBUTTON) ? MK_LBUTTON : 0;
    state |= IsDown(keyState, VK_RBUTTON) ? MK_RBUTTON : 0;
    state |= IsDown(keyState, VK_MBUTTON) ? MK_MBUTTON : 0;
    return state;
}

DWORD DragKeyState() {
    DWORD state = ButtonsDown(&GetKeyState);
    state |= IsDown(&GetKeyState, VK_SHIFT) ? MK_SHIFT : 0;
    state |= IsDown(&GetKeyState, VK_CONTROL) ? MK_CONTROL : 0;
    state |= IsDown(&GetKeyState, VK_MENU) ? MK_ALT : 0;
    return state;
}

// One drag: the data, the effects allowed, and the target under the pointer.
class DragSession {
public:
    DragSession(IDataObject* data, DWORD allowed) : data_(data), allowed_(allowed) {}
    ~DragSession() { ForgetTarget(); }
    DragSession(const DragSession&) = delete;
    DragSession& operator=(const DragSession&) = delete;

    // The pointer is at `point` with the key state now: enter, leave or ask the target.
    void Follow(POINT point) {
        point_ = point;
        const DWORD keys = DragKeyState();
        drag_drop::FoundTarget found = drag_drop::FindDropTarget(WindowFromPoint(point));
        if (found.window != target_.window) {
            Leave();
            target_ = found;
            if (target_.target != nullptr) {
                effect_ = Ask([&](DWORD* effect) {
                    return target_.target->DragEnter(data_, keys, point, effect);
                });
            }
            return;
        }
        if (found.target != nullptr) {
            found.target->Release();  // the same target: keep the reference held
        }
        if (target_.target != nullptr) {
            effect_ =
                Ask([&](DWORD* effect) { return target_.target->DragOver(keys, point, effect); });
        }
    }

    // The buttons went up: drops on a target that answered an effect. The effect taken.
    DWORD Drop() {
        const DWORD answered = effect_ & ~DROPEFFECT_SCROLL;
        if (target_.target == nullptr || answered == DROPEFFECT_NONE) {
            Leave();
            return DROPEFFECT_NONE;
        }
        const DWORD keys = DragKeyState();
        DWORD effect = answered;
        const bool called = drag_drop::CallOnTargetThread(target_.caller, [&] {
            if (FAILED(target_.target->Drop(data_, keys, point_, &effect))) {
                effect = DROPEFFECT_NONE;
            }
        });
        ForgetTarget();
        return called ? effect & allowed_ : DROPEFFECT_NONE;
    }

    void Leave() {
        if (target_.target != nullptr) {
            drag_drop::CallOnTargetThread(target_.caller, [&] { target_.target->DragLeave(); });
        }
        ForgetTarget();
    }

    POINT Point() const { return point_; }

private:
    // Asks the target, on its thread, for its effect; none when it fails or is unreachable.
    DWORD Ask(const std::function<HRESULT(DWORD*)>& question) {
        DWORD effect = allowed_;
        const bool called = drag_drop::CallOnTargetThread(target_.caller, [&] {
            if (FAILED(question(&effect))) {
                effect = DROPEFFECT_NONE;
            }
        });
        return called ? effect & (allowed_ | DROPEFFECT_SCROLL) : DROPEFFECT_NONE;
    }

    void ForgetTarget() {
        if (target_.target != nullptr) {
            target_.target->Release();
        }
        target_ = drag_drop::FoundTarget{};
        effect_ = DROPEFFECT_NONE;
    }

    IDataObject* data_;
    DWORD allowed_;
    drag_drop::FoundTarget target_;
    DWORD effect_ = DROPEFFECT_NONE;
    POINT point_{};
};

bool IsKeyMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

bool IsMouseMessage(UINT message) {
    return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
}

// Runs the loop until the drag drops (true) or is cancelled (false).
bool RunDragLoop(DragSession& session, HWND tracker, DWORD startButtons, DWORD* effect) {
    POINT cursor{};
    GetCursorPos(&cursor);
    session.Follow(cursor);
    for (;;) {
        if ((DragKeyState() & startButtons) == 0) {
            *effect = session.Drop();
            return true;
        }
        if (drag_drop::ReleasedElsewhere(startButtons)) {
            // It drops where the pointer was released.
            GetCursorPos(&cursor);
            session.Follow(cursor);
            *effect = session.Drop();
            return true;
        }
        MSG message{};
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (IsMouseMessage(message.message)) {
            session.Follow(message.pt);
        } else if (IsKeyMessage(message.message)) {
            const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
            if (down && message.wParam == VK_ESCAPE) {
                break;
            }
            session.Follow(session.Point());
        } else if (message.hwnd == tracker && message.message == WM_TIMER) {
            session.Follow(session.Point());
        } else {
            DispatchMessageW(&message);
        }
        if (GetCapture() != tracker) {
            break;
        }
    }
    session.Leave();
    return false;
}

}  // namespace

bool drag_drop::ReleasedElsewhere(DWORD buttons) {
    MSG waiting{};
    return (ButtonsDown(&GetAsyncKeyState) & buttons) == 0 &&
           PeekMessageW(&waiting, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE) == FALSE;
}

HRESULT DoDragDrop(IDataObject* data, DWORD allowedEffects, DWORD* effect) {
    constexpr DWORD kEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    if (data == nullptr || effect == nullptr || (allowedEffects & kEffects) == 0) {
        return E_INVALIDARG;
    }
    *effect = DROPEFFECT_NONE;
    HWND tracker = drag_drop::MakeMessageWindow(kDragTrackerClass, DefWindowProcW);
    if (tracker == nullptr) {
        return E_OUTOFMEMORY;
    }
    const DWORD startButtons = DragKeyState() & kButtons;
    SetCapture(tracker);
    SetTimer(tracker, kDragOverTimer, kDragOverInterval, nullptr);
    bool dropped = false;
    {
        DragSession session(data, allowedEffects & kEffects);
        dropped = RunDragLoop(session, tracker, startButtons, effect);
    }
    if (GetCapture() == tracker) {
        ReleaseCapture();
    }
    DestroyWindow(tracker);
    return dropped ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
}

}  // namespace platform
