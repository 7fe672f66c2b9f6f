// Fuzzes the reader of an HTTP proxy's CONNECT reply over replies split into reads.
//
// The first byte gives the size of every read (at least 1). The reader must take only
// bytes it was given, stop at its verdict, report an error exactly on failure, and never
// read past its bound.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/http_proxy_reply.h"
#include "platform/fuzz/fuzz_support.h"

namespace {

using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t step = std::max<size_t>(1, data[0]);
    net::YHttpProxyReply reply;
    auto outcome = net::YHttpProxyReply::Outcome::NeedMore;
    size_t offset = 1;
    size_t consumed = 0;
    while (offset < size && outcome == net::YHttpProxyReply::Outcome::NeedMore) {
        const auto piece = static_cast<platform::DWORD>(std::min(step, size - offset));
        platform::DWORD taken = 0;
        outcome = reply.Feed(data + offset, piece, taken);
        Check(taken <= piece);
        Check(outcome != net::YHttpProxyReply::Outcome::NeedMore || taken == piece);
        offset += taken;
        consumed += taken;
    }
    Check(consumed <= net::YHttpProxyReply::kMaxReplyBytes);
    Check((reply.GetError() != 0) == (outcome == net::YHttpProxyReply::Outcome::Failed));
    return 0;
}
