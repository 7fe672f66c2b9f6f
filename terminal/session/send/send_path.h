// SendPath: the road of outgoing bytes from the session to its connection.
//
// Text and bytes go through the session's encoding transformer into the send queue, and
// the queue is offered whole to the connection's Write; what the connection does not take
// stays queued, in order, until the connection says it is ready to send again
// (FlushSendBuffer). Sends made while bytes wait are queued behind them, so nothing typed,
// pasted or replied is lost while the connection is write-blocked. The queue is bounded
// (kSendQueueLimit): a send that does not fit is refused whole (answer 0) and the user is
// told once until the queue has emptied again. With "Local Echo" on, the bytes the
// connection took are appended to its receive buffer, so they reach the screen through
// the receive pump. A secret (SetSecret: a password a logon list replies with) is sent
// like any text but neither recorded nor echoed, also when it waits in the queue.
//
// The answer of the queued sends (SendBytes, SendText) is the number of input units
// accepted for sending, not the number the connection has taken yet. The direct writes
// (SendBytesDirect, TransferWrite) bypass the transformer and the queue, and answer what
// the connection took; their callers keep the rest and pace themselves with CanSend.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal/emulation/emulation_services.h"
#include "terminal/session/send/paced_text_sender.h"
#include "terminal/session/send/send_session.h"

class SendPath final : public IHostLink, public IPacedChunkSink {
public:
    // The most bytes the send queue holds.
    static constexpr std::size_t kSendQueueLimit = 64 * 1024;

    explicit SendPath(ISendSession& session) : session_(session) {}

    // Without a connection or with n = 0 the answer is n and nothing is sent (also for a
    // locked session). Otherwise the bytes (display code page) go through the transformer
    // into the queue: n, or 0 when they do not fit.
    int SendBytes(const char* bytes, int n);
    // The interpreter's replies take the same road.
    void SendReply(const char* bytes, std::size_t length) override {
        SendBytes(bytes, static_cast<int>(length));
    }
    // As SendBytes for UTF-16 text; a locked session answers n without sending.
    int SendText(const char16_t* text, int n);
    // As SendText, also on a locked session (pastes).
    int SendTextEvenIfLocked(const char16_t* text, int n);
    // A paced sender's chunks go the same way.
    int SendPacedChunk(std::u16string_view chunk) override {
        return SendTextEvenIfLocked(chunk.data(), static_cast<int>(chunk.size()));
    }
    // Straight to the connection's WriteDirect (or Write): what it took; n without a
    // connection or for n = 0.
    int SendBytesDirect(const char* bytes, int n);
    int TransferWrite(const char* bytes, int n);

    // Moves the transformer's output into the queue and flushes it; false (nothing queued)
    // when it does not fit.
    bool DrainTransformer();
    // Offers the whole queue to the connection's Write once and keeps what it did not
    // take; false when the queue was empty. Without a connection nothing happens.
    bool FlushSendBuffer();
    std::size_t GetQueuedByteCount() const { return queue_.size(); }

    // While set, what is sent is a secret: a running script recorder does not hear it and
    // "Local Echo" does not show it.
    void SetSecret(bool on) { secret_ = on; }
    bool IsSecret() const { return secret_; }

    ISendSession& GetSession() { return session_; }

private:
    int SendTextChecked(const char16_t* text, int n);
    int WriteStraight(const char* bytes, int n, bool direct);
    // Appends to the queue when the bytes fit; otherwise reports once and answers false.
    bool Enqueue(const std::string& bytes);
    void RecordSent(std::u16string_view text);
    // With "Local Echo": the first `count` bytes of the queue, without the secret ones.
    void EchoSent(TermStream& connection, std::size_t count);

    ISendSession& session_;
    std::string queue_;
    // The overflow was reported; cleared when the queue empties.
    bool overflowReported_ = false;
    bool secret_ = false;
    // The queue's secret bytes: [begin, end) offsets into queue_, in order.
    std::vector<std::pair<std::size_t, std::size_t>> secretRanges_;
};
