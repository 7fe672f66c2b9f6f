// The texts of the command-line proxies: the checks that keep outside text from adding
// protocol text, the expansion of a command template for one destination, and the
// search for the proxy's prompt in its output.
#pragma once

#include <vector>

#include "foundation/strings.h"
#include "platform/types.h"

namespace net {

using platform::DWORD;

// A destination host as proxies may name it: not empty, no control characters (CR, LF, NUL
// and the rest), no blanks and no DEL, so that it can never end a line or a field.
bool IsSafeProxyHost(const char* host);
// True when the text holds CR, LF or NUL anywhere in its length.
bool HasLineBreakOrNul(const YString& text);

// Expands the template for a destination: "%%" gives "%", "%h"/"%H" the host, "%p"/"%P"
// the port in decimal; a "%" in the last position stays. Inserted text is never expanded
// again. 0, or 0xE1040036 (with `out` unchanged) for "%" before any other character.
DWORD ExpandProxyCommand(const YString& commandTemplate, const char* host, platform::WORD port,
                         YString& out);

// Finds a prompt in a byte stream read in pieces. A byte that breaks a partial match may
// itself begin a new one ("aab:" holds "ab:").
class YPromptMatcher {
public:
    explicit YPromptMatcher(const YString& prompt);

    // Scans bytes until the prompt is complete: the count of bytes taken, which is the
    // whole length when the prompt is not complete yet. An empty prompt is complete at once.
    DWORD Feed(const platform::BYTE* bytes, DWORD length);
    bool IsComplete() const { return matched_ == prompt_.size(); }

private:
    std::vector<platform::BYTE> prompt_;
    // For each prefix length, the length of its longest proper prefix that is also a suffix.
    std::vector<size_t> fallback_;
    size_t matched_ = 0;
};

}  // namespace net
