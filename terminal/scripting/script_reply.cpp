// Error records of scripts made from message ids and reports.
#include "terminal/scripting/script_reply.h"

#include "foundation/report.h"

std::unique_ptr<ScriptException> MakeScriptError(
    platform::DWORD code, std::initializer_list<std::u16string_view> inserts) {
    YReportMessageParams report(code);
    for (std::u16string_view insert : inserts) {
        // A string_view need not end in a zero, so each insert is copied into a string that does;
        // order decides which becomes %1.
        report.AddInsert(std::u16string(insert).c_str());
    }
    return MakeScriptError(report);
}

// Code and text are taken now, so the error does not depend on the report afterwards.
std::unique_ptr<ScriptException> MakeScriptError(const IReportMessageParams& report) {
    auto error = std::make_unique<ScriptException>();
    error->code = report.GetCode();
    error->text = report.GetText();
    return error;
}
