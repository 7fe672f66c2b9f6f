// The console destination: report texts on standard error.
#include "foundation/console_destination.h"

#include "foundation/log_event.h"
#include "platform/console.h"
#include "platform/files.h"

using namespace platform;

// Drops whatever lies outside the destination's topics and sends the rest to standard error
// through ConsolePrint and WriteToConsole. In W3C form a report is first turned into a log event
// on the stack and passed to OnLogEvent, which tests the topic again and formats the line. In
// plain form a log event is reduced to its report's text.
void YConsoleDestination::OnReport(IReportMessageParams* report) {
    if (!HasTopic(report->GetTopic())) {
        return;
    }
    if (w3cForm_) {
        YLogEvent event;
        FillLogEventFromReport(event, report);
        OnLogEvent(&event);
        return;
    }
    ConsolePrint(u"%1", report->GetText());
}

void YConsoleDestination::OnLogEvent(ILogEvent* event) {
    if (!HasTopic(event->GetTopic())) {
        return;
    }
    if (w3cForm_) {
        YUnicodeString line;
        FormatW3CLine(event, line, false);
        ConsolePrint(u"%1", line);
        return;
    }
    if (IReportMessageParams* report = event->GetReport()) {
        ConsolePrint(u"%1", report->GetText());
        // The reference that came with GetReport is given back once the text has been printed.
        report->Release();
    }
}

void YConsoleDestination::WriteToConsole(const YUnicodeString& text) {
    const HANDLE output = GetStdHandle(STD_ERROR_HANDLE);
    if (output == INVALID_HANDLE_VALUE) {
        return;
    }
    if (GetFileType(output) == FILE_TYPE_CHAR) {
        DWORD written = 0;
        WriteConsoleW(output, static_cast<const char16_t*>(text),
                      static_cast<DWORD>(text.GetLength()), &written, nullptr);
        return;
    }
    // The count below must come from the converted bytes: it can differ from the UTF-16 length.
    const YString bytes(text);
    DWORD written = 0;
    WriteFile(output, static_cast<const char*>(bytes), static_cast<DWORD>(bytes.GetLength()),
              &written, nullptr);
}
