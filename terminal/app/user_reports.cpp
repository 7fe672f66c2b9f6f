// Reports to the user.
#include "terminal/app/user_reports.h"

#include <string>

#include "foundation/report.h"

// Packs a message code and its inserts into one report, copying each view to get a null-terminated
// string.
void TellUser(platform::DWORD code, std::initializer_list<std::u16string_view> inserts) {
    YReportMessageParams report(code);
    for (const std::u16string_view insert : inserts) {
        report.AddInsert(std::u16string(insert).c_str());
    }
    ReportMessage(0, report);
}
