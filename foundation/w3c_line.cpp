// The W3C extended log line of a log event.
#include <memory>

#include "foundation/log_event.h"
#include "foundation/report_destination.h"
#include "foundation/time_values.h"

using namespace platform;

namespace {

// Escapes one field (see report_destination.h). `message` keeps spaces and empty text.
YUnicodeString Escaped(const YUnicodeString& text, bool message = false) {
    // An empty field becomes "-", so that it still takes up its column in the space-separated
    // line. The message is exempt because it stands in quotes, where empty text can be seen as
    // such.
    if (text.IsEmpty() && !message) {
        return YUnicodeString(u"-");
    }
    YUnicodeString result;
    for (int index = 0; index < text.GetLength(); ++index) {
        const char16_t c = text.GetAt(index);
        // Spaces separate the fields, so a space inside one has to be escaped. The percent sign is
        // escaped below as well, or text that already holds "%20" would read like an escaped
        // space.
        if (c == u' ' && !message) {
            result.Append(u"%20");
        } else if (c == u'%' || c == u'"' || c < 32 || c > 126) {
            YUnicodeString escape;
            // The doubled percent gives a literal one, followed by at least two uppercase hex
            // digits: a tab becomes %09 and a quote %22. A unit above 255 takes as many digits as
            // it needs, so U+20AC becomes %20AC.
            escape.Format(u"%%%1!02X!", static_cast<unsigned>(c));
            result += escape;
        } else {
            result += c;
        }
    }
    return result;
}

YUnicodeString Number(ULONGLONG value) {
    YUnicodeString text;
    text.Format(u"%1!I64u!", value);
    return text;
}

// The address's text and port fields, both empty without an address.
void AddressFields(IInternetAddress* address, YUnicodeString& ip, YUnicodeString& port) {
    if (address == nullptr) {
        return;
    }
    ip = YUnicodeString(address->GetAddressText(false));
    port.Format(u"%1!hu!", static_cast<unsigned>(address->GetPort()));
    // Takes over the caller's reference, so the addresses fetched in FormatW3CLine must not be
    // released again there.
    address->Release();
}

void AppendField(YUnicodeString& line, const YUnicodeString& field) {
    // The separator goes before each field but the first, so the line never starts with a space.
    if (!line.IsEmpty()) {
        line += u' ';
    }
    line += field;
}

}  // namespace

void YReportMessageDestination::FormatW3CLine(ILogEvent* event, YUnicodeString& line,
                                              bool withDateAndTime) const {
    line.Empty();
    if (withDateAndTime) {
        FILETIME stamp{};
        event->GetTime(&stamp);
        YUnicodeString date;
        YUnicodeString time;
        // A zero stamp means no time: both texts stay empty and Escaped turns each into "-", which
        // keeps the two columns.
        if (stamp.dwLowDateTime != 0 || stamp.dwHighDateTime != 0) {
            const YTime when(FileTimeToTime64(stamp));
            date = when.Format(u"%Y-%m-%d");
            time = when.Format(u"%H:%M:%S");
        }
        AppendField(line, Escaped(date));
        AppendField(line, Escaped(time));
    }
    YUnicodeString topic = GetTopicName(event->GetTopic());
    // Without the trim, padding at the end of the topic name would show up as a run of %20.
    topic.TrimRight();
    AppendField(line, Escaped(GetName()));
    AppendField(line, Escaped(topic));
    AppendField(line,
                event->GetSession() == 0 ? YUnicodeString(u"-") : Number(event->GetSession()));

    YUnicodeString clientIp, clientPort, serverIp, serverPort;
    AddressFields(event->GetClientAddress(), clientIp, clientPort);
    AddressFields(event->GetServerAddress(), serverIp, serverPort);
    YUnicodeStringI userName, method, resource;
    event->GetUserName(&userName);
    event->GetMethod(&method);
    event->GetResource(&resource);
    AppendField(line, Escaped(clientIp));
    AppendField(line, Escaped(clientPort));
    AppendField(line, Escaped(userName.GetString()));
    AppendField(line, Escaped(method.GetString()));
    AppendField(line, Escaped(resource.GetString()));
    AppendField(line, Number(event->GetStatus()));

    const ULONGLONG received = event->GetBytesReceived();
    const ULONGLONG sent = event->GetBytesSent();
    AppendField(line, Number(received));
    AppendField(line, Number(sent));
    // ~received is the largest value that can be added to received without wrapping. With received
    // at 2^64 - 10 it is 9, so sent = 9 still gives a sum, while sent = 10 gives "-".
    AppendField(line, sent > ~received ? YUnicodeString(u"-") : Number(received + sent));
    AppendField(line, Escaped(serverIp));
    AppendField(line, Escaped(serverPort));

    YUnicodeString message;
    // Without a report the message stays empty and the line ends in a pair of quotes with nothing
    // between them.
    if (IReportMessageParams* report = event->GetReport()) {
        message = report->GetText();
        report->Release();
        message.TrimLeft();
        message.TrimRight();
    }
    line.Append(u" \"");
    // Quotes and line breaks within the message come out as %22, %0D and %0A, so the closing quote
    // is unambiguous and each event stays on one line.
    line += Escaped(message, true);
    line.Append(u"\"\n");
}
