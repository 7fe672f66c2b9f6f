// Windows shared with the user's other processes: what this process answers the others
// (its service, window_peer_service.h), and finding and asking the others.
#include "platform/window/window_peers.h"

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/errors.h"
#include "platform/runtime_folder.h"
#include "platform/scoped_descriptor.h"
#include "platform/synch.h"
#include "platform/text.h"
#include "platform/window/window.h"
#include "platform/window/window_peer_protocol.h"
#include "platform/window/window_peer_service.h"
#include "platform/window/window_system.h"

namespace platform {

using namespace windowing;

namespace {

// The mark of another process's window, above every handle value and process id here.
constexpr std::uint64_t kPeerMark = std::uint64_t{1} << 62;
constexpr std::uint64_t kHandleBits = 0xFFFFFFFF;
// How long a broadcast waits for each peer.
constexpr DWORD kBroadcastTimeout = 500;

static_assert(sizeof(HWND) == sizeof(std::uint64_t), "handles of other processes need 64 bits");

constexpr std::int64_t kNoPeerCallDeadline = INT64_MAX;

// This thread's nearest PeerCallDeadline, in nanoseconds of the steady clock.
thread_local std::int64_t peerCallDeadline = kNoPeerCallDeadline;

std::int64_t SteadyNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A call's own time-out cut to this thread's deadline.
DWORD WithinDeadline(DWORD timeout) {
    return std::min(timeout, PeerCallDeadline::Left());
}

// The part of an exchange of `exchange` milliseconds that the other process's window gets
// to answer a send: the rest lets that process say it did not, before the caller gives up.
DWORD SendTimeWithin(DWORD exchange) {
    return exchange > 2 * kPeerExchangeMargin ? exchange - kPeerExchangeMargin : exchange / 2;
}

bool IsSendableMessage(UINT message) {
    return message == WM_NULL || message == WM_CLOSE || message >= WM_USER;
}

// A live top-level window of this process (not message-only), by its handle's value.
HWND LocalTopLevel(std::uint64_t value) {
    const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    Window* found = (value & kPeerMark) != 0 ? nullptr : FindLiveWindowLocked(window);
    if (found == nullptr || found->parent != nullptr || found->messageOnly) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return window;
}

HWND FindLocalTopLevel(const std::u16string& className,
                       const std::optional<std::u16string>& windowName) {
    WindowSystem& system = System();
    std::lock_guard guard(system.lock);
    for (HWND candidate : system.topLevel) {
        const Window* window = FindLiveWindowLocked(candidate);
        if (window != nullptr && CompareNoCase(window->windowClass->name, className) == 0 &&
            (!windowName || window->text == *windowName)) {
            return candidate;
        }
    }
    return nullptr;
}

std::uint64_t ValueOf(HWND window) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
}

PeerReply Failure(DWORD error) {
    PeerReply reply;
    reply.error = error;
    return reply;
}

PeerReply AnswerQuery(HWND window, const PeerRequest& request) {
    PeerReply reply;
    switch (request.question) {
        case PeerQuestion::Exists:
            reply.result = 1;
            break;
        case PeerQuestion::Thread:
            reply.result = GetWindowThreadProcessId(window, nullptr);
            break;
        case PeerQuestion::Placement: {
            WINDOWPLACEMENT placement{};
            GetWindowPlacement(window, &placement);
            const auto* bytes = reinterpret_cast<const BYTE*>(&placement);
            reply.data.assign(bytes, bytes + sizeof placement);
            reply.result = 1;
            break;
        }
        case PeerQuestion::Show:
            reply.result = ShowWindow(window, request.argument);
            break;
        case PeerQuestion::Iconic:
            reply.result = IsIconic(window);
            break;
        case PeerQuestion::Foreground:
            reply.result = SetForegroundWindow(window);
            break;
        case PeerQuestion::LastActivePopup:
            reply.result = static_cast<std::int64_t>(ValueOf(GetLastActivePopup(window)));
            break;
    }
    return reply;
}

// Whether the process at the other end of a connection still waits for its answer: it
// sends nothing after its request, so the connection becomes readable only once it hung up.
bool StillWaits(int connection) {
    pollfd watched{connection, POLLIN, 0};
    if (poll(&watched, 1, 0) == 0) {
        return true;
    }
    if ((watched.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        return false;
    }
    BYTE byte = 0;
    return recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) != 0;
}

// What this process answers a request of another, that came on `connection`.
PeerReply Answer(const PeerRequest& request, int connection) {
    if (request.operation == PeerOperation::Find) {
        PeerReply reply;
        reply.result = static_cast<std::int64_t>(
            ValueOf(FindLocalTopLevel(request.className, request.windowName)));
        return reply;
    }
    if (request.operation == PeerOperation::Post && request.window == ValueOf(HWND_BROADCAST)) {
        if (request.message < 0xC000) {
            return Failure(ERROR_ACCESS_DENIED);  // broadcasts of registered messages only
        }
        // To this process's windows alone: the sender tells every process itself. A window of
        // the sender that lParam names arrives as its peer handle here.
        LPARAM lParam = static_cast<LPARAM>(request.lParam);
        if (request.lParamIsWindow) {
            uid_t user = 0;
            pid_t sender = 0;
            lParam = PeerCredentials(connection, &user, &sender)
                         ? reinterpret_cast<LPARAM>(
                               PeerWindowOf(sender, static_cast<std::uint64_t>(request.lParam)))
                         : 0;
        }
        std::vector<HWND> windows;
        {
            WindowSystem& system = System();
            std::lock_guard guard(system.lock);
            windows = system.topLevel;
        }
        for (HWND window : windows) {
            PostMessageW(window, request.message, static_cast<WPARAM>(request.wParam), lParam);
        }
        return PeerReply{};
    }
    const HWND window = LocalTopLevel(request.window);
    if (window == nullptr) {
        return Failure(ERROR_INVALID_WINDOW_HANDLE);
    }
    if (request.operation == PeerOperation::Query) {
        return AnswerQuery(window, request);
    }
    if (!IsSendableMessage(request.message)) {
        return Failure(ERROR_ACCESS_DENIED);
    }
    const auto wParam = static_cast<WPARAM>(request.wParam);
    const auto lParam = static_cast<LPARAM>(request.lParam);
    if (request.operation == PeerOperation::Post) {
        return PostMessageW(window, request.message, wParam, lParam) != FALSE
                   ? PeerReply{}
                   : Failure(GetLastError());
    }
    DWORD_PTR result = 0;
    const DWORD timeout = std::min<DWORD>(request.timeout, kPeerSendTimeout);
    // The window may claim the message only while the other process still waits.
    SendsOnBehalfCheck() = [connection] { return StillWaits(connection); };
    const LRESULT sent =
        SendMessageTimeoutW(window, request.message, wParam, lParam, SMTO_NORMAL, timeout, &result);
    SendsOnBehalfCheck() = nullptr;
    if (sent == 0) {
        return Failure(GetLastError());
    }
    PeerReply reply;
    reply.result = static_cast<std::int64_t>(result);
    return reply;
}

PeerService& Service() {
    static PeerService* service = new PeerService(Answer);  // outlives static destructors
    return *service;
}

// The sockets of the user's other processes, with their process ids.
std::vector<std::pair<pid_t, std::string>> PeerSockets() {
    std::vector<std::pair<pid_t, std::string>> sockets;
    std::string folder;
    if (!GetRuntimeFolder(&folder)) {
        return sockets;
    }
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return sockets;
    }
    while (const dirent* entry = readdir(directory)) {
        const pid_t pid = PeerOfSocketName(entry->d_name);
        if (pid != 0 && pid != getpid()) {
            sockets.emplace_back(pid, PeerSocketPath(folder, pid));
        }
    }
    closedir(directory);
    return sockets;
}

}  // namespace

namespace windowing {

bool IsPeerWindow(HWND window) {
    return (ValueOf(window) & kPeerMark) != 0;
}

HWND PeerWindowOf(pid_t process, std::uint64_t remote) {
    if (remote == 0 || (remote & ~kHandleBits) != 0) {
        return nullptr;
    }
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(
        kPeerMark | static_cast<std::uint64_t>(process) << 32 | remote));
}

pid_t ProcessOfPeerWindow(HWND window) {
    return IsPeerWindow(window) ? static_cast<pid_t>((ValueOf(window) & ~kPeerMark) >> 32) : 0;
}

std::optional<PeerReply> AskPeerWindow(HWND window, PeerRequest request, DWORD timeout) {
    std::string folder;
    if (!IsPeerWindow(window) || !GetRuntimeFolder(&folder)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    request.window = ValueOf(window) & kHandleBits;
    const DWORD left = PeerCallDeadline::Left();
    if (left == 0) {
        SetLastError(ERROR_TIMEOUT);
        return std::nullopt;
    }
    if (left < timeout) {
        timeout = left;
        if (request.operation == PeerOperation::Send) {
            request.timeout = std::min(request.timeout, SendTimeWithin(left));
        }
    }
    std::optional<PeerReply> reply =
        AskPeer(PeerSocketPath(folder, ProcessOfPeerWindow(window)), request, timeout);
    if (!reply || reply->error != 0) {
        SetLastError(reply ? reply->error : ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    return reply;
}

std::int64_t AskPeerQuestion(HWND window, PeerQuestion question, std::int32_t argument,
                             std::vector<BYTE>* data) {
    PeerRequest request;
    request.operation = PeerOperation::Query;
    request.question = question;
    request.argument = argument;
    std::optional<PeerReply> reply = AskPeerWindow(window, request, kPeerQueryTimeout);
    if (!reply) {
        return 0;
    }
    if (data != nullptr) {
        *data = std::move(reply->data);
    }
    return reply->result;
}

BOOL SharePeerWindowsIn(const std::string& folder) {
    return Service().Start(folder);
}

void PostToPeers(UINT message, WPARAM wParam, LPARAM lParam, bool lParamIsWindow) {
    PeerRequest request;
    request.operation = PeerOperation::Post;
    request.window = ValueOf(HWND_BROADCAST);
    request.message = message;
    request.wParam = static_cast<std::uint64_t>(wParam);
    request.lParam = static_cast<std::int64_t>(lParam);
    request.lParamIsWindow = lParamIsWindow;
    for (const auto& [pid, path] : PeerSockets()) {
        const DWORD timeout = WithinDeadline(kBroadcastTimeout);
        if (timeout == 0) {
            break;
        }
        AskPeer(path, request, timeout);
    }
}

}  // namespace windowing

PeerCallDeadline::PeerCallDeadline(DWORD milliseconds) : previous_(peerCallDeadline) {
    const std::int64_t deadline =
        SteadyNanoseconds() + static_cast<std::int64_t>(milliseconds) * 1000000;
    peerCallDeadline = std::min(previous_, deadline);
}

PeerCallDeadline::~PeerCallDeadline() {
    peerCallDeadline = previous_;
}

DWORD PeerCallDeadline::Left() {
    if (peerCallDeadline == kNoPeerCallDeadline) {
        return INFINITE;
    }
    const std::int64_t left = peerCallDeadline - SteadyNanoseconds();
    // Rounded up, so that a wait never ends before the deadline.
    return left <= 0 ? 0
                     : static_cast<DWORD>(
                           std::min<std::int64_t>((left + 999999) / 1000000, INFINITE - 1));
}

BOOL ShareWindowsWithOtherProcesses() {
    std::string folder;
    return GetRuntimeFolder(&folder) ? SharePeerWindowsIn(folder) : FALSE;
}

void StopSharingWindows() {
    Service().Stop();
}

HWND FindWindowW(const char16_t* className, const char16_t* windowName) {
    if (className == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    PeerRequest request;
    request.operation = PeerOperation::Find;
    request.className = className;
    if (windowName != nullptr) {
        request.windowName = std::u16string(windowName);
    }
    if (HWND local = FindLocalTopLevel(request.className, request.windowName)) {
        return local;
    }
    if (request.className.size() <= kMaxPeerName &&
        (!request.windowName || request.windowName->size() <= kMaxPeerName)) {
        // The processes are asked one after another, all within one time-out however many
        // of them do not answer.
        const PeerCallDeadline whole(kPeerQueryTimeout);
        for (const auto& [pid, path] : PeerSockets()) {
            const DWORD timeout = PeerCallDeadline::Left();
            if (timeout == 0) {
                break;
            }
            bool refused = false;
            const std::optional<PeerReply> reply = AskPeer(path, request, timeout, &refused);
            if (refused) {
                unlink(path.c_str());  // its process ended without removing it
            }
            if (reply && reply->error == 0 && reply->result != 0) {
                return PeerWindowOf(pid, static_cast<std::uint64_t>(reply->result));
            }
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

}  // namespace platform
