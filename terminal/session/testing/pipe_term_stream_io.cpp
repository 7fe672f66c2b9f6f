// PipeTermStream: reading by the receive room on the session's thread, the I/O thread
// watching a full socket, and the write side.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <thread>

#include "platform/errors.h"
#include "platform/window/descriptor_watch.h"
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
        QueueEvent(Event{Event::Kind::Ready, 0, 0});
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
    // Output ends with the far end's end, as soon as a read saw it: the I/O thread may still
    // be on its way out when the session hears of it.
    return reading_ && !stopping_ && !socketFull_ && !IsBlockedOnPurpose();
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
    if (!started_ || stopped_) {
        return;
    }
    for (int reads = 0; reads < kPipeSessionReads; ++reads) {
        const int room = std::min(session_->GetReceiveRoom(), kPipeReadLimit);
        if (room <= 0) {
            // The notice of the bytes' consumption reads on; the timer asks again meanwhile.
            GetNotificationSink().SetTimer(kRoomRetryTimer, kPipeRoomRetryMilliseconds);
            return;
        }
        sessionReadBuffer_.resize(static_cast<std::size_t>(room));
        const ssize_t got = ReadSocket(sessionReadBuffer_.data(), sessionReadBuffer_.size());
        if (got > 0) {
            GetBuffer().Append(sessionReadBuffer_.data(), static_cast<int>(got));
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            break;
        }
        // The far end's end, or a read error: the I/O thread ends, and output with it.
        stopping_ = true;
        WakeIo();
        Event closed{Event::Kind::Closed, 0, 0};
        if (got < 0) {
            closed.error = platform::ErrorFromErrno(errno);
        }
        QueueEvent(closed);
        return;
    }
    // The socket is empty, or its bytes are read on at the next turn: the session's thread
    // hears of them.
    platform::WatchDescriptor(GetNotificationSink().GetWindow(), socket_, kReadableMessage);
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
                        QueueEvent(Event{Event::Kind::Ready, 0, 0});
                    }
                } else {
                    timeout = static_cast<int>(left.count()) + 1;
                }
            }
        }
        // The socket is waited for only while it is full: its bytes are the session's
        // thread's (a hang-up would otherwise end every wait at once).
        pollfd waiting[2] = {{wake_, POLLIN, 0}, {socket_, POLLOUT, 0}};
        const nfds_t count = socketFull_ ? 2 : 1;
        const int ready = ::poll(waiting, count, timeout);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if ((waiting[0].revents & POLLIN) != 0) {
            std::uint64_t wakes = 0;
            [[maybe_unused]] const ssize_t drained = ::read(wake_, &wakes, sizeof wakes);
        }
        if (stopping_) {
            break;
        }
        const short events = count == 2 ? waiting[1].revents : 0;
        if ((events & (POLLOUT | POLLHUP | POLLERR)) != 0) {
            socketFull_ = false;
            if (!IsBlockedOnPurpose()) {
                QueueEvent(Event{Event::Kind::Ready, 0, 0});
            }
        }
    }
    reading_ = false;
}
