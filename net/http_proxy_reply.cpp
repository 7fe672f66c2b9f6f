// The CONNECT reply reader: a line scanner over states that survive between reads.
//
// States: 0 inside a line, 1 after CR, 2 at the start of a line after an accepted status
// line, 3 after CR at the start of a line, 4 the end of the reply.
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
        const bool keep = !accepted_;
        switch (state_) {
            case 0:
                if (byte == '\r') {
                    state_ = 1;
                } else if (keep) {
                    statusLine_ += byte;
                }
                break;
            case 1:
                if (byte == '\n') {
                    if (!accepted_ && !CheckStatusLine()) {
                        ++taken;
                        return Outcome::Failed;
                    }
                    state_ = 2;
                    break;
                }
                if (keep) {
                    statusLine_ += byte;
                }
                state_ = 0;
                break;
            case 2:
                state_ = byte == '\r' ? 3 : 0;
                break;
            default:
                if (byte == '\n') {
                    ++taken;
                    return Outcome::Accepted;
                }
                state_ = 0;
                break;
        }
    }
    return Outcome::NeedMore;
}

bool YHttpProxyReply::CheckStatusLine() {
    std::string code;
    const size_t first = statusLine_.find(' ');
    if (statusLine_.size() >= 6 && statusLine_.compare(0, 5, "HTTP/") == 0 && first >= 6 &&
        first != std::string::npos && first + 1 < statusLine_.size()) {
        const size_t second = statusLine_.find(' ', first + 1);
        if (second != std::string::npos) {
            code = statusLine_.substr(first + 1, second - first - 1);
        }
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
