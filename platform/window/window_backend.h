// The seams through which a window back end (a display server connection) joins the
// message core: it hears of top-level windows' changes, it feeds a thread's retrieval
// with the events of its connection, and it gives key presses their characters.
//
// Without a back end the core runs headless, as before: nothing is told, a thread waits on
// its queue alone, and TranslateMessage uses its own US layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform {

// What changed about a top-level window.
enum class WindowChange {
    Shown,   // visibility, minimised or maximised state
    Placed,  // position or size
    Text,    // the window's text (its title)
    // What the window manager shows beyond these: always on top, opacity, attention, the
    // icons, the resize increments, and the styles that fix the window's size
    // (GetTopLevelAttributes, top_level_windows.h).
    Attributes,
    // The program asked for the window to become the foreground window.
    Foreground,
};

// Told of top-level windows (not children, not message-only windows) on the thread that
// made the change, after it is made and with no lock of the core held. A back end may call
// the window calls from its handlers.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // After WM_CREATE succeeded, before the window is first shown.
    virtual void TopLevelCreated(HWND window) = 0;
    // Before WM_DESTROY goes to the window.
    virtual void TopLevelDestroyed(HWND window) = 0;
    virtual void TopLevelChanged(HWND window, WindowChange change) = 0;
    // The calling thread's mouse capture moved to `window` (any window, a child too; null:
    // released), so that the back end can hold the pointer for it.
    virtual void CaptureChanged(HWND /*window*/) {}
    // The calling thread's cursor changed (null: hidden), to be shown over its windows.
    virtual void CursorChanged(HCURSOR /*cursor*/) {}
    // The window's system menu asked to move it (or, `size`, to size it): the window manager
    // that draws its frame takes over, by keys and by the pointer.
    virtual void MoveResizeRequested(HWND /*window*/, bool /*size*/) {}
};

// Installs the back end (null: none) for the whole process; returns the previous one.
WindowBackend* SetWindowBackend(WindowBackend* backend);

// The display server made a top-level window the foreground window (null: none of ours),
// which GetForegroundWindow then answers; the back end is not told back.
void NoteForegroundWindow(HWND window);

// Outside events of one thread (its display connection). The thread's retrieval calls
// Fetch before it looks at its queue, so that what arrived becomes messages first; when it
// has nothing to hand out and must wait, it calls Idle and then waits until either its
// queue is woken or Descriptor() becomes readable; Idle answers true when input has already
// been read from the descriptor and waits to be fetched (it would never make the descriptor
// readable again), and the thread then fetches at once. After each wait Waited tells
// whether the descriptor was found readable (or broken), so that a source need not read
// it after a wait that found it quiet. All run on the thread itself, without the core's
// lock.
class MessageSource {
public:
    virtual ~MessageSource() = default;
    virtual void Fetch() = 0;
    virtual bool Idle() = 0;
    virtual void Waited(bool /*readable*/) {}
    virtual int Descriptor() const = 0;
};

// Whether the calling thread's queue holds input (key or mouse messages) that no retrieval
// has taken yet. A source holds back a change of the keyboard focus until it holds none: a
// key message goes to the window that has the focus when it is taken, so keys typed before
// the focus moved would otherwise follow it.
bool HasQueuedInput();

// How many windows the process has destroyed so far. A back end that keeps something for
// child windows (their pixels) looks for the ones that went only when this moved; it moves
// once they are gone from the table, so that IsWindow then says so.
std::uint64_t WindowsDestroyed();

// Makes the source the calling thread's (null: none); it lives until replaced or until the
// thread ends. FALSE with the last error when the thread can have no queue.
BOOL SetThreadMessageSource(std::shared_ptr<MessageSource> source);

// Gives TranslateMessage the characters of a key-down message: the hook returns false to
// leave the message to the built-in layout, else true with the characters (possibly none,
// for a dead key) in `characters`. Null: no hook. Process-wide.
using KeyCharactersHook = bool (*)(const MSG& message, std::u16string* characters);
void SetKeyCharactersHook(KeyCharactersHook hook);

}  // namespace platform
