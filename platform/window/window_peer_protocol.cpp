// The window peers' records and their exchange over a Unix-domain socket.
#include "platform/window/window_peer_protocol.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/scoped_descriptor.h"

namespace platform::windowing {
namespace {

// Turns window requests and replies into little-endian records and carries them over a local
// stream socket. AskPeer is the asking side: it checks the socket file, connects, checks the user
// at the other end, sends one request and reads one reply. ReceivePeerRequest and SendPeerReply
// serve the answering side on a socket that is already connected. Each of these calls turns its
// timeout into a single deadline shared by all its waits. Payload lengths are checked before
// memory is set aside for them, and the decoders fill the caller's object only once the whole
// record has passed.
constexpr std::size_t kRequestHeader = kPeerRequestHeader;
// Magic 4 bytes, error 4, result 8 and payload length 4; the length therefore lies at offset 16,
// where AskPeer tells ReceiveRecord to look for it.
constexpr std::size_t kReplyHeader = 20;
// Written in place of a text's unit count to say that there is no text, which differs from a count
// of 0, an empty text.
constexpr std::uint32_t kNoName = 0xFFFFFFFF;
constexpr char kSocketPrefix[] = "window-peer.";

// Collects a record's bytes. The static type of the value passed to Put sets the width of the
// field, so changing a member's type changes the record, and Reader must read the same type back.
class Writer {
public:
    template <class Value>
    void Put(Value value) {
        for (std::size_t at = 0; at < sizeof(Value); ++at) {
            // Lowest byte first, whatever the machine's own order: the 16-bit value 0x1234 becomes
            // 34 12. Negative values are sign-extended by the cast and keep their two's complement
            // bytes.
            bytes.push_back(static_cast<BYTE>(static_cast<std::uint64_t>(value) >> (8 * at)));
        }
    }
    // The count is in UTF-16 units, not bytes: a text of two units takes 4 + 2 * 2 = 8 bytes.
    void PutText(const std::u16string& text) {
        Put(static_cast<std::uint32_t>(text.size()));
        for (char16_t unit : text) {
            Put(static_cast<std::uint16_t>(unit));
        }
    }
    std::vector<BYTE> bytes;
};

// A cursor over bytes it does not own, so the buffer must outlive it. `at_` never passes `size_`,
// which keeps the subtraction `size_ - at_` from wrapping.
class Reader {
public:
    Reader(const BYTE* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    template <class Value>
    bool Get(Value* value) {
        // A value that does not fit fails without moving the cursor or touching the output.
        if (size_ - at_ < sizeof(Value)) {
            return false;
        }
        std::uint64_t read = 0;
        for (std::size_t byte = 0; byte < sizeof(Value); ++byte) {
            read |= static_cast<std::uint64_t>(bytes_[at_ + byte]) << (8 * byte);
        }
        at_ += sizeof(Value);
        *value = static_cast<Value>(read);
        return true;
    }
    // A text of at most kMaxPeerName units, or (when allowed) none.
    bool GetText(std::optional<std::u16string>* text, bool optional) {
        std::uint32_t count = 0;
        if (!Get(&count)) {
            return false;
        }
        if (count == kNoName && optional) {
            text->reset();
            return true;
        }
        // Checked before the string is allocated. The remaining bytes are halved rather than the
        // count doubled, so a huge count cannot overflow: 7 bytes left allow at most 3 units.
        if (count > kMaxPeerName || (size_ - at_) / 2 < count) {
            return false;
        }
        std::u16string units(count, u'\0');
        for (char16_t& unit : units) {
            std::uint16_t value = 0;
            // The result can be ignored, as the check above made sure that all the units are
            // there.
            Get(&value);
            unit = static_cast<char16_t>(value);
        }
        *text = std::move(units);
        return true;
    }
    // Lets a decoder refuse a record with bytes left over after its last field.
    bool AtEnd() const { return at_ == size_; }

private:
    const BYTE* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
};

using Clock = std::chrono::steady_clock;

// Whole milliseconds until the deadline, rounded up: a poll for that long never ends
// before it.
int MillisecondsLeft(Clock::time_point deadline) {
    // With 0.3 ms left this gives 1; rounding down would give 0 and make Wait spin until the
    // deadline. A time already past becomes 0, because poll takes a negative timeout as waiting
    // for ever.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(std::min<std::int64_t>(left, INT32_MAX));
}

// Waits for the events until the deadline has passed. A poll that times out is asked
// again while the deadline lies ahead, so that a wait never ends early: a caller that
// gave its whole time to this wait finds the time used up when it returns.
bool Wait(int socket, short events, Clock::time_point deadline) {
    pollfd watched{socket, events, 0};
    for (;;) {
        const int ready = poll(&watched, 1, MillisecondsLeft(deadline));
        // poll also reports an error or a hang-up as ready, so true does not promise success; the
        // call that follows on the socket finds out.
        if (ready > 0) {
            return true;
        }
        // After a signal the loop polls again with the time that is left, not with the full
        // timeout.
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        if (ready == 0 && Clock::now() >= deadline) {
            return false;
        }
    }
}

bool SendAll(int socket, const std::vector<BYTE>& bytes, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!Wait(socket, POLLOUT, deadline)) {
            return false;
        }
        // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE that would end
        // the process. MSG_DONTWAIT keeps the call from blocking past the deadline, even on a
        // blocking socket.
        const ssize_t written =
            ::send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        }
        // A partial send moves on by what was taken; EAGAIN and EINTR count as nothing sent and
        // lead back to the wait.
        sent += written > 0 ? static_cast<std::size_t>(written) : 0;
    }
    return true;
}

bool ReceiveExactly(int socket, BYTE* bytes, std::size_t size, Clock::time_point deadline) {
    std::size_t received = 0;
    // A size of 0, as for a record without payload, succeeds at once without waiting.
    while (received < size) {
        if (!Wait(socket, POLLIN, deadline)) {
            return false;
        }
        const ssize_t read = ::recv(socket, bytes + received, size - received, MSG_DONTWAIT);
        // Zero bytes mean that the other end closed before the record was complete, which counts
        // as a failure.
        if (read == 0 || (read < 0 && errno != EAGAIN && errno != EINTR)) {
            return false;
        }
        received += read > 0 ? static_cast<std::size_t>(read) : 0;
    }
    return true;
}

std::uint32_t LittleEndian32(const BYTE* bytes) {
    // Each byte is widened before it is shifted, so that a top byte of 0x80 or more does not run
    // into the sign bit of an int. Bytes 78 56 34 12 give 0x12345678.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// A record whose payload length lies at `lengthAt` of its header.
std::optional<std::vector<BYTE>> ReceiveRecord(int socket, std::size_t header, std::size_t lengthAt,
                                               Clock::time_point deadline) {
    std::vector<BYTE> record(header);
    // A stream keeps no record boundaries, so the fixed header is read first to learn how much
    // follows. A wrong magic ends the exchange before the length is used.
    if (!ReceiveExactly(socket, record.data(), header, deadline) ||
        LittleEndian32(record.data()) != kPeerMagic) {
        return std::nullopt;
    }
    const std::uint32_t length = LittleEndian32(record.data() + lengthAt);
    // Tested before the buffer grows, so a peer's length field can ask for no more than
    // kMaxPeerPayload.
    if (length > kMaxPeerPayload) {
        return std::nullopt;
    }
    record.resize(header + length);
    if (!ReceiveExactly(socket, record.data() + header, length, deadline)) {
        return std::nullopt;
    }
    return record;
}

}  // namespace

std::vector<BYTE> EncodePeerRequest(const PeerRequest& request) {
    // The payload is built first because the header has to carry its size.
    Writer payload;
    switch (request.operation) {
        case PeerOperation::Find:
            payload.PutText(request.className);
            if (request.windowName) {
                payload.PutText(*request.windowName);
            } else {
                payload.Put(kNoName);
            }
            break;
        case PeerOperation::Send:
        case PeerOperation::Post:
            payload.Put(request.window);
            payload.Put(request.message);
            payload.Put(request.wParam);
            payload.Put(request.lParam);
            // Send and Post share their first four fields and differ in the last: a timeout for
            // Send, a 0 or 1 mark for Post. DecodePeerRequest reads them in this same order.
            if (request.operation == PeerOperation::Send) {
                payload.Put(request.timeout);
            } else {
                payload.Put(static_cast<std::uint32_t>(request.lParamIsWindow ? 1 : 0));
            }
            break;
        case PeerOperation::Query:
            payload.Put(request.window);
            payload.Put(static_cast<std::uint32_t>(request.question));
            payload.Put(request.argument);
            break;
    }
    Writer record;
    record.Put(kPeerMagic);
    record.Put(kPeerVersion);
    record.Put(static_cast<std::uint16_t>(request.operation));
    record.Put(static_cast<std::uint32_t>(payload.bytes.size()));
    record.bytes.insert(record.bytes.end(), payload.bytes.begin(), payload.bytes.end());
    return record.bytes;
}

// Has three outcomes: 0 while the header is still incomplete, nullopt when the bytes are no valid
// request, otherwise the length of the whole record, which may be more than `size`. A header
// announcing 30 payload bytes gives kRequestHeader + 30.
std::optional<std::size_t> PeerRequestLength(const BYTE* bytes, std::size_t size) {
    if (size < kRequestHeader) {
        return 0;
    }
    const std::uint32_t length = LittleEndian32(bytes + 8);
    if (LittleEndian32(bytes) != kPeerMagic || length > kMaxPeerPayload) {
        return std::nullopt;
    }
    return kRequestHeader + length;
}

bool DecodePeerRequest(const BYTE* bytes, std::size_t size, PeerRequest* request) {
    Reader reader(bytes, size);
    std::uint32_t magic = 0;
    std::uint16_t version = 0;
    std::uint16_t operation = 0;
    std::uint32_t length = 0;
    // The order matters: the header's fields are read before `size - kRequestHeader` is computed,
    // so a record too short for them has failed before the subtraction could wrap.
    if (!reader.Get(&magic) || !reader.Get(&version) || !reader.Get(&operation) ||
        !reader.Get(&length) || magic != kPeerMagic || version != kPeerVersion ||
        length != size - kRequestHeader) {
        return false;
    }
    PeerRequest made;
    // The number is cast unchecked; the default branch below refuses one that names no operation.
    made.operation = static_cast<PeerOperation>(operation);
    switch (made.operation) {
        case PeerOperation::Find: {
            std::optional<std::u16string> className;
            if (!reader.GetText(&className, false) || !reader.GetText(&made.windowName, true)) {
                return false;
            }
            made.className = std::move(*className);
            break;
        }
        case PeerOperation::Send:
        case PeerOperation::Post:
            if (!reader.Get(&made.window) || !reader.Get(&made.message) ||
                !reader.Get(&made.wParam) || !reader.Get(&made.lParam) ||
                (made.operation == PeerOperation::Send && !reader.Get(&made.timeout))) {
                return false;
            }
            if (made.operation == PeerOperation::Post) {
                std::uint32_t isWindow = 0;
                // Only 0 and 1 are accepted, so every other value makes the record invalid instead
                // of counting as true.
                if (!reader.Get(&isWindow) || isWindow > 1) {
                    return false;
                }
                made.lParamIsWindow = isWindow != 0;
            }
            break;
        case PeerOperation::Query: {
            std::uint32_t question = 0;
            // The range check rests on Exists being the lowest question and LastActivePopup the
            // highest. A question added beyond either end is refused until this check is changed.
            if (!reader.Get(&made.window) || !reader.Get(&question) ||
                !reader.Get(&made.argument) ||
                question < static_cast<std::uint32_t>(PeerQuestion::Exists) ||
                question > static_cast<std::uint32_t>(PeerQuestion::LastActivePopup)) {
                return false;
            }
            made.question = static_cast<PeerQuestion>(question);
            break;
        }
        default:
            return false;
    }
    // Surplus bytes are refused, so a field added to the encoder must be read here as well.
    if (!reader.AtEnd()) {
        return false;
    }
    *request = std::move(made);
    return true;
}

// Unlike a request, a reply carries no version; the layout must match what DecodePeerReply reads.
std::vector<BYTE> EncodePeerReply(const PeerReply& reply) {
    Writer record;
    record.Put(kPeerMagic);
    record.Put(static_cast<std::uint32_t>(reply.error));
    record.Put(reply.result);
    record.Put(static_cast<std::uint32_t>(reply.data.size()));
    record.bytes.insert(record.bytes.end(), reply.data.begin(), reply.data.end());
    return record.bytes;
}

bool DecodePeerReply(const BYTE* bytes, std::size_t size, PeerReply* reply) {
    Reader reader(bytes, size);
    std::uint32_t magic = 0;
    std::uint32_t error = 0;
    std::uint32_t length = 0;
    PeerReply made;
    // As for requests, the header's fields are read before its size is subtracted. The length must
    // match exactly, so the data copied below is the whole rest of the record.
    if (!reader.Get(&magic) || !reader.Get(&error) || !reader.Get(&made.result) ||
        !reader.Get(&length) || magic != kPeerMagic || length > kMaxPeerPayload ||
        length != size - kReplyHeader) {
        return false;
    }
    made.error = error;
    made.data.assign(bytes + kReplyHeader, bytes + size);
    *reply = std::move(made);
    return true;
}

// The kernel supplies these values, not the peer's own messages, so they can be used to decide
// whom to talk to. The outputs stay untouched on failure.
bool PeerCredentials(int socket, uid_t* user, pid_t* process) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        length != sizeof credentials) {
        return false;
    }
    *user = credentials.uid;
    *process = credentials.pid;
    return true;
}

std::optional<PeerRequest> ReceivePeerRequest(int socket, DWORD timeout) {
    // Header and payload share this deadline, so a sender that delivers a few bytes at a time
    // cannot stretch the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
    const std::optional<std::vector<BYTE>> record =
        ReceiveRecord(socket, kRequestHeader, 8, deadline);
    PeerRequest request;
    if (!record || !DecodePeerRequest(record->data(), record->size(), &request)) {
        return std::nullopt;
    }
    return request;
}

bool SendPeerReply(int socket, const PeerReply& reply, DWORD timeout) {
    return SendAll(socket, EncodePeerReply(reply),
                   Clock::now() + std::chrono::milliseconds(timeout));
}

std::string PeerSocketPath(const std::string& folder, pid_t pid) {
    return folder + "/" + kSocketPrefix + std::to_string(pid);
}

// The reverse of the name that PeerSocketPath builds: "window-peer.4821" gives 4821, and 0 means
// that the name is not a peer's.
pid_t PeerOfSocketName(const std::string& fileName) {
    // sizeof counts the terminating null, which is not part of the prefix.
    const std::size_t prefix = sizeof kSocketPrefix - 1;
    // At most nine digits are taken, so the number stays at or below 999999999 and cannot overflow
    // a 32-bit pid_t.
    if (fileName.compare(0, prefix, kSocketPrefix) != 0 || fileName.size() == prefix ||
        fileName.size() > prefix + 9) {
        return 0;
    }
    pid_t pid = 0;
    for (std::size_t at = prefix; at < fileName.size(); ++at) {
        if (fileName[at] < '0' || fileName[at] > '9') {
            return 0;
        }
        pid = pid * 10 + (fileName[at] - '0');
    }
    return pid;
}

// An empty result covers every failure. `refused`, when given, singles out one of them: the socket
// file exists but nothing is listening on it.
std::optional<PeerReply> AskPeer(const std::string& path, const PeerRequest& request, DWORD timeout,
                                 bool* refused) {
    if (refused != nullptr) {
        *refused = false;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout);
    // Only a socket of the user's own, in the user's own folder.
    struct stat status {};
    sockaddr_un address{};
    // lstat does not follow a symbolic link, so a link to a socket is turned down too. The path
    // must be shorter than sun_path because its terminating null is copied along with it.
    if (lstat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) ||
        status.st_uid != geteuid() || path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    ScopedDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.Get() < 0) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // A refusal also falls into the return below, as ECONNREFUSED is not among the errors that
        // let the exchange go on.
        if (errno == ECONNREFUSED && refused != nullptr) {
            *refused = true;
        }
        if (errno != EINPROGRESS && errno != EAGAIN) {
            return std::nullopt;
        }
    }
    uid_t user = 0;
    pid_t process = 0;
    // The socket does not block, so the wait for POLLOUT covers a connection still being made. The
    // file's owner was checked in an earlier step than the connection, so the process actually
    // reached is checked as well, before the request is sent.
    if (!Wait(socket.Get(), POLLOUT, deadline) || !PeerCredentials(socket.Get(), &user, &process) ||
        user != geteuid()) {
        return std::nullopt;
    }
    if (!SendAll(socket.Get(), EncodePeerRequest(request), deadline)) {
        return std::nullopt;
    }
    // The reply gets only the time that is left: with a timeout of 1000 ms, 300 ms spent
    // connecting and sending leave 700 ms for the answer.
    const std::optional<std::vector<BYTE>> record =
        ReceiveRecord(socket.Get(), kReplyHeader, 16, deadline);
    PeerReply reply;
    if (!record || !DecodePeerReply(record->data(), record->size(), &reply)) {
        return std::nullopt;
    }
    return reply;
}

}  // namespace platform::windowing
