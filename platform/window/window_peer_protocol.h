// The protocol between window peers, the processes of one user that share their windows
// (internal to the window core; window_peers.h has the calls).
//
// Each process that shares its windows listens on the Unix-domain socket
// "window-peer.<pid>" of the user's runtime folder (runtime_folder.h), made with mode 0600.
// A caller connects, sends one request and reads one reply; the connection then ends. Both
// sides check the other's user (SO_PEERCRED): a process of another user is refused, with
// no answer, and the caller also refuses a socket file that is not the user's own.
//
// Records, little-endian:
//   request: magic "ONDW" (u32 0x57444E4F), version u16 (1), operation u16, payload length
//            u32 (at most kMaxPeerPayload), payload;
//   reply:   magic u32, error u32 (0: done), result i64, data length u32 (at most
//            kMaxPeerPayload), data.
// Payloads: Find: class name and window name, each a u32 count of UTF-16 units (at most
// kMaxPeerName; 0xFFFFFFFF for no window name) and the units; Send: window u64, message u32,
// wParam u64, lParam i64, timeout u32 (milliseconds); Post: window u64, message u32, wParam
// u64, lParam i64, whether lParam names a window of the sender u32 (0 or 1); Query: window u64,
// question u32, argument i32. Anything else, a record cut short, a count past its limit or bytes
// left over is no request.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window/window_types.h"

namespace platform::windowing {

constexpr std::uint32_t kPeerMagic = 0x57444E4F;
constexpr std::uint16_t kPeerVersion = 2;
// Names are window class names and titles: short texts.
constexpr std::uint32_t kMaxPeerName = 1024;
constexpr std::uint32_t kMaxPeerPayload = 4096;
// The bytes of a request before its payload.
constexpr std::size_t kPeerRequestHeader = 12;

enum class PeerOperation : std::uint16_t { Find = 1, Send = 2, Post = 3, Query = 4 };

// What a Query asks of a window: IsWindow, its thread, its placement (the record as data),
// ShowWindow (argument: the command), IsIconic, SetForegroundWindow, GetLastActivePopup.
enum class PeerQuestion : std::uint32_t {
    Exists = 1,
    Thread = 2,
    Placement = 3,
    Show = 4,
    Iconic = 5,
    Foreground = 6,
    LastActivePopup = 7,
};

struct PeerRequest {
    PeerOperation operation = PeerOperation::Find;
    std::u16string className;
    std::optional<std::u16string> windowName;
    std::uint64_t window = 0;  // the window's handle in the answering process
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
    // A Post's lParam is a window of the sending process: it arrives as that window's peer
    // handle, as a window handle means the same in every process of the user.
    bool lParamIsWindow = false;
    std::uint32_t timeout = 0;
    PeerQuestion question = PeerQuestion::Exists;
    std::int32_t argument = 0;
};

struct PeerReply {
    DWORD error = 0;
    std::int64_t result = 0;
    std::vector<BYTE> data;
};

// The whole length of the request whose first `size` bytes these are: 0 while its header
// has not all come, nothing for bytes that begin no request (another magic, a payload
// longer than kMaxPeerPayload).
std::optional<std::size_t> PeerRequestLength(const BYTE* bytes, std::size_t size);
std::vector<BYTE> EncodePeerRequest(const PeerRequest& request);
// False for bytes that are no whole request (see above).
bool DecodePeerRequest(const BYTE* bytes, std::size_t size, PeerRequest* request);
std::vector<BYTE> EncodePeerReply(const PeerReply& reply);
bool DecodePeerReply(const BYTE* bytes, std::size_t size, PeerReply* reply);

// A peer's user and process, from a connected socket; false when the system cannot tell.
bool PeerCredentials(int socket, uid_t* user, pid_t* process);
// The request a connection sends, read within `timeout` milliseconds; nothing for bytes
// that are no request, or when the time runs out first.
std::optional<PeerRequest> ReceivePeerRequest(int socket, DWORD timeout);
bool SendPeerReply(int socket, const PeerReply& reply, DWORD timeout);

// The socket of the process `pid` in the folder.
std::string PeerSocketPath(const std::string& folder, pid_t pid);
// The process a socket's file name names; 0 for another file name.
pid_t PeerOfSocketName(const std::string& fileName);

// Asks the peer listening at `path` and waits at most `timeout` milliseconds for the whole
// exchange; nothing when the socket is not the user's own, the peer is of another user,
// does not answer in time or answers with no reply. `refused` tells whether nobody listens
// there (a socket left by a process that ended).
std::optional<PeerReply> AskPeer(const std::string& path, const PeerRequest& request, DWORD timeout,
                                 bool* refused = nullptr);

// The core's side of another process's windows (window_peers.h): their handles, and a
// request about one carried to its process. A handle of another process's window holds the
// process id and the window's handle there, with a mark no handle of this process has.
bool IsPeerWindow(HWND window);
HWND PeerWindowOf(pid_t process, std::uint64_t remote);
pid_t ProcessOfPeerWindow(HWND window);
// The answer of the window's process (the request's window is filled in), or nothing with
// the last error set: ERROR_INVALID_WINDOW_HANDLE when the process cannot be reached, else
// the error it answered.
std::optional<PeerReply> AskPeerWindow(HWND window, PeerRequest request, DWORD timeout);
// Starts answering the user's other processes on a socket in `folder` (the runtime folder,
// or another for tests); see ShareWindowsWithOtherProcesses.
BOOL SharePeerWindowsIn(const std::string& folder);

// A question (PeerOperation::Query) about another process's window: the answer's result,
// with its data in `data` when given; 0 with the last error when it cannot be asked.
std::int64_t AskPeerQuestion(HWND window, PeerQuestion question, std::int32_t argument = 0,
                             std::vector<BYTE>* data = nullptr);
// Posts a registered message to the top-level windows of every sharing process of the user;
// with `lParamIsWindow`, lParam is a window of this process and arrives there as that window,
// else it arrives as the number it is.
void PostToPeers(UINT message, WPARAM wParam, LPARAM lParam, bool lParamIsWindow);
// How long a question other than a send waits, and the time a caller allows beyond a
// send's own time-out for the exchange itself.
constexpr DWORD kPeerQueryTimeout = 5000;
constexpr DWORD kPeerExchangeMargin = 2000;

}  // namespace platform::windowing
