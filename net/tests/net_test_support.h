// Test support for the network layer: a recording socket sink, a started thread pool,
// socat peers on loopback ports chosen at run time, and a listener that never answers.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "foundation/basic_buffer.h"
#include "foundation/thread_pool.h"
#include "net/completion_port_socket.h"
#include "net/internet_address.h"
#include "net/winsock_startup.h"

namespace net_test {

using platform::DWORD;
using namespace std::chrono_literals;

// One sink call as a line: "connect 7 0", "read 7 0 5", "write 7 0 5", "oob 7 0 1",
// "writeoob 7 0 1", "from 7 0 3 127.0.0.1:5000", "bind 7 10048", "accept 7 0"; with the
// bytes read kept apart, and the threads the calls came on.
class RecordingSink : public YUnknown<net::IReadFromSocketSink>, public net::IBindSocketSink {
public:
    platform::HRESULT QueryInterface(platform::REFIID id, void** object) override {
        return YUnknown<net::IReadFromSocketSink>::QueryInterface(id, object);
    }
    platform::ULONG AddRef() override { return YUnknown<net::IReadFromSocketSink>::AddRef(); }
    platform::ULONG Release() override { return YUnknown<net::IReadFromSocketSink>::Release(); }

    void OnRead(DWORD cookie, DWORD error, IBuffer* buffer) override {
        Record("read", cookie, error, buffer->GetLength(), buffer);
    }
    void OnWrite(DWORD cookie, DWORD error, IBuffer*, DWORD written) override {
        Record("write", cookie, error, written, nullptr);
    }
    void OnReadOob(DWORD cookie, DWORD error, IBuffer* buffer) override {
        Record("oob", cookie, error, buffer->GetLength(), buffer);
    }
    void OnWriteOob(DWORD cookie, DWORD error, IBuffer*, DWORD written) override {
        Record("writeoob", cookie, error, written, nullptr);
    }
    void OnConnect(DWORD cookie, DWORD error) override { Record("connect", cookie, error); }
    void OnReadFrom(DWORD cookie, DWORD error, IBuffer* buffer, net::IInternetAddress* sender,
                    DWORD) override {
        YString text;
        if (sender != nullptr) {
            sender->ToString(text, true);
        }
        Record("from", cookie, error, buffer->GetLength(), buffer,
               std::string(" ") + static_cast<const char*>(text));
    }
    void OnBind(DWORD cookie, DWORD error) override { Record("bind", cookie, error); }

    // Waits until `count` lines were recorded (false after the time-out).
    bool WaitForLines(size_t count, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, timeout, [&] { return lines_.size() >= count; });
    }
    // Waits until the line appears.
    bool WaitForLine(const std::string& line, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, timeout, [&] {
            for (const auto& recorded : lines_) {
                if (recorded == line) {
                    return true;
                }
            }
            return false;
        });
    }
    // Waits until `count` lines start with `prefix`.
    bool WaitForCount(const std::string& prefix, size_t count,
                      std::chrono::milliseconds timeout = 5s) {
        std::unique_lock guard(lock_);
        return changed_.wait_for(guard, timeout, [&] {
            size_t found = 0;
            for (const auto& recorded : lines_) {
                found += recorded.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
            }
            return found >= count;
        });
    }
    std::vector<std::string> Lines() {
        std::lock_guard guard(lock_);
        return lines_;
    }
    std::string Received() {
        std::lock_guard guard(lock_);
        return received_;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard guard(lock_);
        return threads_;
    }

private:
    void Record(const char* kind, DWORD cookie, DWORD error, long bytes = -1,
                IBuffer* data = nullptr, const std::string& extra = "") {
        std::string line =
            std::string(kind) + " " + std::to_string(cookie) + " " + std::to_string(error);
        if (bytes >= 0) {
            line += " " + std::to_string(bytes);
        }
        line += extra;
        {
            std::lock_guard guard(lock_);
            lines_.push_back(line);
            threads_.push_back(std::this_thread::get_id());
            if (data != nullptr && error == 0) {
                received_.append(reinterpret_cast<const char*>(data->GetData()), data->GetLength());
            }
        }
        changed_.notify_all();
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> lines_;
    std::vector<std::thread::id> threads_;
    std::string received_;
};

// A loopback port that was free a moment ago, for a peer to listen on. It is taken below the
// kernel's ephemeral range (which starts at 32768 here): a port from that range could be
// handed meanwhile to any outgoing connection of the tests running beside this one.
inline platform::WORD FreePort(int family = platform::AF_INET) {
    static std::minstd_rand random(static_cast<unsigned>(getpid()) ^
                                   static_cast<unsigned>(std::random_device{}()));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const auto port = static_cast<platform::WORD>(20000 + random() % 12000);
        const platform::SOCKET s = platform::socket(family, platform::SOCK_STREAM, 0);
        YUnknownPointer<net::IInternetAddress> address(
            net::CreateAddressFromNumeric(family == platform::AF_INET ? "127.0.0.1" : "::1", port),
            true);
        const platform::SOCKADDR* record = nullptr;
        int length = 0;
        address->GetSockaddr(&record, &length);
        const bool free = platform::bind(s, record, length) == 0;
        platform::closesocket(s);
        if (free) {
            return port;
        }
    }
    return 0;
}

// A socat process, stopped by its process id.
class Peer {
public:
    // Starts socat with the two addresses and waits until its port takes connections.
    bool Start(const std::string& listen, const std::string& target, const char* host,
               platform::WORD port) {
        std::vector<std::string> arguments{"socat", listen, target};
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            // The peer ends with the test process, also when the test dies.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execvp("socat", argv.data());
            _exit(127);
        }
        if (pid_ < 0) {
            return false;
        }
        return WaitUntilListening(host, port);
    }
    ~Peer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }

private:
    static bool WaitUntilListening(const char* host, platform::WORD port) {
        YUnknownPointer<net::IInternetAddress> address(net::CreateAddressFromNumeric(host, port),
                                                       true);
        const platform::SOCKADDR* record = nullptr;
        int length = 0;
        address->GetSockaddr(&record, &length);
        for (int attempt = 0; attempt < 200; ++attempt) {
            const platform::SOCKET probe =
                platform::socket(address->GetFamily(), platform::SOCK_STREAM, 0);
            platform::WSAEventSelect(probe, nullptr, 0);
            const int result = platform::connect(probe, record, length);
            const bool connecting = result == 0 || platform::WSAGetLastError() ==
                                                       static_cast<int>(platform::WSAEWOULDBLOCK);
            // Give a connect in progress a moment to be refused.
            std::this_thread::sleep_for(10ms);
            platform::SOCKADDR_STORAGE peer{};
            int peerLength = sizeof(peer);
            const bool connected =
                connecting &&
                platform::getpeername(probe, reinterpret_cast<platform::SOCKADDR*>(&peer),
                                      &peerLength) == 0;
            platform::closesocket(probe);
            if (connected) {
                return true;
            }
        }
        return false;
    }

    pid_t pid_ = -1;
};

// A started pool of workers for the sockets' completions.
class PoolFixture {
public:
    PoolFixture() : pool_(new YThreadPool(4)) { pool_->Start(); }
    ~PoolFixture() {
        pool_->Stop();
        pool_->Release();
    }
    platform::HANDLE Port() const { return pool_->GetCompletionPort(); }
    // A new socket of this pool with one reference held by the pointer, whose connects
    // without the extension wait on `connectThread` (the process's own by default).
    YUnknownPointer<net::YCompletionPortSocket> NewSocket(
        net::ISocketSink* sink, net::YCompletionPortSocketThread& connectThread =
                                    net::YCompletionPortSocketThread::Instance()) const {
        YUnknownPointer<net::YCompletionPortSocket> socket(
            new net::YCompletionPortSocket(Port(), connectThread), true);
        socket->SetSink(sink);
        return socket;
    }

private:
    YThreadPool* pool_;
};

inline YUnknownPointer<net::IInternetAddress> Address(const char* host, platform::WORD port) {
    return YUnknownPointer<net::IInternetAddress>(net::CreateAddressFromNumeric(host, port), true);
}

inline YUnknownPointer<IBuffer> Buffer(const std::string& text, DWORD capacity = 0) {
    auto* buffer = new YBasicBuffer(
        capacity > text.size() ? capacity : static_cast<DWORD>(text.size()), false);
    buffer->Append(text.data(), static_cast<DWORD>(text.size()), 0);
    return YUnknownPointer<IBuffer>(buffer, true);
}

inline YUnknownPointer<IBuffer> EmptyBuffer(DWORD capacity) {
    return YUnknownPointer<IBuffer>(new YBasicBuffer(capacity, false), true);
}

// A listener whose queue is full drops further connection requests: the connect times
// out after the socket's retransmission limit.
class SilentListener {
public:
    // `fillers` connects fill the queue at once.
    explicit SilentListener(int fillers = 3) {
        listener_ = platform::socket(platform::AF_INET, platform::SOCK_STREAM, 0);
        auto address = Address("127.0.0.1", 0);
        const platform::SOCKADDR* record = nullptr;
        int length = 0;
        address->GetSockaddr(&record, &length);
        platform::bind(listener_, record, length);
        platform::listen(listener_, 0);
        platform::SOCKADDR_STORAGE bound{};
        length = sizeof(bound);
        platform::getsockname(listener_, reinterpret_cast<platform::SOCKADDR*>(&bound), &length);
        port_ = platform::ntohs(reinterpret_cast<platform::SOCKADDR_IN*>(&bound)->sin_port);
        auto target = Address("127.0.0.1", port_);
        target->GetSockaddr(&record, &length);
        for (int i = 0; i < fillers; ++i) {
            fillers_.push_back(platform::socket(platform::AF_INET, platform::SOCK_STREAM, 0));
            platform::connect(fillers_.back(), record, length);
        }
        std::this_thread::sleep_for(100ms);
    }
    ~SilentListener() {
        for (auto filler : fillers_) {
            platform::closesocket(filler);
        }
        platform::closesocket(listener_);
    }
    platform::WORD Port() const { return port_; }

private:
    platform::SOCKET listener_;
    std::vector<platform::SOCKET> fillers_;
    platform::WORD port_ = 0;
};

}  // namespace net_test
