// Fuzzes the collection and the checks of SOCKS replies over replies split into reads.
//
// The first byte picks the reply form and the size of every read. A complete reply must
// have the length its form and its address type give, never more than the collector's
// room; its check must give 0 or a failure, and an address on success.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/socks_protocol.h"
#include "platform/fuzz/fuzz_support.h"

namespace {

using fuzz::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto form = static_cast<net::SocksReplyForm>(data[0] % 3);
    const size_t step = std::max<size_t>(1, data[0] >> 2);
    net::YSocksReplyCollector collector;
    collector.Reset(form);
    size_t offset = 1;
    while (offset < size && !collector.IsComplete()) {
        const auto piece = static_cast<platform::DWORD>(std::min(step, size - offset));
        const platform::DWORD taken = collector.Feed(data + offset, piece);
        Check(taken <= piece);
        Check(collector.IsComplete() || taken == piece);
        offset += taken;
    }
    Check(collector.GetLength() <= 262);
    if (!collector.IsComplete()) {
        return 0;
    }
    const platform::BYTE* reply = collector.GetData();
    YUnknownPointer<net::IInternetAddress> bound;
    platform::DWORD error = 0;
    if (form == net::SocksReplyForm::Socks4) {
        Check(collector.GetLength() == 8);
        error = net::CheckSocks4Reply(reply, bound.ReleaseAndGetAddress());
    } else if (form == net::SocksReplyForm::Socks5Short) {
        Check(collector.GetLength() == 2);
        bool withCredentials = false;
        net::CheckSocks5MethodReply(reply, withCredentials);
        net::CheckSocks5AuthReply(reply);
        return 0;
    } else {
        error = net::CheckSocks5Reply(reply, collector.GetLength(), bound.ReleaseAndGetAddress());
    }
    Check(error == 0 ? bound.IsValid() : !bound.IsValid());
    return 0;
}
