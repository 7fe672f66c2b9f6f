// The generic proxy's handshake: the prompt, then the command.
#include "net/generic_proxy_negotiator.h"

namespace net {

// Matches the relay's prompt across as many Process calls as it takes, then sends the command and
// finishes.
YGenericProxyNegotiator::YGenericProxyNegotiator(const YString& prompt, const YString& command)
    : prompt_(prompt), command_(command) {}

void YGenericProxyNegotiator::Process(YProxyExchange& exchange) {
    if (sent_) {
        return;
    }
    // Consumes only what the matcher took, leaving later bytes for the destination.
    exchange.Consume(prompt_.Feed(exchange.GetInput(), exchange.GetInputLength()));
    if (!prompt_.IsComplete()) {
        return;
    }
    exchange.Send(static_cast<const char*>(command_), static_cast<DWORD>(command_.GetLength()));
    exchange.Finish();
    sent_ = true;
}

}  // namespace net
