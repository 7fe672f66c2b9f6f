// The HTTP proxy's handshake: CONNECT and the reading of the reply.
#include "net/http_proxy_negotiator.h"

#include "foundation/messages.h"

namespace net {

// Sends the request on the first Process call, then feeds input to the reply reader until it
// accepts or fails. Connect and request-write failures become fixed firewall errors, whatever code
// came in.
YHttpProxyNegotiator::YHttpProxyNegotiator(const YString& request, bool secret) : secret_(secret) {
    // Made secure before the request text is assigned.
    request_.MakeSecure();
    request_ = request;
}

void YHttpProxyNegotiator::Process(YProxyExchange& exchange) {
    if (!sent_) {
        exchange.Send(static_cast<const char*>(request_), static_cast<DWORD>(request_.GetLength()),
                      secret_);
        sent_ = true;
        return;
    }
    DWORD taken = 0;
    const YHttpProxyReply::Outcome outcome =
        reply_.Feed(exchange.GetInput(), exchange.GetInputLength(), taken);
    // Consumed before the verdict is acted on, so Finish leaves only bytes the reader did not
    // take.
    exchange.Consume(taken);
    if (outcome == YHttpProxyReply::Outcome::Accepted) {
        exchange.Finish();
    } else if (outcome == YHttpProxyReply::Outcome::Failed) {
        exchange.Fail(reply_.GetError());
    }
}

DWORD YHttpProxyNegotiator::ProxyConnectFailed(DWORD) const {
    return YRK_E_FIREWALL_CONNECT_FAILED;
}

DWORD YHttpProxyNegotiator::RequestWriteFailed(DWORD) const {
    return YRK_E_FIREWALL_UNEXPECTED_RESULT;
}

}  // namespace net
