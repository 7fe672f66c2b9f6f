// A program window's answers to its sessions on behalf of the application.
#include "terminal/app/application_session_host.h"

#include "foundation/report.h"
#include "platform/framework/message_box.h"

void ApplicationSessionHost::RunModalLoop(const std::function<bool()>& whileTrue) {
    app_.RunModalLoop([&whileTrue] { return whileTrue() ? 1 : 0; });
}

void ApplicationSessionHost::ShowMessage(const std::u16string& text) {
    platform::AfxMessageBox(text, platform::MB_OK);
}

void ApplicationSessionHost::ReportToUser(const IReportMessageParams& report) {
    ReportMessage(0, report);
}
