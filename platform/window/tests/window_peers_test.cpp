// Windows shared between the processes of one user: another process's window found by its
// class, sent and posted messages answered there, its placement, show state, last active
// pop-up and activation; broadcasts of registered messages; sockets of ended processes
// removed; processes that do not answer, which cost a search one time-out in all and end a
// caller's series of calls by its deadline; and processes of another user refused both ways
// (run as root only).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/runtime_folder.h"
#include "platform/synch.h"
#include "platform/tests/private_runtime_folder.h"
#include "platform/window/window.h"
#include "platform/window/window_peer_protocol.h"
#include "platform/window/window_peers.h"
#include "platform/window/window_test_hooks.h"

namespace platform {
namespace {

constexpr UINT kDoubling = WM_USER + 100;
constexpr UINT kSlow = WM_USER + 101;
constexpr UINT kTell = WM_USER + 102;
constexpr UINT kClaim = WM_USER + 103;
constexpr const char* kPeerClass = "Ondrel Peer Test";
// Registered before any test runs: other tests register thousands of names, and one that
// took this name's number first would move it here but not in peer_window.
const UINT kBroadcast = RegisterWindowMessageW(u"Ondrel Peer Test Broadcast");
// The user the tests run another process as, when they run as root.
constexpr uid_t kOtherUser = 65534;

// A peer_window process, its output read line by line.
class PeerProcess {
public:
    // Runs peer_window with the arguments, as `user` when given (the caller is root).
    PeerProcess(std::vector<std::string> arguments, std::optional<uid_t> user = std::nullopt) {
        arguments.insert(arguments.begin(), ONDREL_PEER_WINDOW);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        int ends[2] = {-1, -1};
        if (pipe2(ends, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // Only calls that are safe between fork and exec.
            dup2(ends[1], STDOUT_FILENO);
            if (user && (setgroups(0, nullptr) != 0 || setgid(*user) != 0 || setuid(*user) != 0)) {
                _exit(126);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(ends[1]);
        output_ = ends[0];
    }
    ~PeerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            close(output_);
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    pid_t Pid() const { return pid_; }

    // The next line it writes, waiting at most ten seconds; empty at its end.
    std::string ReadLine() {
        std::string line;
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            pollfd watched{output_, POLLIN, 0};
            char chunk[256];
            ssize_t read = 0;
            if (poll(&watched, 1, 10000) <= 0 ||
                (read = ::read(output_, chunk, sizeof chunk)) <= 0) {
                return line;
            }
            buffer_.append(chunk, static_cast<std::size_t>(read));
        }
    }

    // Its exit status once it ended within ten seconds; -1 otherwise.
    int Wait() {
        for (int tries = 0; tries < 1000 && pid_ > 0; ++tries) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            usleep(10000);
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    std::string buffer_;
};

std::string RuntimeObjects() {
    std::string folder;
    EXPECT_TRUE(GetRuntimeFolder(&folder));
    return folder;
}

// A socket file nobody listens on, as a process that was killed leaves it.
void LeaveDeadSocket(const std::string& path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(socket);
}

LRESULT LocalProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeLocalWindow(const char16_t* className) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &LocalProcedure;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, className, u"local", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                           nullptr, nullptr, nullptr);
}

TEST(WindowPeers, AnotherProcessesWindowIsFoundAndAnswersThere) {
    PrivateRuntimeFolder runtime;
    PeerProcess peer({"serve", kPeerClass});
    ASSERT_EQ(peer.ReadLine(), "ready " + std::to_string(peer.Pid()));

    HWND remote = FindWindowW(u"ondrel peer TEST", nullptr);  // the class without case
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(FindWindowW(u"Ondrel Peer Test", u"peer"), remote);
    EXPECT_EQ(FindWindowW(u"Ondrel Peer Test", u"other title"), nullptr);
    EXPECT_TRUE(IsWindow(remote));
    DWORD process = 0;
    EXPECT_NE(GetWindowThreadProcessId(remote, &process), 0u);
    EXPECT_EQ(process, static_cast<DWORD>(peer.Pid()));

    // Sends are answered by the window's procedure there; a slow answer runs out of time.
    EXPECT_EQ(SendMessageW(remote, kDoubling, 20, 2), 42);
    DWORD_PTR result = 0;
    EXPECT_EQ(SendMessageTimeoutW(remote, kSlow, 0, 0, SMTO_NORMAL, 100, &result), 0);
    EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
    // Parameters that point into this process's memory do not cross.
    const char16_t* text = u"not sent";
    EXPECT_EQ(SendMessageW(remote, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)), 0);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // Placement, show state, the last active pop-up and activation.
    WINDOWPLACEMENT placement{};
    ASSERT_TRUE(GetWindowPlacement(remote, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(placement.rcNormalPosition.right, 310);
    EXPECT_FALSE(IsIconic(remote));
    ShowWindow(remote, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(remote));
    ShowWindow(remote, SW_RESTORE);
    EXPECT_FALSE(IsIconic(remote));
    const HWND dialog = GetLastActivePopup(remote);
    EXPECT_NE(dialog, remote);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(SetForegroundWindow(remote));

    // Posts, and broadcasts of registered messages, reach it too.
    ASSERT_TRUE(PostMessageW(remote, kTell, 5, 0));
    EXPECT_EQ(peer.ReadLine(), "posted 5");
    ASSERT_TRUE(PostMessageW(HWND_BROADCAST, kBroadcast, 9, 0));
    EXPECT_EQ(peer.ReadLine(), "broadcast 9");

    // This process shares its own windows with it in turn.
    HWND local = MakeLocalWindow(u"Ondrel Peer Local");
    ASSERT_TRUE(ShareWindowsWithOtherProcesses());
    PeerProcess asking(
        {"ask", windowing::PeerSocketPath(RuntimeObjects(), getpid()), "Ondrel Peer Local"});
    EXPECT_EQ(asking.ReadLine(), "found");
    // A window this process sends a broadcast from is that window over there too, not the
    // window of the same number there.
    ASSERT_TRUE(PostBroadcastFromWindow(kBroadcast, 10, local));
    EXPECT_EQ(peer.ReadLine(), "broadcast 10 from " + std::to_string(getpid()));
    // A plain broadcast's lParam is a number, also when it equals a window's handle here.
    ASSERT_TRUE(PostMessageW(HWND_BROADCAST, kBroadcast, 11, reinterpret_cast<LPARAM>(local)));
    const std::string plain = peer.ReadLine();
    EXPECT_EQ(plain.rfind("broadcast 11", 0), 0u) << plain;
    EXPECT_EQ(plain.find(" from " + std::to_string(getpid())), std::string::npos) << plain;
    StopSharingWindows();
    DestroyWindow(local);

    // Closed, the window and its process are gone, and so is its socket.
    ASSERT_TRUE(PostMessageW(remote, WM_CLOSE, 0, 0));
    EXPECT_EQ(peer.Wait(), 0);
    EXPECT_FALSE(IsWindow(remote));
    EXPECT_EQ(SendMessageW(remote, kDoubling, 1, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(FindWindowW(u"Ondrel Peer Test", nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// The work a message asks for is done exactly once: by the window that claimed it while
// the sender still waited, and then the sender learns of it, or else by the sender. The
// peer's window is slowed before its claim (between receiving the message and taking it)
// or after it; the sender allows the exchange kExchange milliseconds, of which the window
// gets about half.
TEST(WindowPeers, AMessageIsClaimedOnlyWhileItsSenderWaits) {
    constexpr DWORD kExchange = 4000;
    PrivateRuntimeFolder runtime;
    PeerProcess peer({"serve", kPeerClass});
    ASSERT_EQ(peer.ReadLine(), "ready " + std::to_string(peer.Pid()));
    const HWND remote = FindWindowW(u"Ondrel Peer Test", nullptr);
    ASSERT_NE(remote, nullptr);

    struct Case {
        const char* peer;
        WPARAM beforeClaim;
        LPARAM afterClaim;
        bool taken;
    };
    const Case cases[] = {
        {"claims at once", 0, 0, true},
        {"claims at once and answers after its own time", 0, kExchange * 5 / 8, true},
        {"claims after its own time", kExchange * 5 / 8, 0, false},
        {"claims after the sender gave up", kExchange + 500, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        DWORD_PTR answer = 0;
        bool taken = false;
        {
            const PeerCallDeadline deadline(kExchange);
            taken = SendMessageTimeoutW(remote, kClaim, c.beforeClaim, c.afterClaim,
                                        SMTO_ABORTIFHUNG, PeerCallDeadline::Left(), &answer) != 0 &&
                    answer == 1;
        }
        EXPECT_EQ(taken, c.taken);
        const std::string claim = peer.ReadLine();
        EXPECT_EQ(claim, c.taken ? "claimed" : "dropped");
    }

    // A sender that hangs up before its time is over (its process ended) is not waited for
    // either: the request as such a process leaves it.
    windowing::PeerRequest request;
    request.operation = windowing::PeerOperation::Send;
    request.window = reinterpret_cast<std::uintptr_t>(remote) & 0xFFFFFFFF;
    request.message = kClaim;
    request.wParam = 1000;
    request.timeout = 30000;
    const std::vector<BYTE> bytes = windowing::EncodePeerRequest(request);
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = windowing::PeerSocketPath(RuntimeObjects(), peer.Pid());
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
    close(connection);
    EXPECT_EQ(peer.ReadLine(), "dropped");

    ASSERT_TRUE(PostMessageW(remote, WM_CLOSE, 0, 0));
    EXPECT_EQ(peer.Wait(), 0);
}

TEST(WindowPeers, TheSocketOfAnEndedProcessIsRemovedWhenMet) {
    PrivateRuntimeFolder runtime;
    const std::string dead = windowing::PeerSocketPath(RuntimeObjects(), 4194300);
    LeaveDeadSocket(dead);
    struct stat status {};
    ASSERT_EQ(lstat(dead.c_str(), &status), 0);
    EXPECT_EQ(FindWindowW(u"Ondrel Peer Test", nullptr), nullptr);
    EXPECT_NE(lstat(dead.c_str(), &status), 0);
}

// A socket whose process takes no connection (stopped, or hung): the system queues the
// callers' connections, which this counts.
class SilentPeer {
public:
    explicit SilentPeer(pid_t pid) : path_(windowing::PeerSocketPath(RuntimeObjects(), pid)) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        EXPECT_EQ(bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener_, 8), 0);
    }
    ~SilentPeer() {
        close(listener_);
        unlink(path_.c_str());
    }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;
    // The connections made to it since the last call.
    int Connections() {
        int count = 0;
        for (int connection = 0; (connection = accept(listener_, nullptr, nullptr)) >= 0;) {
            close(connection);
            ++count;
        }
        return count;
    }

private:
    std::string path_;
    int listener_ = -1;
};

TEST(WindowPeers, ProcessesThatDoNotAnswerCostOneTimeOutInAll) {
    PrivateRuntimeFolder runtime;
    SilentPeer peers[] = {SilentPeer(4194101), SilentPeer(4194102), SilentPeer(4194103)};
    auto connections = [&] {
        int count = 0;
        for (SilentPeer& peer : peers) {
            count += peer.Connections();
        }
        return count;
    };
    // The search asks them one after another within one time-out: the first that does not
    // answer uses it up, and the others are not asked.
    EXPECT_EQ(FindWindowW(u"Ondrel Peer Test", nullptr), nullptr);
    EXPECT_EQ(connections(), 1);

    // A deadline of the caller's bounds a series of calls the same way; once it has passed,
    // a call to another process fails at once.
    {
        PeerCallDeadline deadline(300);
        EXPECT_EQ(FindWindowW(u"Ondrel Peer Test", nullptr), nullptr);
        EXPECT_EQ(connections(), 1);
        const HWND remote = windowing::PeerWindowOf(4194102, 0x10);
        EXPECT_EQ(SendMessageW(remote, kDoubling, 1, 1), 0);
        EXPECT_FALSE(IsWindow(remote));
        EXPECT_EQ(connections(), 0);
        EXPECT_EQ(PeerCallDeadline::Left(), 0u);
    }
    EXPECT_EQ(PeerCallDeadline::Left(), INFINITE);
}

// A connection to this process's socket, made blocking so that reading it waits.
int ConnectTo(const std::string& path) {
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    EXPECT_EQ(connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return connection;
}

TEST(WindowPeers, CallersThatSendNothingOrTooSlowlyHoldUpNobody) {
    PrivateRuntimeFolder runtime;
    HWND local = MakeLocalWindow(u"Ondrel Peer Idle");
    ASSERT_TRUE(ShareWindowsWithOtherProcesses());
    const std::string ours = windowing::PeerSocketPath(RuntimeObjects(), getpid());
    windowing::PeerRequest find;
    find.className = u"Ondrel Peer Idle";
    const std::vector<BYTE> request = windowing::EncodePeerRequest(find);

    // Many more callers than answer at once: some send nothing, some half a request.
    std::vector<int> idle;
    for (int i = 0; i < 40; ++i) {
        idle.push_back(ConnectTo(ours));
        if (i % 2 == 1) {
            ASSERT_EQ(send(idle.back(), request.data(), request.size() / 2, MSG_NOSIGNAL),
                      static_cast<ssize_t>(request.size() / 2));
        }
    }
    // Every caller that sends its request meanwhile is answered.
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i);
        const std::optional<windowing::PeerReply> reply = windowing::AskPeer(ours, find, 1000);
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ(reply->error, 0u);
        EXPECT_NE(reply->result, 0);
    }
    // The idle and the slow are dropped once their time is up: each sees its connection end.
    for (const int connection : idle) {
        pollfd watched{connection, POLLIN, 0};
        EXPECT_EQ(poll(&watched, 1, 10000), 1);
        BYTE byte = 0;
        EXPECT_EQ(recv(connection, &byte, 1, 0), 0);
        close(connection);
    }
    StopSharingWindows();
    DestroyWindow(local);
}

TEST(WindowPeers, AProcessOfAnotherUserIsRefused) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root, to run a process as another user";
    }
    PrivateRuntimeFolder runtime;
    const std::string folder = RuntimeObjects();

    // Asked by another user, this process answers nothing, though the files let it in.
    HWND local = MakeLocalWindow(u"Ondrel Peer Local");
    ASSERT_TRUE(ShareWindowsWithOtherProcesses());
    const std::string ours = windowing::PeerSocketPath(folder, getpid());
    chmod(runtime.Root().c_str(), 0711);
    chmod(folder.c_str(), 0711);
    chmod(ours.c_str(), 0666);
    PeerProcess stranger({"ask", ours, "Ondrel Peer Local"}, kOtherUser);
    const std::string answer = stranger.ReadLine();
    if (stranger.Wait() >= 126) {
        GTEST_SKIP() << "peer_window cannot run as user " << kOtherUser;
    }
    EXPECT_EQ(answer, "refused");
    StopSharingWindows();
    DestroyWindow(local);

    // Another user's process listening in this user's folder is not asked.
    chmod(folder.c_str(), 0777);
    PeerProcess planted({"serve", kPeerClass, folder}, kOtherUser);
    ASSERT_EQ(planted.ReadLine(), "ready " + std::to_string(planted.Pid()));
    chmod(folder.c_str(), 0700);
    chmod(runtime.Root().c_str(), 0700);
    const std::string theirs = windowing::PeerSocketPath(folder, planted.Pid());
    windowing::PeerRequest request;
    request.className = u"Ondrel Peer Test";
    EXPECT_FALSE(windowing::AskPeer(theirs, request, 2000));
    EXPECT_EQ(FindWindowW(u"Ondrel Peer Test", nullptr), nullptr);
    unlink(theirs.c_str());
}

}  // namespace
}  // namespace platform
