// YConsoleDestination: prints the reports of its topics on standard error, one text per
// report (or, in W3C form, the W3C line without date and time).
#pragma once

#include <span>

#include "foundation/report_destination.h"
#include "foundation/strings.h"

class YConsoleDestination : public YReportMessageDestination {
public:
    YConsoleDestination() : YReportMessageDestination(u"") {}

    // The W3C form: off when made.
    void SetW3CForm(bool w3cForm) { w3cForm_ = w3cForm; }
    bool IsW3CForm() const { return w3cForm_; }

    // Prints the report's text, or in W3C form its log event.
    void OnReport(IReportMessageParams* report) override;
    // Prints the W3C line without date and time (W3C form) or the text of the event's
    // report (nothing for an event without one).
    void OnLogEvent(ILogEvent* event) override;

    // Formats with the message syntax and writes the text to standard error in one write:
    // as UTF-16 to a terminal (WriteConsoleW), otherwise converted to the ANSI code page
    // (WriteFile). Write errors are ignored.
    template <class... Args>
    static void ConsolePrint(const char16_t* format, const Args&... args) {
        YUnicodeString text;
        text.Format(format, args...);
        WriteToConsole(text);
    }

private:
    static void WriteToConsole(const YUnicodeString& text);

    bool w3cForm_ = false;
};
