// PipeTermStream: reading by the receive room (on the session's thread and on the I/O
// thread), the I/O thread watching a full socket, and the write side.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <thread>

#include "platform/errors.h"
#include "terminal/session/testing/pipe_term_stream.h"

namespace {

// How often a reader without room asks for it again although no notice came.
constexpr int kPipeRoomRetryMilliseconds = 50;
// The most one read takes, whatever the room.
constexpr int kPipeReadLimit = 65536;
// The most reads the session's thread makes in one turn (while the room lasts).
constexpr int kPipeSessionReads = 4;

}  // namespace

void PipeTermStream::WakeIo() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
}

bool PipeTermStream::IsBlockedOnPurpose() {
    std::lock_guard<std::mutex> lock(blockMutex_);
    return blocked_;
}

void PipeTermStream::BlockWrites(int milliseconds) {
    bool ended = false;
    {
        std::lock_guard<std::mutex> lock(blockMutex_);
        if (milliseconds == 0) {
            ended = blocked_;
            blocked_ = false;
        } else {
            blocked_ = true;
            blockTimed_ = milliseconds > 0;
            blockEnd_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        }
    }
    if (ended && !socketFull_) {
        QueueEvent(Event{Event::Kind::Ready, {}, 0});
    }
    if (reading_) {
        WakeIo();
    }
}

ssize_t PipeTermStream::ReadSocket(char* bytes, std::size_t size) {
    if (programEnd_ != PipeProgramEnd::Terminal) {
        return ::recv(socket_, bytes, size, MSG_DONTWAIT);
    }
    const ssize_t got = ::read(socket_, bytes, size);
    // A pseudo-terminal's master reads EIO once every slave was closed: the program's end.
    return got < 0 && errno == EIO ? 0 : got;
}

ssize_t PipeTermStream::WriteSocket(const char* bytes, std::size_t size) {
    if (programEnd_ != PipeProgramEnd::Terminal) {
        return ::send(socket_, bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    }
    return ::write(socket_, bytes, size);
}

bool PipeTermStream::CanSend() {
    return reading_ && !socketFull_ && !IsBlockedOnPurpose();
}

bool PipeTermStream::IsWriteBlocked(int) {
    return !CanSend();
}

int PipeTermStream::Write(const char* bytes, int count) {
    if (count <= 0 || !CanSend()) {
        return 0;
    }
    std::lock_guard<std::mutex> lock(writeMutex_);
    const ssize_t sent = WriteSocket(bytes, static_cast<std::size_t>(count));
    if (sent < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            socketFull_ = true;
            WakeIo();
        }
        return 0;
    }
    if (sent < count) {
        socketFull_ = true;
        WakeIo();
    }
    return static_cast<int>(sent);
}

void PipeTermStream::ReadOnSessionThread() {
    bool armIo = false;
    {
        std::lock_guard<std::mutex> lock(readMutex_);
        if (!started_ || stopped_ || pendingBytes_ != 0) {
            // What the I/O thread read is still on its way and must come first.
            return;
        }
        // The I/O thread waits for the socket unless the room ran out here.
        armIo = true;
        for (int reads = 0; reads < kPipeSessionReads; ++reads) {
            const int room = std::min(session_->GetReceiveRoom(), kPipeReadLimit);
            if (room <= 0) {
                armIo = false;
                break;
            }
            sessionReadBuffer_.resize(static_cast<std::size_t>(room));
            const ssize_t got = ReadSocket(sessionReadBuffer_.data(), sessionReadBuffer_.size());
            if (got <= 0) {
                // Nothing yet, the end or an error: the I/O thread reports what it finds.
                break;
            }
            GetBuffer().Append(sessionReadBuffer_.data(), static_cast<int>(got));
        }
    }
    // The I/O thread is woken only when it does not wait for the socket already.
    if (armIo && (!watchReads_.exchange(true) || !socketWatched_.load())) {
        WakeIo();
    }
}

bool PipeTermStream::ReadAvailable() {
    std::string bytes;
    {
        std::lock_guard<std::mutex> lock(readMutex_);
        const int room = session_->GetReceiveRoom() - pendingBytes_;
        if (room <= 0) {
            return true;
        }
        bytes.resize(static_cast<std::size_t>(std::min(room, kPipeReadLimit)));
        const ssize_t got = ReadSocket(bytes.data(), bytes.size());
        if (got > 0) {
            // The session's thread reads on after it appended these when they filled the
            // read (more is on its way); after a short read, which emptied the socket,
            // this thread goes on waiting for the next bytes (an echo comes without a wake
            // from the session's thread first). Bytes read meanwhile join the queue behind
            // these, and the session's thread reads only once all were appended.
            watchReads_ = static_cast<std::size_t>(got) < bytes.size();
            bytes.resize(static_cast<std::size_t>(got));
            pendingBytes_ += static_cast<int>(got);
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return true;
        } else {
            Event closed{Event::Kind::Closed, {}, 0};
            if (got < 0 && !stopping_) {
                closed.error = platform::ErrorFromErrno(errno);
            }
            if (!stopping_) {
                QueueEvent(std::move(closed));
            }
            return false;
        }
    }
    // Queued outside the read lock: the session's thread, woken by the queue's message,
    // must not wait for this thread to let go of it.
    QueueEvent(Event{Event::Kind::Data, std::move(bytes), 0});
    return true;
}

void PipeTermStream::RunIo() {
    while (!stopping_) {
        int timeout = -1;
        {
            std::lock_guard<std::mutex> lock(blockMutex_);
            if (blocked_ && blockTimed_) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    blockEnd_ - std::chrono::steady_clock::now());
                if (left.count() <= 0) {
                    blocked_ = false;
                    if (!socketFull_) {
                        QueueEvent(Event{Event::Kind::Ready, {}, 0});
                    }
                } else {
                    timeout = static_cast<int>(left.count()) + 1;
                }
            }
        }
        // Bytes are watched for only when the session's thread found none; else it reads
        // them itself when it has room.
        // Cleared before the room is looked at: a session's thread that then makes room and
        // finds it clear wakes this thread, which looks again.
        socketWatched_ = false;
        const bool watching = watchReads_.load();
        const int room = watching ? session_->GetReceiveRoom() - pendingBytes_ : 0;
        pollfd waiting[2] = {{wake_, POLLIN, 0}, {socket_, 0, 0}};
        socketWatched_ = room > 0;
        if (room > 0) {
            waiting[1].events |= POLLIN;
        } else {
            timeout = timeout < 0 ? kPipeRoomRetryMilliseconds
                                  : std::min(timeout, kPipeRoomRetryMilliseconds);
        }
        if (socketFull_) {
            waiting[1].events |= POLLOUT;
        }
        // Without interest in the socket its hang-up would wake the poll at once.
        const nfds_t count = waiting[1].events != 0 ? 2 : 1;
        const int ready = ::poll(waiting, count, timeout);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (ready == 0) {
            // A quiet while: look at the socket again, whatever the session's thread did.
            watchReads_ = true;
        }
        if ((waiting[0].revents & POLLIN) != 0) {
            std::uint64_t wakes = 0;
            [[maybe_unused]] const ssize_t drained = ::read(wake_, &wakes, sizeof wakes);
        }
        if (stopping_) {
            break;
        }
        const short events = count == 2 ? waiting[1].revents : 0;
        if (socketFull_ && (events & (POLLOUT | POLLHUP | POLLERR)) != 0) {
            socketFull_ = false;
            if (!IsBlockedOnPurpose()) {
                QueueEvent(Event{Event::Kind::Ready, {}, 0});
            }
        }
        if (room > 0 && (events & (POLLIN | POLLHUP | POLLERR)) != 0) {
            if (!ReadAvailable()) {
                break;
            }
        }
    }
    reading_ = false;
}
