// YHttpProxyReply: the reader of an HTTP proxy's answer to CONNECT, fed with the bytes
// as they arrive. The status line decides: code 200 accepts and the header lines that
// follow are skipped up to the empty line; any other code fails the connection. The
// reply is bounded: one longer than kMaxReplyBytes fails as an unexpected result.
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
    // The verdict on the status line at its end: true when it accepts.
    bool CheckStatusLine();

    int state_ = 0;
    bool accepted_ = false;
    DWORD total_ = 0;
    DWORD error_ = 0;
    std::string statusLine_;
};

}  // namespace net
