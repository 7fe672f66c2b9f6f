// YCompletionPortSocketThread: a thread that waits for the connects that do not use the
// connect extension. Each watched socket selects FD_CONNECT on an event the thread hands
// it; when the event fires, the thread reads the connect's outcome from the socket's handle
// and tells the socket (IConnectEventSink), which turns it into an ordinary completion on
// its port, so that OnConnect arrives on a pool worker like every other outcome.
//
// It waits on at most 64 events at once: its own wake event and 63 sockets; further
// sockets wait in a pending list until an entry is freed. A socket that is closed, or whose
// connect failed at once, is taken off again (Unwatch): the first with an abort outcome,
// the second silently, since its caller reports the failure. Connects still waiting when
// the thread ends get no outcome. Sockets are handed the thread they use when they are
// built; the process-wide instance (Instance) ends only with the process.
#pragma once

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/counted_object.h"
#include "platform/handles.h"
#include "platform/winsock.h"

namespace net {

// What the thread watches: a socket whose connect it waits for.
class IConnectEventSink : public platform::IUnknown {
public:
    // The handle whose connect event the thread reads once the event has fired.
    virtual platform::SOCKET GetConnectHandle() = 0;
    // The connect ended with `error` (0: connected); called once, on the thread.
    virtual void OnConnectEvent(platform::DWORD error) = 0;

protected:
    ~IConnectEventSink() = default;
};

class YCompletionPortSocketThread {
public:
    // The wake event and 63 sockets.
    static constexpr size_t kMaximumWaits = 64;

    YCompletionPortSocketThread();
    ~YCompletionPortSocketThread();
    YCompletionPortSocketThread(const YCompletionPortSocketThread&) = delete;
    YCompletionPortSocketThread& operator=(const YCompletionPortSocketThread&) = delete;

    // The process-wide instance, started on first use, for the sockets of the program.
    static YCompletionPortSocketThread& Instance();

    // Registers the socket (with a reference) and returns a new manual-reset event for its
    // FD_CONNECT selection; null when no event could be made.
    platform::HANDLE WatchConnect(IConnectEventSink* socket);
    // Takes the socket off; with a non-zero error its connect ends with that error (unless
    // it ended already).
    void Unwatch(IConnectEventSink* socket, platform::DWORD error);
    // Ends the thread, waiting up to 10 seconds.
    void Stop();

    // How many sockets are waited on now (for tests).
    size_t GetWatchedCount();

private:
    struct Entry {
        platform::HANDLE event;
        YUnknownPointer<IConnectEventSink> socket;
    };
    struct Cancellation {
        IConnectEventSink* socket;
        platform::DWORD error;
    };
    void Run();
    void Admit();
    void Cancel();
    void Finish(size_t index, platform::DWORD error, bool deliver);

    std::mutex lock_;
    std::deque<Entry> pending_;
    std::vector<Cancellation> cancellations_;
    bool stop_ = false;
    size_t watchedCount_ = 0;
    // The thread's own: entry 0 is the wake event with no socket.
    std::vector<Entry> entries_;
    platform::HANDLE wake_;
    std::thread thread_;
};

}  // namespace net
