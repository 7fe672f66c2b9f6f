// The send-string escapes: a table of the letters, the octal codes, and the machine values.
#include "terminal/session/send/send_string_escapes.h"

#include <array>

#include "foundation/folders.h"
#include "foundation/hardware_address.h"
#include "net/local_addresses.h"
#include "platform/text.h"
#include "platform/winsock.h"

namespace {

// Turns the backslash escapes of a send string into the characters to send. ExpandSendStringPiece
// scans the text once, decoding octal codes itself and looking other letters up in kSendEscapes,
// whose kind decides whether a fixed character is added, a value is fetched from the sources, or
// the scan stops. A pause or paste is not carried out here: the piece reports the stop and how
// much input it used, and the caller acts on it and calls again with the rest.
// MachineSendStringSources supplies the values from the system and the network layer.
enum class SendEscapeKind {
    kCharacter,  // a fixed control character
    kValue,      // a machine or session value
    kStop,       // ends the piece (pause, paste)
};

enum class SendEscapeValue { kNone, kIpv6, kComputer, kIpv4, kUser, kHardware, kSessionUser };

// The kind tells which field counts: character for kCharacter, value for kValue, stop for kStop.
// The others hold fillers that are not read.
struct SendEscape {
    char16_t letter;
    SendEscapeKind kind;
    char16_t character;
    SendEscapeValue value;
    SendStringStop stop;
};

// Digits need no rows, because the scan handles octal codes before it searches here. A new letter
// also changes the array size.
constexpr std::array<SendEscape, 13> kSendEscapes{{
    {u'a', SendEscapeKind::kValue, 0, SendEscapeValue::kIpv6, SendStringStop::kEnd},
    {u'b', SendEscapeKind::kCharacter, 8, SendEscapeValue::kNone, SendStringStop::kEnd},
    {u'c', SendEscapeKind::kValue, 0, SendEscapeValue::kComputer, SendStringStop::kEnd},
    {u'e', SendEscapeKind::kCharacter, 27, SendEscapeValue::kNone, SendStringStop::kEnd},
    {u'i', SendEscapeKind::kValue, 0, SendEscapeValue::kIpv4, SendStringStop::kEnd},
    {u'l', SendEscapeKind::kValue, 0, SendEscapeValue::kUser, SendStringStop::kEnd},
    {u'm', SendEscapeKind::kValue, 0, SendEscapeValue::kHardware, SendStringStop::kEnd},
    {u'n', SendEscapeKind::kCharacter, 10, SendEscapeValue::kNone, SendStringStop::kEnd},
    {u'p', SendEscapeKind::kStop, 0, SendEscapeValue::kNone, SendStringStop::kPause},
    {u'r', SendEscapeKind::kCharacter, 13, SendEscapeValue::kNone, SendStringStop::kEnd},
    {u't', SendEscapeKind::kCharacter, 9, SendEscapeValue::kNone, SendStringStop::kEnd},
    {u'u', SendEscapeKind::kValue, 0, SendEscapeValue::kSessionUser, SendStringStop::kEnd},
    {u'v', SendEscapeKind::kStop, 0, SendEscapeValue::kNone, SendStringStop::kPaste},
}};

// The match is case-sensitive: \n finds the line feed, while \N finds nothing and so gives a plain
// N.
const SendEscape* FindSendEscape(char16_t letter) {
    for (const SendEscape& escape : kSendEscapes) {
        if (escape.letter == letter) {
            return &escape;
        }
    }
    return nullptr;
}

bool SendEscapeIsOctal(char16_t ch) {
    return ch >= u'0' && ch <= u'7';
}

std::u16string SendEscapeValueText(SendEscapeValue value, ISendStringSources& sources) {
    switch (value) {
        case SendEscapeValue::kIpv6:
            return sources.GetFirstAddress(platform::AF_INET6);
        case SendEscapeValue::kComputer:
            return sources.GetComputerName();
        case SendEscapeValue::kIpv4:
            return sources.GetFirstAddress(platform::AF_INET);
        case SendEscapeValue::kUser:
            return sources.GetUserName();
        case SendEscapeValue::kHardware:
            return sources.GetFirstHardwareAddress();
        case SendEscapeValue::kSessionUser:
            return sources.GetSessionUserName();
        case SendEscapeValue::kNone:
            break;
    }
    return {};
}

}  // namespace

// For the input a\101b\pc the piece holds aAb, stops with kPause and has consumed 8 units, which
// leaves c for the next call.
SendStringPiece ExpandSendStringPiece(std::u16string_view text, ISendStringSources& sources) {
    SendStringPiece piece{{}, SendStringStop::kEnd, 0};
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != u'\\') {
            piece.text += text[i++];
            continue;
        }
        if (i + 1 >= text.size()) {
            // Moving to the end counts the backslash as consumed; otherwise a caller looping until
            // its text is empty would never finish.
            i = text.size();  // a trailing backslash is dropped
            break;
        }
        char16_t letter = text[i + 1];
        i += 2;
        if (SendEscapeIsOctal(letter)) {
            int code = letter - u'0';
            // Takes at most two more digits: \1234 gives code 83 (1*8+2=10, 10*8+3=83), the letter
            // S, and the 4 stays ordinary text. \08 ends after the 0, as 8 is not octal. The
            // largest code, \777, is 511, which still fits a UTF-16 unit.
            for (int more = 0; more < 2 && i < text.size() && SendEscapeIsOctal(text[i]); ++more) {
                code = code * 8 + (text[i++] - u'0');
            }
            piece.text += static_cast<char16_t>(code);
            continue;
        }
        const SendEscape* escape = FindSendEscape(letter);
        if (escape == nullptr) {
            // This is also how a doubled backslash yields a single one.
            piece.text += letter;
        } else if (escape->kind == SendEscapeKind::kCharacter) {
            piece.text += escape->character;
        } else if (escape->kind == SendEscapeKind::kValue) {
            // The value goes in as it is: a backslash inside it is not expanded again.
            piece.text += SendEscapeValueText(escape->value, sources);
        } else {
            // The index is already past the letter, so consumed includes the escape and the next
            // call does not stop at it again.
            piece.stop = escape->stop;
            break;
        }
    }
    piece.consumed = i;
    return piece;
}

std::u16string MachineSendStringSources::GetUserName() {
    return ToU16String(::GetUserName());
}

std::u16string MachineSendStringSources::GetComputerName() {
    return ToU16String(::GetComputerName());
}

std::u16string MachineSendStringSources::GetFirstAddress(int family) {
    YUnknownPointer<net::IInternetAddress> address(net::GetFirstLocalAddress(family), true);
    if (!address.IsValid()) {
        return {};
    }
    YString text = address->GetAddressText(false);
    return platform::ToUtf16(std::string_view(static_cast<const char*>(text),
                                              static_cast<std::size_t>(text.GetLength())));
}

std::u16string MachineSendStringSources::GetFirstHardwareAddress() {
    net::YAdaptersAddresses lists;
    // The list can be empty even when the query succeeds, and front() needs an element.
    if (!net::GetLocalAddresses(0, lists) || lists.macAddresses.empty()) {
        return {};
    }
    return ToU16String(FormatHardwareAddress(lists.macAddresses.front()));
}
