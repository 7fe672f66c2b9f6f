// Formatting of the printer streams' reports.
#include "terminal/session/printing/printer_messages.h"

#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/format.h"
#include "platform/text.h"
#include "terminal/session/printing/print_session.h"

// Fills a message's %1 and %2 from its inserts in order, words error codes, and reports how a
// document's end went, passing that wording to the session as an insert.
std::u16string FormatPrinterMessage(const PrinterMessage& message,
                                    const std::vector<std::u16string>& inserts) {
    std::vector<platform::FormatArg> arguments;
    for (std::u16string_view insert : inserts) {
        arguments.emplace_back(insert);
    }
    std::u16string text;
    platform::FormatMessageW(platform::FORMAT_MESSAGE_FROM_STRING, message.text, text, arguments);
    return text;
}

std::u16string PrinterErrorText(platform::DWORD error) {
    const char16_t* system = platform::FindSystemMessage(error);
    std::u16string text =
        system != nullptr ? system : platform::ToUtf16(std::to_string(error), platform::CP_UTF8);
    // The message templates end with their own line break, so "Access denied.\r\n" is cut to
    // "Access denied." before it becomes an insert.
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) {
        text.pop_back();
    }
    return text;
}

void ReportDocumentEnd(IPrintSession& session, bool ended) {
    if (!ended) {
        // Read before any other call can replace it; callers must likewise make no call that sets
        // it after the failure.
        const platform::DWORD error = platform::GetLastError();
        session.ReportPrintFailure(kPrintJobEndFailed, {PrinterErrorText(error)});
        return;
    }
    session.ShowPrintStatus(kPrintJobSentPrompt);
}
