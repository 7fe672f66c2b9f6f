// Command-template expansion, the checks of proxy texts and the prompt search.
#include "net/proxy_command.h"

#include <string>

#include "foundation/messages.h"

namespace net {

// The scan stops at the first NUL, so the host is judged as the C string that ExpandProxyCommand
// would append. Null and empty hosts are refused before the loop, which would otherwise let an
// empty one pass.
bool IsSafeProxyHost(const char* host) {
    if (host == nullptr || *host == '\0') {
        return false;
    }
    for (const char* c = host; *c != '\0'; ++c) {
        // Where plain char is signed, bytes from 0x80 up would be negative and count as at most
        // 0x20. The cast keeps them above it, so a non-ASCII name is accepted.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

bool HasLineBreakOrNul(const YString& text) {
    // The loop runs to GetLength rather than to a terminator; that is how a NUL inside the text is
    // found.
    const char* data = text;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (data[i] == '\r' || data[i] == '\n' || data[i] == '\0') {
            return true;
        }
    }
    return false;
}

// One pass from left to right; `host` must not be null. With host "a%p" and port 80, "%h:%p 5%"
// becomes "a%p:80 5%": the inserted "%p" lands in `expanded`, which is not scanned.
DWORD ExpandProxyCommand(const YString& commandTemplate, const char* host, platform::WORD port,
                         YString& out) {
    const std::string portText = std::to_string(port);
    const char* text = commandTemplate;
    const int length = commandTemplate.GetLength();
    std::string expanded;
    for (int i = 0; i < length; ++i) {
        if (text[i] != '%' || i + 1 == length) {
            expanded += text[i];
            continue;
        }
        // Stepping over the second character here makes a pair count once, so "%%h" gives "%h" and
        // not a percent sign followed by the host.
        const char next = text[++i];
        if (next == '%') {
            expanded += '%';
        } else if (next == 'h' || next == 'H') {
            expanded += host;
        } else if (next == 'p' || next == 'P') {
            expanded += portText;
        } else {
            return YRK_E_PROXY_COMMAND_BAD_PERCENT;
        }
    }
    // `out` is written only after the whole template has been accepted, which keeps it unchanged
    // on the error return above.
    out = YString(expanded.data(), static_cast<int>(expanded.size()));
    return 0;
}

// prompt_ must stay declared before fallback_, whose size is computed from it. The extra element
// lets fallback_ be indexed by every prefix length from 0 to the full prompt.
YPromptMatcher::YPromptMatcher(const YString& prompt)
    : prompt_(reinterpret_cast<const platform::BYTE*>(static_cast<const char*>(prompt)),
              reinterpret_cast<const platform::BYTE*>(static_cast<const char*>(prompt)) +
                  prompt.GetLength()),
      fallback_(prompt_.size() + 1, 0) {
    // k is the length of the prefix that matches the end of the part read so far. For "aab" the
    // table becomes 0, 0, 1, 0: after "aa" one "a" can still be kept, after "aab" nothing.
    for (size_t i = 1, k = 0; i < prompt_.size(); ++i) {
        while (k > 0 && prompt_[i] != prompt_[k]) {
            k = fallback_[k];
        }
        if (prompt_[i] == prompt_[k]) {
            ++k;
        }
        fallback_[i + 1] = k;
    }
}

// Matching state is kept in matched_ between calls, so a prompt split over two reads is found.
// Bytes from the returned index on were not looked at and remain the caller's. When the prompt
// ends exactly at the last byte the result is also `length`, so ask IsComplete to tell the cases
// apart.
DWORD YPromptMatcher::Feed(const platform::BYTE* bytes, DWORD length) {
    for (DWORD i = 0; i < length; ++i) {
        if (IsComplete()) {
            return i;
        }
        // For prompt "aab" and input "aaab", the third "a" breaks a match of 2, which falls back
        // to 1 and grows to 2 again; the "b" then completes it. No input byte is read twice.
        while (matched_ > 0 && bytes[i] != prompt_[matched_]) {
            matched_ = fallback_[matched_];
        }
        if (bytes[i] == prompt_[matched_]) {
            ++matched_;
        }
    }
    return length;
}

}  // namespace net
