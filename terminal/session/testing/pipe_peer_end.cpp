/*
 * Reads and writes one end of a connected socket for a scripted host. The waiting methods all read
 * through ReadOnce, which appends to received_, and test their condition again after each read.
 * They fix a deadline at the start and pass on only the time left, so many small reads cannot
 * stretch the limit. Nothing is removed from received_; searchFrom_ marks where the next WaitFor
 * begins. Once atEnd_ is set, no more is read.
 */
#include "terminal/session/testing/pipe_peer_end.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

int PeerRemainingMilliseconds(std::chrono::steady_clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    // Never negative, because poll takes a negative timeout as a wait without end.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::chrono::steady_clock::time_point PeerDeadline(int timeoutMilliseconds) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
}

}  // namespace

PipePeerEnd::PipePeerEnd(int socket) : socket_(socket) {}

PipePeerEnd::~PipePeerEnd() {
    Close();
}

void PipePeerEnd::Close() {
    if (socket_ >= 0) {
        ::close(socket_);
        // Marks the end as closed, so the destructor does not close the same descriptor number a
        // second time after an early Close.
        socket_ = -1;
    }
}

bool PipePeerEnd::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        if (socket_ < 0) {
            return false;
        }
        // MSG_NOSIGNAL turns a closed far end into an error return; otherwise SIGPIPE could end
        // the whole process.
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // send may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

bool PipePeerEnd::ReadOnce(int timeoutMilliseconds) {
    if (socket_ < 0 || atEnd_) {
        return false;
    }
    pollfd waiting{socket_, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, timeoutMilliseconds);
    // A time-out or a failed poll is not the end of the stream, so atEnd_ stays unset and a later
    // read may still succeed.
    if (ready <= 0) {
        return false;
    }
    char chunk[16384];
    const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
    if (got <= 0) {
        if (got < 0 && errno == EINTR) {
            // An interrupted read adds nothing but leaves the stream open, so the waiting loops
            // simply try again.
            return true;
        }
        atEnd_ = true;
        return false;
    }
    received_.append(chunk, static_cast<std::size_t>(got));
    return true;
}

bool PipePeerEnd::ReadSome(int timeoutMilliseconds) {
    return ReadOnce(timeoutMilliseconds);
}

bool PipePeerEnd::WaitFor(std::string_view expected, int timeoutMilliseconds) {
    const auto end = PeerDeadline(timeoutMilliseconds);
    for (;;) {
        const std::size_t found = received_.find(expected, searchFrom_);
        if (found != std::string::npos) {
            // The next search starts behind this match: in "abcb" a first wait for "b" moves this
            // to 2, and a second finds the one at 3.
            searchFrom_ = found + expected.size();
            return true;
        }
        if (atEnd_ || socket_ < 0 || PeerRemainingMilliseconds(end) == 0) {
            return false;
        }
        ReadOnce(PeerRemainingMilliseconds(end));
    }
}

bool PipePeerEnd::WaitForCount(std::size_t count, int timeoutMilliseconds) {
    const auto end = PeerDeadline(timeoutMilliseconds);
    // Counts everything received since the start, including what WaitFor has already matched.
    while (received_.size() < count) {
        if (atEnd_ || socket_ < 0 || PeerRemainingMilliseconds(end) == 0) {
            return false;
        }
        ReadOnce(PeerRemainingMilliseconds(end));
    }
    return true;
}

bool PipePeerEnd::WaitForEnd(int timeoutMilliseconds) {
    const auto end = PeerDeadline(timeoutMilliseconds);
    while (!atEnd_) {
        if (socket_ < 0 || PeerRemainingMilliseconds(end) == 0) {
            return false;
        }
        ReadOnce(PeerRemainingMilliseconds(end));
    }
    return true;
}
