// The per-thread X connection and its message source.
#include "platform/x11/x11_connection.h"

#include <X11/XKBlib.h>

#include <atomic>
#include <chrono>
#include <mutex>

#include "platform/window/window_backend.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_top_level.h"

namespace platform::x11 {
namespace {

std::mutex displayNameLock;
std::string& DisplayName() {
    static std::string* name = new std::string;
    return *name;
}

thread_local std::weak_ptr<Connection> threadConnection;

// Whether a connection watches the desktop's settings already.
std::atomic<bool> settingsWatched{false};

// How often a busy thread's windows are shown.
constexpr std::chrono::milliseconds kBusyFrameInterval{20};
// How often a thread that does not wait reads its socket.
constexpr std::chrono::milliseconds kBusyReadInterval{1};

}  // namespace

void SetDisplayName(const std::string& name) {
    std::lock_guard guard(displayNameLock);
    DisplayName() = name;
}

std::shared_ptr<Connection> Connection::Open(const std::string& displayName) {
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<Connection>(new Connection(display));
}

Connection::Connection(Display* display)
    : display_(display), cursors_(display), sharedMemory_(display) {
    const char* names[] = {"WM_PROTOCOLS",
                           "WM_DELETE_WINDOW",
                           "WM_STATE",
                           "UTF8_STRING",
                           "_NET_WM_NAME",
                           "_NET_WM_PID",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_MAXIMIZED_VERT",
                           "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_WM_STATE_FULLSCREEN",
                           "_NET_WM_STATE_HIDDEN",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_DIALOG",
                           "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WM_ICON",
                           "_NET_WM_STATE_ABOVE",
                           "_NET_WM_WINDOW_OPACITY",
                           "_NET_ACTIVE_WINDOW",
                           "_MOTIF_WM_HINTS",
                           "_NET_WM_WINDOW_TYPE_POPUP_MENU",
                           "_NET_WM_WINDOW_TYPE_TOOLTIP",
                           "_NET_WM_WINDOW_TYPE_COMBO",
                           "_NET_WM_STATE_MODAL",
                           "_ONDREL_MAP_TIME"};
    constexpr int kCount = sizeof names / sizeof names[0];
    static_assert(sizeof(Atoms) == kCount * sizeof(Atom));
    Atom values[kCount] = {};
    XInternAtoms(display_, const_cast<char**>(names), kCount, False, values);
    Atom* fields[kCount] = {&atoms_.wmProtocols,
                            &atoms_.wmDeleteWindow,
                            &atoms_.wmState,
                            &atoms_.utf8String,
                            &atoms_.netWmName,
                            &atoms_.netWmPid,
                            &atoms_.netWmState,
                            &atoms_.netWmStateMaximizedVert,
                            &atoms_.netWmStateMaximizedHorz,
                            &atoms_.netWmStateFullscreen,
                            &atoms_.netWmStateHidden,
                            &atoms_.netWmWindowType,
                            &atoms_.netWmWindowTypeDialog,
                            &atoms_.netWmWindowTypeNormal,
                            &atoms_.netWmIcon,
                            &atoms_.netWmStateAbove,
                            &atoms_.netWmWindowOpacity,
                            &atoms_.netActiveWindow,
                            &atoms_.motifWmHints,
                            &atoms_.netWmWindowTypePopupMenu,
                            &atoms_.netWmWindowTypeTooltip,
                            &atoms_.netWmWindowTypeCombo,
                            &atoms_.netWmStateModal,
                            &atoms_.mapTime};
    for (int i = 0; i < kCount; ++i) {
        *fields[i] = values[i];
    }
    // A new layout (setxkbmap, a layout switch of the desktop) reloads the key map.
    int opcode = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &xkbEventBase_, &errorBase, &major, &minor)) {
        constexpr unsigned long kKeymapChanges = XkbNewKeyboardNotifyMask | XkbMapNotifyMask;
        XkbSelectEvents(display_, XkbUseCoreKbd, kKeymapChanges, kKeymapChanges);
        // A held key repeats its press alone, as key messages expect, not release and press.
        XkbSetDetectableAutoRepeat(display_, True, nullptr);
    } else {
        xkbEventBase_ = -1;
    }
    WatchMonitors(display_);
    inputMethod_ = InputMethod::Open(display_);
    if (!settingsWatched.exchange(true)) {
        settings_ = std::make_unique<DesktopSettings>(display_);
    }
}

Keyboard* Connection::LoadedKeyboard() {
    if (keyMap_ == KeyMap::Unread) {
        keyMap_ = keyboard_.Load(display_) ? KeyMap::Loaded : KeyMap::Missing;
    }
    return keyMap_ == KeyMap::Loaded ? &keyboard_ : nullptr;
}

Connection::~Connection() {
    // The thread's windows went with it; their X windows go with the connection.
    for (const auto& topLevel : TopLevelsOf(*this)) {
        RemoveTopLevel(topLevel->Handle());
    }
    inputMethod_.reset();
    if (settings_) {
        settings_.reset();
        settingsWatched.store(false);  // the next connection takes the watch over
    }
    XCloseDisplay(display_);
}

void Connection::Fetch() {
    const auto now = std::chrono::steady_clock::now();
    if (readable_ || now - lookedAt_ >= kBusyReadInterval) {
        // Sends what waits to be sent and reads what the socket holds, in one go.
        XEventsQueued(display_, QueuedAfterFlush);
        readable_ = false;
        lookedAt_ = now;
    }
    while (NextEventReady()) {
        XEvent event{};
        XNextEvent(display_, &event);
        // The input method takes the events it needs (keys of a conversion under way).
        if (inputMethod_ && XFilterEvent(&event, None)) {
            continue;
        }
        Handle(event);
    }
    // A thread that always has messages waiting (a stream of output, say) never idles:
    // its windows are shown at a frame's pace meanwhile.
    if (windowsWithChanges_->load() > 0) {
        for (const auto& topLevel : TopLevelsOf(*this)) {
            topLevel->PresentIfDue(kBusyFrameInterval);
        }
    }
}

bool Connection::Idle() {
    if (windowsWithChanges_->load() > 0) {
        for (const auto& topLevel : TopLevelsOf(*this)) {
            topLevel->Present();
        }
    }
    XFlush(display_);
    // A reply awaited while presenting (or by a handler since the last fetch) may have read
    // events into Xlib's queue: the descriptor then stays quiet although they wait.
    return NextEventReady();
}

bool Connection::NextEventReady() {
    if (XEventsQueued(display_, QueuedAlready) == 0) {
        return false;
    }
    XEvent next{};
    XPeekEvent(display_, &next);
    return !MovesFocus(next) || !HasQueuedInput();
}

void Connection::Waited(bool readable) {
    // A quiet socket counts as looked at: what comes later makes the next wait end.
    readable_ = readable;
    lookedAt_ = std::chrono::steady_clock::now();
}

int Connection::Descriptor() const {
    return ConnectionNumber(display_);
}

Connection* ExistingThreadConnection() {
    return threadConnection.lock().get();
}

Connection* ThreadConnection() {
    if (auto existing = threadConnection.lock()) {
        return existing.get();
    }
    std::string name;
    {
        std::lock_guard guard(displayNameLock);
        name = DisplayName();
    }
    std::shared_ptr<Connection> opened = Connection::Open(name);
    if (!opened || !SetThreadMessageSource(opened)) {
        return nullptr;
    }
    threadConnection = opened;
    return opened.get();
}

}  // namespace platform::x11
