// The escapes of send strings (key-map texts, logon replies, idle strings, the answerback)
// and where their machine values come from.
//
// Escapes: \0-\7 with up to two more octal digits (the character of that code), \a the
// first IPv6 address, \b BS, \c the computer's DNS name, \e ESC, \i the first IPv4
// address, \l the logged-on user, \m the first adapter's hardware address ("00-1A-2B-..."),
// \n LF, \p a one-second pause, \r CR, \t TAB, \u the session's user name, \v a paste of
// the clipboard; a backslash before any other character gives that character, and a
// backslash at the very end is dropped. A value the machine does not have inserts nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "terminal/session/send/send_session.h"

// The machine values of the escapes.
class ISendStringSources {
public:
    virtual ~ISendStringSources() = default;
    virtual std::u16string GetUserName() = 0;
    virtual std::u16string GetComputerName() = 0;
    // The text of the first local address of the family (AF_INET or AF_INET6 of
    // platform/winsock.h); empty: none.
    virtual std::u16string GetFirstAddress(int family) = 0;
    // The first adapter's hardware address as two-digit upper-case hexadecimal bytes
    // joined by '-'; empty: none.
    virtual std::u16string GetFirstHardwareAddress() = 0;
    virtual std::u16string GetSessionUserName() = 0;
};

// The machine's own values (platform and network layers); the session user from the
// session.
class MachineSendStringSources : public ISendStringSources {
public:
    explicit MachineSendStringSources(ISendSession& session) : session_(session) {}
    std::u16string GetUserName() override;
    std::u16string GetComputerName() override;
    std::u16string GetFirstAddress(int family) override;
    std::u16string GetFirstHardwareAddress() override;
    std::u16string GetSessionUserName() override { return session_.GetSessionUserName(); }

private:
    ISendSession& session_;
};

// Where an expansion stopped.
enum class SendStringStop {
    kEnd,    // the text is worked through
    kPause,  // at \p
    kPaste,  // at \v
};

struct SendStringPiece {
    std::u16string text;   // the characters collected up to the stop
    SendStringStop stop;   // why it stopped
    std::size_t consumed;  // units of the input worked through, the escape included
};

// Expands the escapes from the start of `text` up to its end or the first pause or paste
// escape.
SendStringPiece ExpandSendStringPiece(std::u16string_view text, ISendStringSources& sources);
