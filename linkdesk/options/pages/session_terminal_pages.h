// The Session Options pages of a session's terminal: Terminal (bells, scrolling,
// disconnection, reconnection, the tray, the anti-idle line and the word delimiters) and
// its Window page (bars, title, initial position and resizing).
//
// The protocol NO-OP line applies only to the protocols that have one (Telnet, Telnet/SSL,
// SSH2 and SSH1) and follows the connection page's protocol each time the page is shown.
// The anti-idle intervals are checked only while their line is on, as whole numbers of any
// length (an over-long one is out of range, never wrapped). The initial position is shown
// in the xterm form ("-N" from the right or bottom edge, "-0" flush with it) and both
// positions are stored whether or not the position is used.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "linkdesk/options/page_descriptor.h"

extern const PageDescriptor kSessionTerminalPage;
extern const PageDescriptor kSessionWindowPage;

// Whether the protocol has a NO-OP of its own to send when idle (compared ignoring case).
bool ProtocolHasNoOp(const std::u16string& protocol);

// An interval edit's text as a number: digits with blanks around them; nothing for other
// text. A number too long for 64 bits is the largest one, so that it fails every range.
std::optional<std::int64_t> ParseIntervalText(const std::u16string& text);

// The xterm form of a stored position: a negative number as it is, another with a leading
// "-" when it is counted from the far edge.
std::u16string FormatXtermPosition(int value, bool fromNear);
