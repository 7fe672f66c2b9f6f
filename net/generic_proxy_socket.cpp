// The generic proxy: connect to the relay, await its prompt, send the command.
#include "net/generic_proxy_socket.h"

#include <string>

#include "foundation/basic_buffer.h"
#include "foundation/messages.h"
#include "foundation/string_split.h"

namespace net {
namespace {

constexpr DWORD kHandshakeBufferSize = 1024;

}  // namespace

YGenericProxySocket::YGenericProxySocket(IFirewallUI* firewall, ISocket* inner)
    : YProxySocket(inner) {
    prompt_ = firewall->GetFirewallPrompt();
    const YString stored = firewall->GetFirewallCommand();
    command_ = DecodeBackslashEscapes(stored);
    proxyHost_ = firewall->GetFirewallHostname();
    proxyPort_ = firewall->GetFirewallPort();
    // Line ends belong in the template as escapes only; a NUL never goes out.
    if (HasLineBreakOrNul(stored) ||
        static_cast<int>(std::char_traits<char>::length(command_)) != command_.GetLength()) {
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
    return ExpandProxyCommand(command_, host, port, command_);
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
    DWORD error = CheckConfiguration();
    if (error == 0 && !IsSafeProxyHost(host)) {
        error = platform::WSAEINVAL;
    }
    if (error == 0) {
        error = ExpandCommand(host, port);
    }
    if (error != 0) {
        DeliverConnect(cookie, error);
        return error;
    }
    cookie_.store(cookie);
    {
        YLock lock(lock_.Get());
        promptMatcher_.emplace(prompt_);
    }
    if (!InnerConnectByName(cookie, proxyHost_, proxyPort_)) {
        FinishHandshake(YRK_E_CONNECTION_ABORTED);
    }
    return 0;
}

DWORD YGenericProxySocket::GetPeerAddress(IInternetAddress**) {
    return YRK_E_FIREWALL_PEER_ADDRESS_UNAVAILABLE;
}

void YGenericProxySocket::OnConnect(DWORD, DWORD error) {
    if (IsPassingThrough()) {
        return;
    }
    OnProxyConnected(error);
}

void YGenericProxySocket::OnRead(DWORD cookie, DWORD error, IBuffer* buffer) {
    if (IsPassingThrough()) {
        if (YUnknownPointer<ISocketSink> sink = CallerSink(); sink.IsValid()) {
            sink->OnRead(cookie, error, buffer);
        }
        return;
    }
    if (error != 0) {
        FinishHandshake(error);
    } else if (buffer->GetLength() == 0) {
        FinishHandshake(YRK_E_FIREWALL_CONNECT_FAILED);
    } else {
        OnHandshakeData(buffer);
    }
}

void YGenericProxySocket::OnWrite(DWORD cookie, DWORD error, IBuffer* buffer, DWORD written) {
    if (IsPassingThrough()) {
        if (YUnknownPointer<ISocketSink> sink = CallerSink(); sink.IsValid()) {
            sink->OnWrite(cookie, error, buffer, written);
        }
        return;
    }
    OnCommandWritten(error);
}

void YGenericProxySocket::OnProxyConnected(DWORD error) {
    if (error != 0) {
        FinishHandshake(error);
    } else if (prompt_.IsEmpty()) {
        SendProxyCommand();
    } else {
        ReadHandshake(nullptr);
    }
}

void YGenericProxySocket::OnHandshakeData(IBuffer* buffer) {
    DWORD taken = 0;
    bool complete = false;
    {
        YLock lock(lock_.Get());
        taken = promptMatcher_->Feed(buffer->GetData(), buffer->GetLength());
        complete = promptMatcher_->IsComplete();
    }
    if (!complete) {
        ReadHandshake(buffer);
        return;
    }
    KeepPending(buffer, taken);
    SendProxyCommand();
}

void YGenericProxySocket::OnCommandWritten(DWORD error) {
    if (error == 0) {
        SetConnected();
    }
    FinishHandshake(error);
}

void YGenericProxySocket::SendProxyCommand(bool secret) {
    YString command;
    {
        YLock lock(lock_.Get());
        command = command_;
    }
    if (!InnerWrite(0, command, static_cast<DWORD>(command.GetLength()), secret)) {
        FinishHandshake(YRK_E_CONNECTION_ABORTED);
    }
}

void YGenericProxySocket::ReadHandshake(IBuffer* buffer) {
    YUnknownPointer<IBuffer> target(buffer);
    if (!target.IsValid()) {
        target.Attach(new YBasicBuffer(kHandshakeBufferSize, false));
    }
    if (!InnerRead(0, target.Get())) {
        FinishHandshake(YRK_E_CONNECTION_ABORTED);
    }
}

void YGenericProxySocket::FinishHandshake(DWORD error) {
    DeliverConnect(cookie_.load(), error);
}

}  // namespace net
