// Test support for the proxy sockets: a firewall definition in memory, a dispatcher thread
// for deferred notifications, a scripted fake proxy on a loopback port, and proxy daemons
// started with their own configuration and stopped by their process id.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "foundation/deferred_procedure.h"
#include "net/deferred_delivery.h"
#include "net/firewall_ui.h"
#include "net/proxy_factory.h"
#include "net_test_support.h"

namespace proxy_test {

using namespace net_test;

// A firewall definition with public fields; the getters count their calls.
class ProxyFirewall : public YUnknown<IFirewallUI> {
public:
    std::u16string type = u"None";
    std::string host = "127.0.0.1";
    platform::WORD port = 0;
    std::string user;
    std::string password;
    std::string prompt;
    std::string command;

    YUnicodeString GetFirewallType() override { return ToYUnicodeString(type); }
    YString GetFirewallHostname() override { return YString(host.c_str()); }
    platform::WORD GetFirewallPort() override { return port; }
    bool GetFirewallUsername(IString* out) override {
        out->Assign(user.data(), static_cast<int>(user.size()), true);
        return true;
    }
    bool GetFirewallPassword(IString* out) override {
        out->Assign(password.data(), static_cast<int>(password.size()), true);
        return true;
    }
    YString GetFirewallPrompt() override { return YString(prompt.c_str()); }
    YString GetFirewallCommand() override { return YString(command.c_str()); }
    YProfileData* Lookup(const char16_t*) override { return nullptr; }
};

// A dispatcher whose own thread runs the queued procedures; installed while it lives.
class ProxyDispatcherThread {
public:
    ProxyDispatcherThread() : dispatcher_(new YUnknown<YDeferredProcedureDispatcher>, true) {
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                if (!dispatcher_->RunQueued()) {
                    std::this_thread::sleep_for(1ms);
                }
            }
            dispatcher_->RunQueued();
        });
        net::SetDeferredProcedureDispatcher(dispatcher_.Get());
    }
    ~ProxyDispatcherThread() {
        net::SetDeferredProcedureDispatcher(nullptr);
        stop_.store(true);
        thread_.join();
    }
    std::thread::id Id() const { return thread_.get_id(); }

private:
    YUnknownPointer<YUnknown<YDeferredProcedureDispatcher>> dispatcher_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A loopback listener that serves one connection by a script: expect a count of bytes
// (kept), send bytes (each step its own packet), send bytes again and again (20 ms apart,
// until the client closes the connection), or close. Every wait is bounded.
class ProxyFakeServer {
public:
    struct Step {
        enum Kind { kExpect, kSend, kRepeat, kClose } kind;
        std::string bytes;
        size_t count = 0;
    };
    static Step Expect(size_t count) { return {Step::kExpect, "", count}; }
    static Step Send(std::string bytes) { return {Step::kSend, std::move(bytes), 0}; }
    static Step Repeat(std::string bytes) { return {Step::kRepeat, std::move(bytes), 0}; }
    static Step Close() { return {Step::kClose, "", 0}; }

    explicit ProxyFakeServer(std::vector<Step> steps) : steps_(std::move(steps)) {
        listener_ = ::socket(PF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = PF_INET;
        address.sin_addr.s_addr = htonl(0x7f000001);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(listener_, 1);
        socklen_t length = sizeof(address);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~ProxyFakeServer() {
        thread_.join();
        ::close(listener_);
    }
    platform::WORD Port() const { return port_; }
    // The bytes received so far, after the script ended (bounded wait).
    std::string Received() {
        Finished();
        std::lock_guard guard(lock_);
        return received_;
    }
    // Whether the script has ended and the client has closed the connection (bounded wait).
    bool Finished() {
        for (int i = 0; i < 500 && !done_.load(); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        return done_.load();
    }

private:
    static bool Ready(int fd, short events) {
        pollfd entry{fd, events, 0};
        return ::poll(&entry, 1, 5000) == 1;
    }
    // Sends the bytes unless the client has closed the connection (or reset it).
    static bool Sends(int connection, const std::string& bytes) {
        pollfd entry{connection, POLLIN, 0};
        if (::poll(&entry, 1, 0) == 1) {
            char probe;
            if (::recv(connection, &probe, 1, MSG_PEEK | MSG_DONTWAIT) <= 0) {
                return false;
            }
        }
        return ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0;
    }
    void Serve() {
        int connection = Ready(listener_, POLLIN) ? ::accept(listener_, nullptr, nullptr) : -1;
        for (const Step& step : steps_) {
            if (connection < 0) {
                break;
            }
            if (step.kind == Step::kSend) {
                ::send(connection, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
                std::this_thread::sleep_for(20ms);
            } else if (step.kind == Step::kRepeat) {
                for (int round = 0; round < 500 && Sends(connection, step.bytes); ++round) {
                    std::this_thread::sleep_for(20ms);
                }
            } else if (step.kind == Step::kClose) {
                ::close(connection);
                connection = -1;
            } else {
                for (size_t got = 0; got < step.count && Ready(connection, POLLIN);) {
                    char chunk[512];
                    const ssize_t n =
                        ::recv(connection, chunk, std::min(sizeof(chunk), step.count - got), 0);
                    if (n <= 0) {
                        break;
                    }
                    got += static_cast<size_t>(n);
                    std::lock_guard guard(lock_);
                    received_.append(chunk, static_cast<size_t>(n));
                }
            }
        }
        if (connection >= 0) {
            // Hold the connection until the client closes it.
            char rest[64];
            while (Ready(connection, POLLIN) && ::recv(connection, rest, sizeof(rest), 0) > 0) {
            }
            ::close(connection);
        }
        done_.store(true);
    }

    std::vector<Step> steps_;
    int listener_ = -1;
    platform::WORD port_ = 0;
    std::thread thread_;
    std::mutex lock_;
    std::string received_;
    std::atomic<bool> done_{false};
};

// A daemon started from an argument vector (never a shell), stopped by its process id.
class ProxyDaemon {
public:
    ProxyDaemon() = default;
    ProxyDaemon(const ProxyDaemon&) = delete;
    ProxyDaemon& operator=(const ProxyDaemon&) = delete;
    ~ProxyDaemon() { Stop(); }

    // Starts the program and waits (at most 10 s) until the port takes connections.
    bool Start(const std::vector<std::string>& arguments, platform::WORD port) {
        std::vector<char*> argv;
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int null = ::open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return pid_ > 0 && WaitForPort(port);
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            for (int i = 0; i < 200 && waitpid(pid_, &status, WNOHANG) == 0; ++i) {
                std::this_thread::sleep_for(10ms);
                if (i == 100) {
                    kill(pid_, SIGKILL);
                }
            }
            pid_ = -1;
        }
    }

private:
    bool WaitForPort(platform::WORD port) const {
        sockaddr_in address{};
        address.sin_family = PF_INET;
        address.sin_addr.s_addr = htonl(0x7f000001);
        address.sin_port = htons(port);
        for (int attempt = 0; attempt < 500; ++attempt) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                return false;
            }
            const int probe = ::socket(PF_INET, SOCK_STREAM, 0);
            const bool up =
                ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
            ::close(probe);
            if (up) {
                return true;
            }
            std::this_thread::sleep_for(20ms);
        }
        return false;
    }

    pid_t pid_ = -1;
};

// A temporary folder, removed with its files.
class ProxyTempFolder {
public:
    ProxyTempFolder() {
        char pattern[] = "/tmp/proxy-test-XXXXXX";
        path_ = mkdtemp(pattern);
        std::filesystem::permissions(path_, std::filesystem::perms::all);
    }
    ~ProxyTempFolder() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name, const std::string& text) const {
        const std::string path = path_ + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The first existing program of the candidates, or empty.
inline std::string FindProgram(std::initializer_list<const char*> candidates) {
    for (const char* candidate : candidates) {
        if (access(candidate, X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

// A proxy socket over a new socket of the pool, with the sink set.
inline YUnknownPointer<net::ISocket> MakeProxy(
    PoolFixture& pool, ProxyFirewall* firewall, RecordingSink* sink,
    std::chrono::milliseconds handshakeTimeout = net::kDefaultProxyHandshakeTimeout) {
    auto inner = pool.NewSocket(nullptr);
    YUnknownPointer<net::ISocket> proxy(
        net::CreateProxySocket(firewall, inner.Get(), handshakeTimeout), true);
    if (proxy.IsValid()) {
        proxy->SetSink(sink);
    }
    return proxy;
}

// Reads from the proxy until `count` bytes arrived or a read fails (bounded).
inline std::string ReadProxy(net::ISocket* proxy, RecordingSink* sink, size_t count,
                             DWORD capacity = 1024) {
    size_t done = 0;
    for (const auto& line : sink->Lines()) {
        done += line.rfind("read 100 ", 0) == 0 ? 1 : 0;
    }
    for (size_t reads = done + 1; reads <= done + 50 && sink->Received().size() < count; ++reads) {
        proxy->Read(100, EmptyBuffer(capacity).Get());
        if (!sink->WaitForCount("read 100 ", reads)) {
            break;
        }
        if (sink->Lines().back().rfind("read 100 0 ", 0) != 0) {
            break;
        }
    }
    return sink->Received();
}

}  // namespace proxy_test

namespace proxy_test {

// Records OnAccept as "accept COOKIE ERROR LOCAL PEER", with the accepted socket kept.
class ProxyListenSink : public YUnknown<net::IListenSocketSink> {
public:
    void OnAccept(DWORD cookie, DWORD error, net::ISocket* accepted, net::IInternetAddress* local,
                  net::IInternetAddress* remote) override {
        std::string line = "accept " + std::to_string(cookie) + " " + std::to_string(error);
        for (net::IInternetAddress* address : {local, remote}) {
            YString text;
            if (address != nullptr) {
                address->ToString(text, true);
            }
            line += " " + std::string(text);
        }
        std::lock_guard guard(lock_);
        line_ = line;
        accepted_ = accepted;
    }
    std::string Line() {
        std::lock_guard guard(lock_);
        return line_;
    }
    net::ISocket* Accepted() {
        std::lock_guard guard(lock_);
        return accepted_;
    }

private:
    std::mutex lock_;
    std::string line_;
    net::ISocket* accepted_ = nullptr;
};

}  // namespace proxy_test

namespace proxy_test {

// Runs a program from an argument vector with stdin from a file (or /dev/null), output
// discarded; its exit status, or -1 (bounded to 10 s).
inline int ProxyRunProgram(const std::vector<std::string>& arguments,
                           const std::string& input = "/dev/null") {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = ::open(input.c_str(), O_RDONLY);
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(in, 0);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// The daemons of one test suite in their temporary folder, with a socat echo server that
// greets first ("HELLO\n", then echoes).
struct ProxyPeers {
    ProxyTempFolder folder;
    std::vector<std::unique_ptr<ProxyDaemon>> daemons;
    platform::WORD echoPort = 0;
    std::string failure;     // why the suite cannot run
    std::string skipReason;  // why the suite is skipped here

    // Starts a daemon on a port; false (with the failure set) when it does not come up.
    bool Start(const std::vector<std::string>& arguments, platform::WORD port) {
        if (arguments.empty() || arguments[0].empty()) {
            failure = "a proxy daemon is not installed (see scripts/packages/test.txt)";
            return false;
        }
        daemons.push_back(std::make_unique<ProxyDaemon>());
        if (!daemons.back()->Start(arguments, port)) {
            failure = arguments[0] + " did not take connections on its port";
            return false;
        }
        return true;
    }
    bool StartEcho() {
        const std::string script =
            folder.File("greet.sh", "#!/bin/sh\nprintf 'HELLO\\n'\nexec cat\n");
        std::filesystem::permissions(
            script, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                        std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                        std::filesystem::perms::others_exec);
        echoPort = FreePort();
        return Start({FindProgram({"/usr/bin/socat"}),
                      "TCP-LISTEN:" + std::to_string(echoPort) + ",bind=127.0.0.1,reuseaddr,fork",
                      "EXEC:" + script},
                     echoPort);
    }
};

// What the daemon tests share: a pool, a dispatcher, a sink and a firewall.
class ProxyDaemonFixture : public ::testing::Test {
protected:
    // Connects through a proxy of the type at the port: the connect's outcome.
    DWORD ConnectThrough(const char16_t* type, platform::WORD proxyPort, const char* host,
                         platform::WORD port) {
        firewall_->type = type;
        firewall_->port = proxyPort;
        proxy_ = MakeProxy(pool_, firewall_.Get(), sink_.Get());
        proxy_->ConnectByName(1, host, port, nullptr);
        if (!sink_->WaitForCount("connect 1 ", 1, 8s)) {
            return 0xFFFFFFFF;
        }
        return static_cast<DWORD>(std::stoul(sink_->Lines().front().substr(10)));
    }
    // The greeting of the echo server, then one echoed line.
    std::string GreetingAndEcho() {
        ReadProxy(proxy_.Get(), sink_.Get(), 6);
        proxy_->Write(9, Buffer("ping\n").Get());
        return ReadProxy(proxy_.Get(), sink_.Get(), 11);
    }
    void TearDown() override {
        if (proxy_.IsValid()) {
            proxy_->Close();
        }
    }

    PoolFixture pool_;
    ProxyDispatcherThread dispatcher_;
    YUnknownPointer<RecordingSink> sink_{new RecordingSink, true};
    YUnknownPointer<ProxyFirewall> firewall_{new ProxyFirewall, true};
    YUnknownPointer<net::ISocket> proxy_;
};

// A daemon test suite: its peers start once for the suite and stop after it; a test fails
// with the reason when they could not start.
template <class Peers>
class ProxyDaemonSuite : public ProxyDaemonFixture {
protected:
    static void SetUpTestSuite() { peers_ = new Peers; }
    static void TearDownTestSuite() {
        delete peers_;
        peers_ = nullptr;
    }
    void SetUp() override {
        if (!peers_->skipReason.empty()) {
            GTEST_SKIP() << peers_->skipReason;
        }
        if (!peers_->failure.empty()) {
            FAIL() << peers_->failure;
        }
    }
    static inline Peers* peers_ = nullptr;
};

}  // namespace proxy_test
