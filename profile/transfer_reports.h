// The reports of the settings export and import: a report of a message with its inserts,
// put into the caller's report or published under a topic.
#pragma once

#include <initializer_list>

#include "foundation/report.h"
#include "foundation/strings.h"
#include "platform/errors.h"

// Resets the report to the code with the inserts.
inline void FillTransferReport(IReportMessageParams& report, platform::DWORD code,
                               std::initializer_list<YUnicodeString> inserts) {
    report.Reset(code);
    for (const YUnicodeString& insert : inserts) {
        report.AddInsert(insert);
    }
}

// Publishes a report of the code with the inserts under the topic.
inline void PublishTransferReport(platform::LONG topic, platform::DWORD code,
                                  std::initializer_list<YUnicodeString> inserts) {
    YReportMessageParams report;
    FillTransferReport(report, code, inserts);
    ReportMessage(topic, report);
}

// The one-line text of the thread's last error.
inline YUnicodeString LastErrorText() {
    YReportMessageParams error(platform::GetLastError());
    YUnicodeString text(error.GetSingleLineText());
    text.TrimRight();
    return text;
}
