// The answering side of window peers (internal to the window core): the listening socket
// of this process, the reading of each caller's request, and the threads that answer them.
//
// One thread takes the connections and reads their requests without waiting on any one of
// them: a caller whose whole request has not come kRequestTimeout after it connected is
// dropped, and so is the one that waited longest when kMaxWaiting callers wait, so that
// callers that connect and send nothing (or send slowly) never keep others out. A whole
// request is answered by one of at most kMaxAnswering threads (a send waits for the
// window's thread); requests beyond kMaxQueued waiting for a thread are dropped.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_peer_protocol.h"

namespace platform::windowing {

class PeerService {
public:
    // How long a caller has to send its whole request, and the limits above.
    static constexpr std::chrono::milliseconds kRequestTimeout{2000};
    static constexpr std::size_t kMaxWaiting = 64;
    static constexpr std::size_t kMaxAnswering = 16;
    static constexpr std::size_t kMaxQueued = 64;

    // What this process answers a request that came on `connection`.
    using Answerer = std::function<PeerReply(const PeerRequest& request, int connection)>;

    explicit PeerService(Answerer answer) : answer_(std::move(answer)) {}
    ~PeerService() { Stop(); }
    PeerService(const PeerService&) = delete;
    PeerService& operator=(const PeerService&) = delete;

    // Listens on this process's socket in the folder; TRUE also when it already does,
    // FALSE with the last error when the socket cannot be made.
    BOOL Start(const std::string& folder);
    // Stops listening; the requests already read are answered first.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;

    // A caller whose request has not all come yet.
    struct Caller {
        int connection = -1;
        Clock::time_point deadline;
        std::vector<BYTE> bytes;
    };
    // A whole request waiting for an answering thread.
    struct Work {
        int connection = -1;
        PeerRequest request;
    };
    enum class ReadState { More, Whole, Broken };

    // The reading thread: takes connections, reads requests, drops the late.
    void Serve();
    // Takes the connections waiting on the socket.
    void AcceptCallers(std::vector<Caller>& callers);
    // Reads what the caller sent so far.
    static ReadState ReadFrom(Caller& caller);
    // Hands a whole request to the answering threads (dropped when too many wait).
    void Queue(int connection, const PeerRequest& request);
    // An answering thread: answers queued requests until stopped with none left.
    void Answer();

    const Answerer answer_;
    std::mutex lock_;
    std::condition_variable queued_;
    std::string path_;
    int listener_ = -1;
    int stop_ = -1;
    std::thread reader_;
    std::vector<std::thread> answering_;
    std::deque<Work> queue_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace platform::windowing
