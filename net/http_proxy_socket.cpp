// CONNECT requests, with and without Basic credentials.
#include "net/http_proxy_socket.h"

#include "foundation/base64.h"
#include "foundation/messages.h"
#include "net/http_proxy_negotiator.h"

namespace net {
namespace {

// Builds the whole CONNECT request as text and hands it to a YHttpProxyNegotiator.
// ExpandRequestLine fills in the destination, each class's ExpandCommand closes the header and
// stores the result in command_, and MakeNegotiator passes command_ on, so the command must be
// expanded first. The Basic class encodes its credentials once, in its constructor, and adds them
// to each request it expands.
constexpr char kRequestLine[] = "CONNECT %h:%p HTTP/1.0\r\n";
constexpr char kRequestEnd[] = "\r\n";

}  // namespace

YHttpProxySocket::YHttpProxySocket(IFirewallUI* firewall, ISocket* inner,
                                   std::chrono::milliseconds handshakeTimeout)
    : YGenericProxySocket(firewall, inner, handshakeTimeout) {
    prompt_.Empty();
    command_.Empty();
}

DWORD YHttpProxySocket::CheckConfiguration() {
    // A missing setting overwrites configError_, but nothing here clears it: an error stored
    // earlier is still returned when host and port are set.
    if (proxyHost_.IsEmpty() || proxyPort_ == 0) {
        configError_ = YRK_E_HTTP_PROXY_NOT_CONFIGURED;
    }
    return configError_;
}

DWORD YHttpProxySocket::ExpandRequestLine(const char* host, platform::WORD port, YString& line) {
    YString named(host);
    // Without brackets the address's own colons would run into the port's: ::1 with port 443
    // becomes [::1]:443. The host must arrive without brackets.
    if (named.Find(':') >= 0) {
        named = YString("[") + named + YString("]");
    }
    return ExpandProxyCommand(YString(kRequestLine), named, port, line);
}

DWORD YHttpProxySocket::ExpandCommand(const char* host, platform::WORD port) {
    YString line;
    const DWORD error = ExpandRequestLine(host, port, line);
    if (error == 0) {
        command_ = line + YString(kRequestEnd);
    }
    return error;
}

std::unique_ptr<YProxyNegotiator> YHttpProxySocket::MakeNegotiator() {
    return std::make_unique<YHttpProxyNegotiator>(command_, false);
}

YHttpBasicAuthProxySocket::YHttpBasicAuthProxySocket(IFirewallUI* firewall, ISocket* inner,
                                                     std::chrono::milliseconds handshakeTimeout)
    : YHttpProxySocket(firewall, inner, handshakeTimeout) {
    YStringI user;
    YStringI password;
    firewall->GetFirewallUsername(&user);
    firewall->GetFirewallPassword(&password);
    YString plain = user.GetString();
    // Marked secure before the password is appended, not after.
    plain.MakeSecure();
    plain += YString(":");
    plain += password.GetString();
    // A constructor cannot return an error, so the verdict waits for CheckConfiguration.
    credentialsRefused_ =
        HasLineBreakOrNul(user.GetString()) || HasLineBreakOrNul(password.GetString());
    credentials_.MakeSecure();
    const auto* source = reinterpret_cast<const platform::BYTE*>(static_cast<const char*>(plain));
    DWORD length = static_cast<DWORD>(plain.GetLength());
    YBase64().Encode(credentials_, source, length);
}

DWORD YHttpBasicAuthProxySocket::CheckConfiguration() {
    // The base test runs first, so a missing host or port is reported ahead of refused
    // credentials.
    if (YHttpProxySocket::CheckConfiguration() == 0 && credentialsRefused_) {
        configError_ = YRK_E_FIREWALL_AUTHENTICATION_FAILED;
    }
    return configError_;
}

DWORD YHttpBasicAuthProxySocket::ExpandCommand(const char* host, platform::WORD port) {
    YString line;
    const DWORD error = ExpandRequestLine(host, port, line);
    if (error == 0) {
        YString request(line);
        request.MakeSecure();
        request += YString("Proxy-Authorization: Basic ");
        request += credentials_;
        // The first CR LF ends the credentials line; kRequestEnd then adds the empty line that
        // ends the request.
        request += YString("\r\n") + YString(kRequestEnd);
        command_ = request;
    }
    return error;
}

std::unique_ptr<YProxyNegotiator> YHttpBasicAuthProxySocket::MakeNegotiator() {
    return std::make_unique<YHttpProxyNegotiator>(command_, true);
}

}  // namespace net
