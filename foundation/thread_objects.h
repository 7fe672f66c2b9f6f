// Threads of the library: YThread, a base class whose subclass supplies the body, and
// YMfcThread, a counted IThread that runs a plain callback.
#pragma once

#include "foundation/counted_object.h"
#include "foundation/handle.h"
#include "platform/security_attributes.h"
#include "platform/threads.h"
#include "platform/types.h"

// A thread whose body is the subclass's Run. Started once.
//
// The thread runs Run on this object, so the object must outlive it: the destructor waits
// until the thread has ended (unless it runs on that thread itself) and then closes the
// handle. A subclass whose Run uses the subclass's own members calls WaitForEnd first in
// its own destructor, since those members are gone by the time this destructor runs.
class YThread {
public:
    YThread() = default;
    YThread(const YThread&) = delete;
    YThread& operator=(const YThread&) = delete;
    virtual ~YThread();

    // Creates the thread, running at once, on a procedure that calls Run and makes its
    // result the exit code. False when the thread could not be created (or was started
    // before), with the last error.
    virtual bool Start();
    // Suspends the thread. A running thread cannot be suspended here, so this fails (false,
    // ERROR_NOT_SUPPORTED) once the thread has begun.
    virtual bool Suspend();
    // The thread's body; its result is the thread's exit code.
    virtual platform::DWORD Run() = 0;

    // The thread's handle (INVALID_HANDLE_VALUE until started) and id (0 until started).
    platform::HANDLE GetHandle() const { return handle_.Get(); }
    platform::DWORD GetThreadId() const { return threadId_; }

protected:
    // Waits until the thread has ended; returns at once when it was never started or when
    // called on the thread itself.
    void WaitForEnd();

private:
    static platform::DWORD ThreadProc(void* self);

    YHandle handle_;
    platform::DWORD threadId_ = 0;
};

// A counted worker thread that runs a callback.
class IThread : public platform::IUnknown {
public:
    // The callback: one pointer-sized argument, the thread's 32-bit exit code.
    using Callback = platform::DWORD (*)(platform::ULONG_PTR argument);

    // Starts the thread on callback(argument); CREATE_SUSPENDED in the flags holds it until
    // Resume. The stack size is a minimum (0 for the default). False when the thread could
    // not be created, or was started before.
    virtual bool Start(Callback callback, platform::ULONG_PTR argument,
                       platform::DWORD creationFlags, platform::UINT stackSize,
                       const platform::SECURITY_ATTRIBUTES* attributes) = 0;
    // The previous suspend count ((DWORD)-1 on failure; see platform/threads.h).
    virtual platform::DWORD Suspend() = 0;
    virtual platform::DWORD Resume() = 0;
    // True when the thread has ended within the time (milliseconds, or INFINITE).
    virtual bool Wait(platform::DWORD milliseconds) = 0;
    virtual platform::DWORD GetThreadId() = 0;
    virtual platform::HANDLE GetHandle() = 0;

protected:
    ~IThread() = default;
};

// IThread on a platform thread. The callback and its argument travel with the thread, so
// the running thread never uses this object: releasing it while the thread runs closes the
// handle and nothing more (the thread finishes on its own).
// A thread released before it ever ran (still suspended) does not run.
//
// An exception that escapes the callback ends the process: a C++ exception becomes the
// non-continuable structured exception YRK_E_UNCAUGHT_CPP_EXCEPTION (0xE104003B), which
// nothing catches; a structured exception passes on unchanged.
class YMfcThread : public YUnknown<IThread> {
public:
    YMfcThread() = default;
    ~YMfcThread() override;
    // A new idle thread object with one reference (the caller's); null when memory runs
    // out.
    static YMfcThread* Create();

    bool Start(Callback callback, platform::ULONG_PTR argument, platform::DWORD creationFlags,
               platform::UINT stackSize, const platform::SECURITY_ATTRIBUTES* attributes) override;
    platform::DWORD Suspend() override;
    platform::DWORD Resume() override;
    bool Wait(platform::DWORD milliseconds) override;
    platform::DWORD GetThreadId() override { return threadId_; }
    platform::HANDLE GetHandle() override { return handle_.Get(); }

private:
    struct Work;
    static platform::DWORD WorkerProc(void* work);

    YHandle handle_;
    platform::DWORD threadId_ = 0;
    // The callback and argument until the thread takes them (a thread that never runs
    // leaves them here).
    Work* work_ = nullptr;
};
