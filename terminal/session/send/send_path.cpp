// The send path: transformer, bounded send queue, connection writes and local echo.
#include "terminal/session/send/send_path.h"

#include <algorithm>
#include <climits>

#include "foundation/report.h"
#include "platform/text.h"
#include "terminal/emulation/encoding_transformer.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/host/session_host.h"

// Takes outgoing text and bytes to the connection by two roads. The queued sends feed the
// session's transformer, whose output DrainTransformer moves into queue_ and FlushSendBuffer then
// offers from the front; WriteStraight touches neither transformer nor queue. Enqueue adds to the
// back of queue_ and secretRanges_ and FlushSendBuffer removes from the front of both, so the
// offsets hold only while the two change together. For a positive n, a queued send answers 0 when
// the queue refused it, and n also when a lock or a missing connection dropped the input.
int SendPath::SendBytes(const char* bytes, int n) {
    if (n <= 0 || session_.IsLocked()) {
        return n;
    }
    if (!session_.TakeConnection().IsValid()) {
        return n;
    }
    session_.ClearIdleCounters();
    IEncodingTransformer& transformer = session_.GetTransformer();
    transformer.PutBytes(bytes, static_cast<std::size_t>(n));
    if (!DrainTransformer()) {
        return 0;
    }
    // Recorded only after the queue has accepted it, so input that is refused and offered again is
    // not recorded twice.
    RecordSent(platform::ToUtf16(std::string_view(bytes, static_cast<std::size_t>(n))));
    return n;
}

int SendPath::SendText(const char16_t* text, int n) {
    if (session_.IsLocked()) {
        return n;
    }
    return SendTextChecked(text, n);
}

int SendPath::SendTextEvenIfLocked(const char16_t* text, int n) {
    return SendTextChecked(text, n);
}

int SendPath::SendTextChecked(const char16_t* text, int n) {
    if (n <= 0 || !session_.TakeConnection().IsValid()) {
        return n;
    }
    session_.ClearIdleCounters();
    std::u16string_view view(text, static_cast<std::size_t>(n));
    session_.GetTransformer().PutText(view);
    if (!DrainTransformer()) {
        return 0;
    }
    RecordSent(view);
    return n;
}

int SendPath::SendBytesDirect(const char* bytes, int n) {
    return WriteStraight(bytes, n, true);
}

int SendPath::TransferWrite(const char* bytes, int n) {
    return WriteStraight(bytes, n, false);
}

int SendPath::WriteStraight(const char* bytes, int n, bool direct) {
    if (n <= 0) {
        return n;
    }
    YUnknownPointer<TermStream> connection = session_.TakeConnection();
    if (!connection.IsValid()) {
        return n;
    }
    session_.ClearIdleCounters();
    RecordSent(platform::ToUtf16(std::string_view(bytes, static_cast<std::size_t>(n))));
    int accepted = direct ? connection->WriteDirect(bytes, n) : connection->Write(bytes, n);
    // A negative answer counts as nothing taken, so callers can advance by the result.
    return std::clamp(accepted, 0, n);
}

bool SendPath::DrainTransformer() {
    IEncodingTransformer& transformer = session_.GetTransformer();
    std::string output;
    transformer.TakeBytes(output);
    transformer.ClearBytes();
    if (!Enqueue(output)) {
        return false;
    }
    FlushSendBuffer();
    return true;
}

bool SendPath::Enqueue(const std::string& bytes) {
    // The subtraction cannot wrap, because only this method grows the queue and never past the
    // limit. With 65,000 bytes waiting, 536 still fit and 537 are refused whole.
    if (bytes.size() > kSendQueueLimit - queue_.size()) {
        if (!overflowReported_) {
            overflowReported_ = true;
            YReportMessageParams report(kSendQueueFullReport);
            report.AddFormattedInsert(u"%1!d!", static_cast<platform::DWORD>(bytes.size()));
            session_.GetHost().ReportToUser(report);
        }
        return false;
    }
    if (secret_ && !bytes.empty()) {
        secretRanges_.emplace_back(queue_.size(), queue_.size() + bytes.size());
    }
    queue_ += bytes;
    return true;
}

void SendPath::RecordSent(std::u16string_view text) {
    if (!secret_) {
        session_.RecordSentText(text);
    }
}

// Walks the gaps between the secret ranges. With ranges [2,5) and [8,10) and count 4, it appends
// bytes 0 and 1, moves from to 4, and stops at the second range.
void SendPath::EchoSent(TermStream& connection, std::size_t count) {
    std::size_t from = 0;
    for (const auto& [begin, end] : secretRanges_) {
        if (begin >= count) {
            break;
        }
        if (begin > from) {
            connection.GetBuffer().Append(queue_.data() + from, static_cast<int>(begin - from));
        }
        from = std::min(end, count);
    }
    if (count > from) {
        connection.GetBuffer().Append(queue_.data() + from, static_cast<int>(count - from));
    }
}

bool SendPath::FlushSendBuffer() {
    if (queue_.empty()) {
        return false;
    }
    YUnknownPointer<TermStream> connection = session_.TakeConnection();
    if (!connection.IsValid()) {
        return true;
    }
    int offered = static_cast<int>(std::min<std::size_t>(queue_.size(), INT_MAX));
    int accepted = std::clamp(connection->Write(queue_.data(), offered), 0, offered);
    const auto taken = static_cast<std::size_t>(accepted);
    if (taken > 0 && session_.GetSendSettings().localEcho) {
        // Must run before the erase below, since it reads the taken bytes from the front of the
        // queue.
        EchoSent(*connection.Get(), taken);
    }
    queue_.erase(0, taken);
    // The secret ranges move to the front with the queue; those sent are gone.
    std::erase_if(secretRanges_, [taken](const auto& range) { return range.second <= taken; });
    // A range cut by the write keeps its unsent tail: with 4 bytes taken, [2,5) becomes [0,1) and
    // [8,10) becomes [4,6).
    for (auto& [begin, end] : secretRanges_) {
        begin = begin > taken ? begin - taken : 0;
        end -= taken;
    }
    if (queue_.empty()) {
        overflowReported_ = false;
    }
    return true;
}
