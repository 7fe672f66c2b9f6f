// The generic proxy socket: its settings, the checks before connecting, and the operations
// a proxy does not offer.
#include "net/generic_proxy_socket.h"

#include <string>

#include "foundation/messages.h"
#include "foundation/string_split.h"
#include "net/generic_proxy_negotiator.h"

namespace net {

// Connects through a relay by sending it a command expanded for the destination. The constructor
// copies the firewall's settings, so later changes there have no effect. Connect turns the address
// into text and goes through ConnectByName, which checks the settings and host, expands the
// command and starts the handshake. Bind, Listen and Accept answer that the operation is
// unsupported.
YGenericProxySocket::YGenericProxySocket(IFirewallUI* firewall, ISocket* inner,
                                         std::chrono::milliseconds handshakeTimeout)
    : YProxySocket(inner, handshakeTimeout) {
    prompt_ = firewall->GetFirewallPrompt();
    const YString stored = firewall->GetFirewallCommand();
    command_ = DecodeBackslashEscapes(stored);
    proxyHost_ = firewall->GetFirewallHostname();
    proxyPort_ = firewall->GetFirewallPort();
    // Line ends belong in the template as escapes only; a NUL never goes out.
    if (HasLineBreakOrNul(stored) ||
        static_cast<int>(std::char_traits<char>::length(command_)) != command_.GetLength()) {
        // An empty command makes CheckConfiguration fail, so a rejected template stops the
        // connect. A decoded "ab", NUL, "c" has length 4 but measures 2, and is rejected.
        command_.Empty();
    }
}

DWORD YGenericProxySocket::CheckConfiguration() {
    if (proxyHost_.IsEmpty() || proxyPort_ == 0 || command_.IsEmpty()) {
        configError_ = YRK_E_GENERIC_PROXY_NOT_CONFIGURED;
    }
    return configError_;
}

DWORD YGenericProxySocket::ExpandCommand(const char* host, platform::WORD port) {
    // The expanded text replaces the template in command_, so the destination's placeholders are
    // gone afterwards.
    return ExpandProxyCommand(command_, host, port, command_);
}

std::unique_ptr<YProxyNegotiator> YGenericProxySocket::MakeNegotiator() {
    return std::make_unique<YGenericProxyNegotiator>(prompt_, command_);
}

DWORD YGenericProxySocket::RefusedError(bool hasInner) const {
    return hasInner ? YRK_E_NOT_CONNECTED : platform::ERROR_INVALID_HANDLE;
}

DWORD YGenericProxySocket::Create(IInternetAddress*) {
    return CheckConfiguration();
}

DWORD YGenericProxySocket::Bind(DWORD, IInternetAddress*) {
    return platform::WSAEOPNOTSUPP;
}

DWORD YGenericProxySocket::Listen(int) {
    return platform::WSAEOPNOTSUPP;
}

DWORD YGenericProxySocket::Accept(DWORD cookie, ISocket* accepted) {
    if (YUnknownPointer<IListenSocketSink> sink = ListenSink(); sink.IsValid()) {
        sink->OnAccept(cookie, platform::WSAEOPNOTSUPP, accepted, nullptr, nullptr);
    }
    return platform::WSAEOPNOTSUPP;
}

DWORD YGenericProxySocket::Connect(DWORD cookie, IInternetAddress* address) {
    YString host;
    if (address == nullptr || !address->ToString(host, false)) {
        DeliverConnect(cookie, platform::WSAEFAULT);
        return platform::WSAEFAULT;
    }
    return ConnectByName(cookie, host, address->GetPort(), nullptr);
}

DWORD YGenericProxySocket::ConnectByName(DWORD cookie, const char* host, platform::WORD port,
                                         IHostnameResolverSink*) {
    // The started test comes first, so a repeated connect is refused before command_ is touched.
    DWORD error = IsStarted() ? platform::WSAEALREADY : CheckConfiguration();
    // Checked before expansion, because the host becomes part of the command line sent to the
    // relay.
    if (error == 0 && !IsSafeProxyHost(host)) {
        error = platform::WSAEINVAL;
    }
    if (error == 0) {
        error = ExpandCommand(host, port);
    }
    // MakeNegotiator must follow ExpandCommand, since it takes the current command_. The
    // connection goes to the proxy's host and port; the destination travels only in the command.
    if (error == 0 && !StartHandshake(cookie, MakeNegotiator(), proxyHost_, proxyPort_)) {
        error = platform::WSAEALREADY;
    }
    if (error != 0) {
        // An early failure reaches the caller twice, through the sink and as the return value.
        DeliverConnect(cookie, error);
        return error;
    }
    return 0;
}

DWORD YGenericProxySocket::GetPeerAddress(IInternetAddress**) {
    return YRK_E_FIREWALL_PEER_ADDRESS_UNAVAILABLE;
}

}  // namespace net
