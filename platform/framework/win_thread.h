// User-interface threads: a WinThread object runs one thread with a message loop.
//
// Start: CreateThread starts the thread (held with CREATE_SUSPENDED, until ResumeThread);
// it becomes the thread's object (AfxGetThread), runs InitInstance and then Run, or
// ExitInstance at once when InitInstance fails; the exit code is ExitInstance's result.
// Every thread, held or running, has its message queue before CreateThread returns, so
// thread messages can be posted and windows moved to it at once (a held thread takes them
// once it runs). A held thread that is never resumed ends without running when its object
// is destroyed. With `autoDelete` (the default) the object is deleted when its thread
// ends; without it the owner waits on GetThreadHandle and deletes it.
//
// The loop (Run): while the queue is empty, OnIdle is called with a count that starts at 0
// and grows by one for each call, until it returns false; a message that is not an idle
// message (WM_PAINT, a mouse move that did not move) keeps idle processing off, any other
// starts it again at count 0. Each message goes through PreTranslateMessage before it is
// translated and dispatched: thread messages (no window) go to the thread's message map
// (OnThreadMessage entries); window messages pass the PreTranslateMessage of the window's
// objects from the window up to its top-level window. WM_QUIT ends the loop.
//
// Filters: while a modal loop runs (a dialog, a message box), each of its messages first
// passes ProcessMessageFilter with the loop's code (MSGF_DIALOGBOX); true consumes it.
//
// Destroying the thread's main window ends its loop (WM_QUIT with 0).
#pragma once

#include <memory>

#include "platform/framework/app_state.h"
#include "platform/framework/cmd_target.h"
#include "platform/handles.h"
#include "platform/window/window.h"

namespace platform {

class Wnd;

class WinThread : public CmdTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    WinThread() = default;
    ~WinThread() override;

    bool CreateThread(DWORD creationFlags = 0);
    DWORD ResumeThread();
    HANDLE GetThreadHandle() const { return handle_; }
    DWORD GetThreadId() const { return id_; }

    Wnd* GetMainWnd() const { return mainWnd_; }
    void SetMainWnd(Wnd* window) { mainWnd_ = window; }

    virtual bool InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    // Idle processing (see the file comment): at count 0 the main window and its
    // descendants get WM_IDLEUPDATECMDUI; returns whether more idle time is wanted.
    virtual bool OnIdle(LONG count);
    virtual bool PreTranslateMessage(MSG* message);
    virtual bool ProcessMessageFilter(int code, MSG* message);
    // Takes one message and routes it; false for WM_QUIT (its code in the last message).
    virtual bool PumpMessage();
    virtual bool IsIdleMessage(const MSG* message);

    // Calls the thread-message entry for a message without window; true when one took it.
    bool DispatchThreadMessage(const MSG& message);
    const MSG& GetLastMessage() const { return lastMessage_; }
    // Modal loops of this thread that run now (see Filters in the file comment).
    int modalDepth = 0;
    bool autoDelete = true;

private:
    // Where a held thread waits until it is resumed, or told that it never runs (its
    // object is destroyed first); shared by the object and the thread.
    struct StartGate;

    static DWORD ThreadEntry(void* parameter);
    int RunInstance();

    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
    HANDLE started_ = nullptr;
    std::shared_ptr<StartGate> gate_;
    Wnd* mainWnd_ = nullptr;
    MSG lastMessage_{};
    MSG lastMouseMove_{};
};

// Routes a retrieved message before dispatch through the calling thread's object (its
// filter when `filterCode` is not negative, then PreTranslateMessage), or through the
// windows' PreTranslateMessage on a thread without one. True when it was consumed.
bool AfxPreTranslateMessage(MSG* message, int filterCode = -1);

}  // namespace platform
