// Threads of the library: YThread and YMfcThread.
#include "foundation/thread_objects.h"

#include <cstdio>
#include <memory>
#include <new>

#include "foundation/messages.h"
#include "platform/errors.h"
#include "platform/synch.h"

// What a YMfcThread's thread runs: the callback and its argument, owned by the thread once
// it runs.
struct YMfcThread::Work {
    Callback callback;
    platform::ULONG_PTR argument;
};

// Ends the process for an exception that escaped a worker callback: a C++ exception becomes
// the non-continuable structured exception YRK_E_UNCAUGHT_CPP_EXCEPTION, which nothing
// catches; a structured exception goes on unchanged. Either way the process ends.
platform::DWORD YMfcThread::WorkerProc(void* raw) {
    const Work start = *static_cast<const Work*>(raw);
    delete static_cast<const Work*>(raw);
    try {
        return start.callback(start.argument);
    } catch (const platform::StructuredException&) {
        throw;
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception 0x%08X: uncaught C++ exception in a worker\n",
                     static_cast<unsigned>(YRK_E_UNCAUGHT_CPP_EXCEPTION));
        std::fflush(stderr);
        platform::RaiseException(YRK_E_UNCAUGHT_CPP_EXCEPTION, platform::EXCEPTION_NONCONTINUABLE);
    }
}

YThread::~YThread() {
    WaitForEnd();
}

bool YThread::Start() {
    if (handle_.IsValid()) {
        platform::SetLastError(platform::ERROR_INVALID_FUNCTION);
        return false;
    }
    platform::DWORD id = 0;
    handle_.Attach(platform::CreateThread(nullptr, 0, &YThread::ThreadProc, this, 0, &id));
    if (!handle_.IsValid()) {
        return false;
    }
    threadId_ = id;
    return true;
}

bool YThread::Suspend() {
    if (!handle_.IsValid()) {
        platform::SetLastError(platform::ERROR_INVALID_HANDLE);
        return false;
    }
    return platform::SuspendThread(handle_.Get()) != static_cast<platform::DWORD>(-1);
}

void YThread::WaitForEnd() {
    if (handle_.IsValid() && platform::GetCurrentThreadId() != threadId_) {
        platform::WaitForSingleObject(handle_.Get(), platform::INFINITE);
    }
}

platform::DWORD YThread::ThreadProc(void* self) {
    // Nothing of the object is used once Run returns: a Run that deletes its object ends
    // the thread safely.
    return static_cast<YThread*>(self)->Run();
}

YMfcThread* YMfcThread::Create() {
    return new (std::nothrow) YMfcThread;
}

bool YMfcThread::Start(Callback callback, platform::ULONG_PTR argument,
                       platform::DWORD creationFlags, platform::UINT stackSize,
                       const platform::SECURITY_ATTRIBUTES* attributes) {
    if (handle_.IsValid() || callback == nullptr) {
        platform::SetLastError(handle_.IsValid() ? platform::ERROR_INVALID_FUNCTION
                                                 : platform::ERROR_INVALID_PARAMETER);
        return false;
    }
    auto work = std::make_unique<Work>(Work{callback, argument});
    platform::DWORD id = 0;
    // Always created suspended, so that the handle and id are in place before it runs.
    handle_.Attach(platform::CreateThread(attributes, stackSize, &WorkerProc, work.get(),
                                          platform::CREATE_SUSPENDED, &id));
    if (!handle_.IsValid()) {
        return false;
    }
    work_ = work.release();  // the thread's once it runs
    threadId_ = id;
    if ((creationFlags & platform::CREATE_SUSPENDED) == 0) {
        platform::ResumeThread(handle_.Get());
    }
    return true;
}

YMfcThread::~YMfcThread() {
    // A thread that has not run yet is held for good (its handle closes below, so nothing
    // can release it), and its work is still ours to free.
    if (handle_.IsValid()) {
        platform::PreserveLastError keep;
        if (platform::SuspendThread(handle_.Get()) != static_cast<platform::DWORD>(-1)) {
            delete work_;
        }
    }
}

platform::DWORD YMfcThread::Suspend() {
    return platform::SuspendThread(handle_.Get());
}

platform::DWORD YMfcThread::Resume() {
    return platform::ResumeThread(handle_.Get());
}

bool YMfcThread::Wait(platform::DWORD milliseconds) {
    return handle_.IsValid() &&
           platform::WaitForSingleObject(handle_.Get(), milliseconds) == platform::WAIT_OBJECT_0;
}
