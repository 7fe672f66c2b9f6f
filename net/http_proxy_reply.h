// YHttpProxyReply: the reader of an HTTP proxy's answer to CONNECT, fed with the bytes
// as they arrive. The status line decides: code 200 accepts (with or without a reason
// phrase) and the header lines that follow are skipped up to the empty line; any other
// code fails the connection. Lines end with CR LF or with a bare LF. The reply is
// bounded: one longer than kMaxReplyBytes fails as an unexpected result.
#pragma once

#include <string>

#include "platform/types.h"

namespace net {

using platform::DWORD;

class YHttpProxyReply {
public:
    enum class Outcome { NeedMore, Accepted, Failed };
    static constexpr DWORD kMaxReplyBytes = 8192;

    // Takes bytes until the reply ends or fails; `taken` becomes the count taken (the
    // bytes after them belong to the destination).
    Outcome Feed(const platform::BYTE* bytes, DWORD length, DWORD& taken);
    // The failure's message id (0xE104001C, 0xE104001E or 0xE104001F).
    DWORD GetError() const { return error_; }

private:
    // Where the scan stands; it survives from one read to the next.
    enum class State {
        InsideLine,        // in the status line or a header line
        AfterCr,           // a CR inside a line: LF ends the line
        LineStart,         // the first byte of a header line: a line end here ends the reply
        LineStartAfterCr,  // a CR at the start of a header line: LF ends the reply
    };

    // The end of a line: false when it is the status line and it does not accept.
    bool EndLine();
    // The verdict on the status line: true when it accepts.
    bool CheckStatusLine();

    State state_ = State::InsideLine;
    bool accepted_ = false;
    DWORD total_ = 0;
    DWORD error_ = 0;
    std::string statusLine_;
};

}  // namespace net
