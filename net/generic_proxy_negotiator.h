// YGenericProxyNegotiator: the generic proxy's handshake. It waits for the relay's prompt
// (none when the prompt is empty), then sends the command already expanded for the
// destination; the handshake is done once the command has been written. What the relay
// sent after its prompt belongs to the destination.
#pragma once

#include "foundation/strings.h"
#include "net/proxy_command.h"
#include "net/proxy_negotiator.h"

namespace net {

class YGenericProxyNegotiator : public YProxyNegotiator {
public:
    YGenericProxyNegotiator(const YString& prompt, const YString& command);

    void Process(YProxyExchange& exchange) override;

private:
    YPromptMatcher prompt_;
    YString command_;
    bool sent_ = false;
};

}  // namespace net
