// One X connection per user-interface thread (internal to the X11 back end): the display,
// the atoms the back end uses, the keyboard, and the thread's message source that turns
// the connection's events into the window core's messages.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "platform/window/window_backend.h"
#include "platform/x11/x11_cursor.h"
#include "platform/x11/x11_input_method.h"
#include "platform/x11/x11_keyboard.h"
#include "platform/x11/x11_settings.h"
#include "platform/x11/x11_shared_memory_probe.h"

namespace platform::x11 {

struct Atoms {
    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom wmState;
    Atom utf8String;
    Atom netWmName;
    Atom netWmPid;
    Atom netWmState;
    Atom netWmStateMaximizedVert;
    Atom netWmStateMaximizedHorz;
    Atom netWmStateFullscreen;
    Atom netWmStateHidden;
    Atom netWmWindowType;
    Atom netWmWindowTypeDialog;
    Atom netWmWindowTypeNormal;
    Atom netWmIcon;
    Atom netWmStateAbove;
    Atom netWmWindowOpacity;
    Atom netActiveWindow;
    Atom motifWmHints;
    Atom netWmWindowTypePopupMenu;
    Atom netWmWindowTypeTooltip;
    Atom netWmWindowTypeCombo;
    Atom netWmStateModal;
    // A property of our own whose change stamps a window's mapping with the server's time.
    Atom mapTime;
};

class Connection : public MessageSource {
public:
    // Null when the display cannot be opened.
    static std::shared_ptr<Connection> Open(const std::string& displayName);
    ~Connection() override;

    Display* display() const { return display_; }
    const Atoms& atoms() const { return atoms_; }
    CursorShapes& cursors() { return cursors_; }
    // What the server answered about shared memory, for all windows of the connection.
    SharedMemoryProbe& sharedMemory() { return sharedMemory_; }
    // The input method that runs on the display; null when none does.
    const InputMethod* inputMethod() const { return inputMethod_.get(); }

    void Fetch() override;
    bool Idle() override;
    void Waited(bool readable) override;
    int Descriptor() const override;

    // The serial of the last activation request made on the connection (Activate).
    std::atomic<unsigned long> lastActivation{0};
    // How many of the connection's top-level windows hold changes not shown yet: each counts
    // itself in when first marked and out when shown (TopLevel), so that a fetch or an idle
    // with none waiting looks at no window. Shared with the windows, which a device context
    // may hold a little past the connection's end.
    const std::shared_ptr<std::atomic<int>>& windowsWithChanges() const {
        return windowsWithChanges_;
    }

private:
    explicit Connection(Display* display);
    void Handle(XEvent& event);
    // Whether Xlib holds an event to handle now. A move of the keyboard focus waits, with
    // all that came after it, while the thread's queue holds input: a key message goes to
    // the window that has the focus when it is taken, and the keys the server delivered
    // before the focus moved belong to the window that had it.
    bool NextEventReady();

    Display* display_;
    Atoms atoms_{};
    Keyboard keyboard_;
    CursorShapes cursors_;
    SharedMemoryProbe sharedMemory_;
    std::unique_ptr<InputMethod> inputMethod_;
    // The desktop's settings, watched by one connection of the process at a time.
    std::unique_ptr<DesktopSettings> settings_;
    // The key map, read with the first key event rather than at start-up (reading takes
    // several requests and a compile), and again with the first key after the server's map
    // changed; null when it cannot be read.
    Keyboard* LoadedKeyboard();
    enum class KeyMap { Unread, Loaded, Missing } keyMap_ = KeyMap::Unread;
    int xkbEventBase_ = -1;  // -1: the server's key map changes go unheard
    // The socket is read when the thread's wait found it readable, or when nobody looked at
    // it for a while (a thread that always has messages never waits); a fetch between, as
    // every retrieval makes, takes only what Xlib holds already.
    bool readable_ = true;
    std::chrono::steady_clock::time_point lookedAt_{};
    std::shared_ptr<std::atomic<int>> windowsWithChanges_ = std::make_shared<std::atomic<int>>(0);
};

// The calling thread's connection: opened on first use and made the thread's message
// source; null when the display cannot be opened.
Connection* ThreadConnection();
// The calling thread's connection if it has one; null otherwise.
Connection* ExistingThreadConnection();
// The display that new connections open (empty: $DISPLAY).
void SetDisplayName(const std::string& name);

}  // namespace platform::x11
