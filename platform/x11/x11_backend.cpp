// Starting and stopping the X11 back end.
#include "platform/x11/x11_backend.h"

#include <X11/Xlib.h>

#include <mutex>

#include "platform/drawing/window_painters.h"
#include "platform/framework/device_context.h"
#include "platform/window/window_backend.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_paint_context.h"
#include "platform/x11/x11_top_level.h"
#include "platform/x11/x11_window_manager.h"

namespace platform {
namespace {

// What a start puts in place and a stop must undo, guarded by `lock` so that the two cannot
// interleave. `previousFactory` is the factory that was replaced, kept to be put back; `clipboard`
// owns the object that the clipboard setters get only as a raw pointer.
struct BackendState {
    std::mutex lock;
    bool started = false;
    DeviceContextFactory previousFactory;
    std::unique_ptr<x11::SelectionClipboard> clipboard;
};

// Protocol errors come from races with other clients (a window that went away while we
// answered it, say): they fail that request alone, instead of ending the process as
// Xlib's default handler does.
int IgnoreProtocolError(Display*, XErrorEvent*) {
    return 0;
}

// Allocated once and never deleted, so no destructor runs at process exit while another thread may
// still be using the lock.
BackendState& State() {
    static BackendState* state = new BackendState;
    return *state;
}

x11::X11WindowBackend& Backend() {
    static x11::X11WindowBackend* backend = new x11::X11WindowBackend;
    return *backend;
}

}  // namespace

BOOL StartX11Backend(const std::string& displayName) {
    BackendState& state = State();
    std::lock_guard guard(state.lock);
    if (state.started) {
        return TRUE;
    }
    // Xlib wants this before its other calls. The static runs it once per process and keeps the
    // result, so a failure also fails later starts.
    static const Status threadsReady = XInitThreads();
    if (threadsReady == 0) {
        return FALSE;
    }
    XSetErrorHandler(&IgnoreProtocolError);
    // The first connection reads the monitors and then serves the clipboard.
    Display* display = XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str());
    if (display == nullptr) {
        return FALSE;
    }
    x11::LoadMonitorLayout(display);
    x11::SetDisplayName(displayName);
    SetWindowBackend(&Backend());
    SetKeyCharactersHook(&x11::KeyCharactersOf);
    state.previousFactory = SetDeviceContextFactory(x11::WindowContextFactory());
    InstallWindowPainters();
    // Open takes over the connection and closes it itself on failure. A null result does not fail
    // the start: both setters below then get null.
    state.clipboard = x11::SelectionClipboard::Open(display);
    SetClipboardBackend(state.clipboard.get());
    SetPrimarySelectionBackend(state.clipboard.get());
    state.started = true;
    return TRUE;
}

void StopX11Backend() {
    BackendState& state = State();
    std::lock_guard guard(state.lock);
    if (!state.started) {
        return;
    }
    SetWindowBackend(nullptr);
    SetKeyCharactersHook(nullptr);
    SetDeviceContextFactory(std::move(state.previousFactory));
    // The raw pointers are withdrawn before the reset, whose destructor joins the serving thread
    // and closes the connection.
    SetClipboardBackend(nullptr);
    SetPrimarySelectionBackend(nullptr);
    state.clipboard.reset();
    state.started = false;
}

// TopLevelOf also finds the top-level window that holds a child, so the handle is compared to give
// 0 for the child itself.
unsigned long X11WindowOf(HWND window) {
    auto topLevel = x11::TopLevelOf(window);
    return topLevel && topLevel->Handle() == window ? topLevel->Xid() : 0;
}

unsigned long long X11UploadedBytes(HWND window) {
    auto topLevel = x11::TopLevelOf(window);
    return topLevel && topLevel->Handle() == window ? topLevel->UploadedBytes() : 0;
}

unsigned long long X11FrameBytes(HWND window) {
    auto topLevel = x11::TopLevelOf(window);
    return topLevel && topLevel->Handle() == window ? topLevel->FrameBytes() : 0;
}

bool X11FrameShared(HWND window) {
    auto topLevel = x11::TopLevelOf(window);
    return topLevel && topLevel->Handle() == window && topLevel->FrameShared();
}

int X11SharedMemoryQuestions(HWND window) {
    auto topLevel = x11::TopLevelOf(window);
    return topLevel && topLevel->Handle() == window ? topLevel->Owner().sharedMemory().Questions()
                                                    : 0;
}

// No handle comparison here, unlike the functions above: a child window reports the cost of the
// top-level window that holds it.
unsigned long X11FrameMicroseconds(HWND window) {
    auto topLevel = x11::TopLevelOf(window);
    return topLevel ? static_cast<unsigned long>(topLevel->PresentCost().count()) : 0;
}

void X11PresentNow(HWND window) {
    auto topLevel = x11::TopLevelOf(window);
    if (!topLevel) {
        return;
    }
    topLevel->Present();
    // Xlib buffers requests; without the flush the frame could sit in the client until a later
    // call sends it.
    XFlush(topLevel->Owner().display());
}

}  // namespace platform
