// PipePeerEnd: the far end of a pipe connection as a scripted host sees it, for tests
// whose host is a function rather than a program (pipe_term_stream.h).
//
// The script runs on a thread of its own. It writes what the host sends and reads what
// the connection sent, with time limits so that a test fails instead of hanging. When the
// script returns, its end closes, which the connection sees as the host hanging up.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class PipePeerEnd {
public:
    // Takes over a connected socket.
    explicit PipePeerEnd(int socket);
    PipePeerEnd(const PipePeerEnd&) = delete;
    PipePeerEnd& operator=(const PipePeerEnd&) = delete;
    ~PipePeerEnd();

    // Sends all the bytes, waiting while the connection does not take them; false when
    // the connection's end has closed.
    bool Write(std::string_view bytes);
    // Reads until the bytes received so far hold `expected` (after what earlier waits
    // found), the time is up or the connection's end closed; true when found. Everything
    // read is kept in Received().
    bool WaitFor(std::string_view expected, int timeoutMilliseconds);
    // Reads until `count` bytes have been received in all, the time is up or the end
    // closed; true when they have.
    bool WaitForCount(std::size_t count, int timeoutMilliseconds);
    // Reads what arrives within the time (at most one read); false when nothing arrived.
    bool ReadSome(int timeoutMilliseconds);
    // Waits until the connection's end closes; true when it did within the time.
    bool WaitForEnd(int timeoutMilliseconds);
    // Every byte received so far.
    const std::string& Received() const { return received_; }
    bool AtEnd() const { return atEnd_; }
    // Closes this end now (the script may go on but can no longer talk).
    void Close();

private:
    // One read of what is there, waiting up to the time; false at the end or on time-out.
    bool ReadOnce(int timeoutMilliseconds);

    int socket_;
    std::string received_;
    std::size_t searchFrom_ = 0;
    bool atEnd_ = false;
};

// What an in-process host does; runs on its own thread from the connection's Connect.
using PipePeerScript = std::function<void(PipePeerEnd& peer)>;
