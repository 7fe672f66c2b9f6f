// The user-interface thread: start, message loop, idle processing and pre-translation.
#include "platform/framework/win_thread.h"

#include "platform/errors.h"
#include "platform/framework/win_app.h"
#include "platform/framework/wnd.h"
#include "platform/synch.h"
#include "platform/threads.h"

namespace platform {
namespace {

// The PreTranslateMessage of the objects from the message's window up to its top-level
// window.
bool WalkPreTranslateTree(MSG* message) {
    // Handles without a Wnd object are skipped, and the first object that returns true stops the
    // walk.
    for (HWND window = message->hwnd; window != nullptr; window = GetAncestor(window, GA_PARENT)) {
        Wnd* object = Wnd::FromHandle(window);
        if (object != nullptr && object->PreTranslateMessage(message)) {
            return true;
        }
    }
    return false;
}

}  // namespace

const MessageMap* WinThread::ThisMessageMap() {
    static const MessageMap map{&CmdTarget::ThisMessageMap, nullptr, 0};
    return &map;
}

// The event is manual-reset and starts unset. Object and thread each hold the gate through a
// shared pointer, so the thread can still wait on it after the object is destroyed; the last
// holder closes the event.
struct WinThread::StartGate {
    StartGate() : resume(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~StartGate() {
        if (resume != nullptr) {
            CloseHandle(resume);
        }
    }
    StartGate(const StartGate&) = delete;
    StartGate& operator=(const StartGate&) = delete;

    HANDLE resume;
    // Set before `resume` is: whether the thread runs (resumed) or ends at once.
    bool run = false;
    // Set by whichever releases the thread first, ResumeThread or the destructor, so that a thread
    // is released only once.
    bool opened = false;
};

WinThread::~WinThread() {
    if (gate_ != nullptr && !gate_->opened) {
        // Never resumed: the thread ends without running.
        gate_->opened = true;
        // `run` is still false here, so the woken thread returns without touching the destroyed
        // object.
        SetEvent(gate_->resume);
    }
    if (handle_ != nullptr) {
        // Closing the handle does not stop the thread; an auto-deleting object does this on its
        // own thread.
        CloseHandle(handle_);
    }
}

// CREATE_SUSPENDED is not passed on as such: a truly suspended thread could not make its message
// queue. The thread runs far enough to make it, signals `started_`, and then waits at the gate if
// it is to be held.
bool WinThread::CreateThread(DWORD creationFlags) {
    if ((creationFlags & CREATE_SUSPENDED) != 0) {
        gate_ = std::make_shared<StartGate>();
        if (gate_->resume == nullptr) {
            gate_.reset();
            return false;
        }
    }
    // The creator keeps the start event: an auto-deleting thread may be gone when it wakes.
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (started == nullptr) {
        gate_.reset();
        return false;
    }
    started_ = started;
    // Created suspended so that `handle_` and `id_` are stored before the thread runs; it may use
    // them, or delete the object, soon after.
    handle_ =
        ::platform::CreateThread(nullptr, 0, &WinThread::ThreadEntry, this, CREATE_SUSPENDED, &id_);
    if (handle_ == nullptr) {
        CloseHandle(started);
        gate_.reset();
        return false;
    }
    ::platform::ResumeThread(handle_);
    WaitForSingleObject(started, INFINITE);
    CloseHandle(started);
    return true;
}

// Returns 1 when it releases a held thread, and 0 when the thread was not held or has already been
// released.
DWORD WinThread::ResumeThread() {
    if (gate_ == nullptr || gate_->opened) {
        return 0;
    }
    // Written before the event is set, because the thread reads it as soon as its wait ends.
    gate_->run = true;
    gate_->opened = true;
    SetEvent(gate_->resume);
    return 1;
}

DWORD WinThread::ThreadEntry(void* parameter) {
    auto* thread = static_cast<WinThread*>(parameter);
    MSG ignored{};
    PeekMessageW(&ignored, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
    // The object may be gone once the creator wakes (a held thread given up, or one that
    // ran and deleted itself): what the thread needs of it is taken first.
    const std::shared_ptr<StartGate> gate = thread->gate_;
    SetEvent(thread->started_);
    if (gate != nullptr) {
        WaitForSingleObject(gate->resume, INFINITE);
        if (!gate->run) {
            return 0;
        }
    }
    SetCurrentThreadObject(thread);
    // The exit code is kept in a local because the object may be deleted before the return.
    const int exitCode = thread->RunInstance();
    // Cleared before the deletion, so AfxGetThread cannot return a dead object.
    SetCurrentThreadObject(nullptr);
    if (thread->autoDelete) {
        delete thread;
    }
    return static_cast<DWORD>(exitCode);
}

int WinThread::RunInstance() {
    if (!InitInstance()) {
        return ExitInstance();
    }
    return Run();
}

bool WinThread::InitInstance() {
    // The base class declines to run; a derived class must return true to reach the message loop.
    return false;
}

int WinThread::ExitInstance() {
    // After PostQuitMessage(7) the result is 7. If the last message pumped was not WM_QUIT, as
    // when InitInstance fails before any pumping, it is 0.
    return static_cast<int>(lastMessage_.message == WM_QUIT ? lastMessage_.wParam : 0);
}

// With the default OnIdle, an empty queue leads to OnIdle(0), which asks for more, then OnIdle(1),
// which does not; PumpMessage then blocks until a message comes. The inner loop empties the queue
// before idle work is considered again.
int WinThread::Run() {
    bool idle = true;
    LONG idleCount = 0;
    MSG peek{};
    for (;;) {
        while (idle && !PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++)) {
                idle = false;
            }
        }
        do {
            if (!PumpMessage()) {
                return ExitInstance();
            }
            if (IsIdleMessage(&lastMessage_)) {
                idle = true;
                idleCount = 0;
            }
        } while (PeekMessageW(&peek, nullptr, 0, 0, PM_NOREMOVE));
    }
}

bool WinThread::PumpMessage() {
    MSG message{};
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // Stored before routing, so handlers can read it through GetLastMessage, and stored for
    // WM_QUIT too, since ExitInstance takes the exit code from it.
    lastMessage_ = message;
    if (got == 0) {
        return false;
    }
    // WM_KICKIDLE is taken but not dispatched; its use is that Run then counts it as a message
    // that restarts idle work. A failed GetMessageW (-1) dispatches nothing and does not end the
    // loop.
    if (got > 0 && message.message != WM_KICKIDLE && !AfxPreTranslateMessage(&message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

bool WinThread::IsIdleMessage(const MSG* message) {
    if (message->message == WM_MOUSEMOVE) {
        // Moves at (5,5), (5,5) and (6,5) give true, false and true. The first one counts as a
        // move because the remembered message starts zeroed.
        const bool still = lastMouseMove_.message == WM_MOUSEMOVE &&
                           lastMouseMove_.pt.x == message->pt.x &&
                           lastMouseMove_.pt.y == message->pt.y;
        lastMouseMove_ = *message;
        return !still;
    }
    // If painting restarted idle work, an idle handler that invalidates a window would keep the
    // loop busy without end.
    return message->message != WM_PAINT;
}

bool WinThread::OnIdle(LONG count) {
    // Only the first call of an idle period updates the command state, and only while the main
    // window is visible.
    if (count == 0 && mainWnd_ != nullptr && IsWindowVisible(mainWnd_->GetSafeHwnd())) {
        mainWnd_->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        mainWnd_->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, true);
    }
    return count < 1;
}

bool WinThread::PreTranslateMessage(MSG* message) {
    if (message->hwnd == nullptr) {
        return DispatchThreadMessage(*message);
    }
    return WalkPreTranslateTree(message);
}

bool WinThread::ProcessMessageFilter(int, MSG*) {
    return false;
}

bool WinThread::DispatchThreadMessage(const MSG& message) {
    // The entry is found by message number alone. Finding one consumes the message, whatever its
    // handler does.
    const MessageMapEntry* entry = FindEntry(MapEntryKind::ThreadMessage, message.message, 0, 0);
    if (entry == nullptr) {
        return false;
    }
    HandlerCall call;
    call.wParam = message.wParam;
    call.lParam = message.lParam;
    entry->handler(*this, call);
    return true;
}

WinThread* AfxGetThread() {
    // The slot is untyped, so what is stored there has to be a WinThread.
    return static_cast<WinThread*>(GetCurrentThreadObject());
}

Wnd* AfxGetMainWnd() {
    // A thread with its own object answers for itself, even with null; the application's window is
    // used only on a thread without one.
    if (WinThread* thread = AfxGetThread()) {
        return thread->GetMainWnd();
    }
    WinApp* app = AfxGetApp();
    return app != nullptr ? app->GetMainWnd() : nullptr;
}

void AfxMainWindowEnded(Wnd* window) {
    WinThread* thread = AfxGetThread();
    if (thread != nullptr && thread->GetMainWnd() == window) {
        // Forgotten before the quit is posted, so no idle update reaches the ended window. Other
        // windows, and those of other threads, do not end the loop.
        thread->SetMainWnd(nullptr);
        PostQuitMessage(0);
    }
}

bool AfxPreTranslateMessage(MSG* message, int filterCode) {
    WinThread* thread = AfxGetThread();
    if (thread == nullptr) {
        return WalkPreTranslateTree(message);
    }
    // The filter runs first and can consume the message before any window sees it; the default
    // code of -1 skips it.
    if (filterCode >= 0 && thread->ProcessMessageFilter(filterCode, message)) {
        return true;
    }
    return thread->PreTranslateMessage(message);
}

}  // namespace platform
