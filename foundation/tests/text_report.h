// Reports whose text is exactly the text given ("%1" in a message table of the tests), for
// tests of what destinations write.
#pragma once

#include "foundation/report.h"
#include "platform/module.h"

inline const platform::MessageTableEntry kTextReportEntries[] = {{0xE1970001, u"%1\r\n"}};
inline const platform::MessageTable kTextReportTable = {kTextReportEntries, 1};
inline const platform::HMODULE kTextReportModule =
    platform::RegisterModule(u"TextReportTests", &kTextReportTable, false, {&kTextReportTable});

// A new report (one reference) of the text, which the message ends with CR LF.
inline IReportMessageParams* TextReport(const char16_t* text, platform::LONG topic) {
    IReportMessageParams* report = NewReportMessageParams(0xE1970001, kTextReportModule);
    report->AddInsert(text);
    report->SetTopic(topic);
    return report;
}
