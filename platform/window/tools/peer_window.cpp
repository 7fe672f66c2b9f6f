// peer_window: another process with windows, for the tests of windows shared between the
// processes of a user.
//
//   peer_window serve CLASS [FOLDER]  makes a window of CLASS (and an owned dialog of the
//                                     class "CLASS Dialog"), shares
//                                     its windows (on a socket in FOLDER when given), writes
//                                     "ready PID" and answers until its window is closed
//   peer_window ask SOCKET CLASS      asks the process at SOCKET for a window of CLASS, with
//                                     no check of its own, and writes "found", "none",
//                                     "refused" (connected, no answer) or "unreachable"
//
// The served window answers kDoubling with wParam * 2 + lParam, kSlow after half a
// second, writes "posted N" for a posted kTell, and "broadcast N" for the registered message
// "Ondrel Peer Test Broadcast" ("broadcast N from P" when lParam is a window, P its process). For
// kClaim it waits wParam milliseconds, then claims the message: claimed, it writes "claimed" and
// answers 1 after lParam milliseconds more; else it writes "dropped" and answers 0.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/window/window.h"
#include "platform/window/window_peer_protocol.h"
#include "platform/window/window_peers.h"

namespace {

using namespace platform;

constexpr UINT kDoubling = WM_USER + 100;
constexpr UINT kSlow = WM_USER + 101;
constexpr UINT kTell = WM_USER + 102;
constexpr UINT kClaim = WM_USER + 103;
constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT kGiveUpAfter = 60000;

UINT BroadcastMessage() {
    static const UINT number = RegisterWindowMessageW(u"Ondrel Peer Test Broadcast");
    return number;
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The served window; its dialog, a top-level window too, leaves broadcasts to it.
HWND servedWindow = nullptr;

LRESULT Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kDoubling) {
        return static_cast<LRESULT>(wParam * 2) + lParam;
    }
    if (message == kSlow) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return 7;
    }
    if (message == kTell) {
        Say("posted " + std::to_string(wParam));
        return 0;
    }
    if (message == kClaim) {
        std::this_thread::sleep_for(std::chrono::milliseconds(wParam));
        if (!ClaimSentMessage()) {
            Say("dropped");
            return 0;
        }
        Say("claimed");
        std::this_thread::sleep_for(std::chrono::milliseconds(lParam));
        return 1;
    }
    if (message == BroadcastMessage() && window == servedWindow) {
        DWORD process = 0;
        const bool fromWindow =
            lParam != 0 && GetWindowThreadProcessId(reinterpret_cast<HWND>(lParam), &process) != 0;
        Say("broadcast " + std::to_string(wParam) +
            (fromWindow ? " from " + std::to_string(process) : std::string()));
        return 0;
    }
    if (message == WM_TIMER && wParam == kGiveUpTimer) {
        DestroyWindow(window);
        return 0;
    }
    if (message == WM_DESTROY && GetWindow(window, GW_OWNER) == nullptr) {
        PostQuitMessage(0);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int Serve(const std::string& className, const char* folder) {
    const std::u16string name(className.begin(), className.end());
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.lpszClassName = name.c_str();
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, name.c_str(), u"peer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                                  10, 300, 200, nullptr, nullptr, nullptr, nullptr);
    servedWindow = window;
    const std::u16string dialogName = name + u" Dialog";
    windowClass.lpszClassName = dialogName.c_str();
    RegisterClassW(&windowClass);
    CreateWindowExW(0, dialogName.c_str(), u"dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20,
                    100, 60, window, nullptr, nullptr, nullptr);
    BroadcastMessage();
    const BOOL shared = folder != nullptr ? windowing::SharePeerWindowsIn(folder)
                                          : ShareWindowsWithOtherProcesses();
    if (window == nullptr || !shared) {
        Say("failed");
        return 1;
    }
    SetTimer(window, kGiveUpTimer, kGiveUpAfter, nullptr);
    Say("ready " + std::to_string(getpid()));
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    StopSharingWindows();
    return 0;
}

// Speaks the protocol without the caller's own checks, as a process of another user might.
int Ask(const std::string& path, const std::string& className) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) {
        return 2;
    }
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Say("unreachable");
        return 0;
    }
    windowing::PeerRequest request;
    request.className.assign(className.begin(), className.end());
    const std::vector<BYTE> bytes = windowing::EncodePeerRequest(request);
    if (send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(bytes.size())) {
        Say("refused");
        return 0;
    }
    std::vector<BYTE> answer;
    BYTE chunk[256];
    ssize_t read = 0;
    while ((read = recv(socket, chunk, sizeof chunk, 0)) > 0) {
        answer.insert(answer.end(), chunk, chunk + read);
    }
    close(socket);
    windowing::PeerReply reply;
    if (!windowing::DecodePeerReply(answer.data(), answer.size(), &reply)) {
        Say("refused");
    } else {
        Say(reply.result != 0 ? "found" : "none");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string verb = argc > 2 ? argv[1] : "";
    if (verb == "serve") {
        return Serve(argv[2], argc > 3 ? argv[3] : nullptr);
    }
    if (verb == "ask" && argc > 3) {
        return Ask(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: peer_window serve CLASS [FOLDER] | ask SOCKET CLASS\n");
    return 2;
}
