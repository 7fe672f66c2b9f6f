// The CONNECT reply reader: a line scanner whose state survives between reads. Only the
// status line is kept; header lines are skipped.
#include "net/http_proxy_reply.h"

#include "foundation/messages.h"

namespace net {

YHttpProxyReply::Outcome YHttpProxyReply::Feed(const platform::BYTE* bytes, DWORD length,
                                               DWORD& taken) {
    for (taken = 0; taken < length; ++taken) {
        if (++total_ > kMaxReplyBytes) {
            error_ = YRK_E_FIREWALL_UNEXPECTED_RESULT;
            return Outcome::Failed;
        }
        const auto byte = static_cast<char>(bytes[taken]);
        bool lineEnd = false;
        switch (state_) {
            case State::InsideLine:
            case State::AfterCr:
                if (byte == '\n') {
                    lineEnd = true;
                } else if (byte == '\r' && state_ == State::InsideLine) {
                    state_ = State::AfterCr;  // the CR itself is dropped
                } else {
                    if (!accepted_) {
                        statusLine_ += byte;
                    }
                    state_ = State::InsideLine;
                }
                break;
            case State::LineStart:
            case State::LineStartAfterCr:
                if (byte == '\n') {
                    ++taken;
                    return Outcome::Accepted;  // the empty line
                }
                state_ = byte == '\r' && state_ == State::LineStart ? State::LineStartAfterCr
                                                                    : State::InsideLine;
                break;
        }
        if (lineEnd && !EndLine()) {
            ++taken;
            return Outcome::Failed;
        }
    }
    return Outcome::NeedMore;
}

bool YHttpProxyReply::EndLine() {
    if (!accepted_ && !CheckStatusLine()) {
        return false;
    }
    state_ = State::LineStart;
    return true;
}

bool YHttpProxyReply::CheckStatusLine() {
    // "HTTP/x.y CODE[ REASON]": the code runs from the first blank to the next one or to
    // the end of the line.
    std::string code;
    const size_t first = statusLine_.find(' ');
    if (statusLine_.size() >= 6 && statusLine_.compare(0, 5, "HTTP/") == 0 && first >= 6 &&
        first != std::string::npos && first + 1 < statusLine_.size()) {
        const size_t second = statusLine_.find(' ', first + 1);
        code = statusLine_.substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    if (code == "200") {
        accepted_ = true;
        return true;
    }
    if (code == "407") {
        error_ = YRK_E_FIREWALL_AUTHENTICATION_FAILED;
    } else if (code == "502") {
        error_ = YRK_E_FIREWALL_PORT_NOT_ALLOWED;
    } else {
        error_ = YRK_E_FIREWALL_UNEXPECTED_RESULT;
    }
    return false;
}

}  // namespace net
