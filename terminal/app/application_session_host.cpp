// A program window's answers to its sessions on behalf of the application.
#include "terminal/app/application_session_host.h"

#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "platform/framework/message_box.h"

// Forwards session requests to the application, the printer selection and the message functions,
// adapting argument types on the way.
void ApplicationSessionHost::RunModalLoop(const std::function<bool()>& whileTrue) {
    // The lambda holds the caller's condition by reference, so it must not be kept beyond this
    // call.
    app_.RunModalLoop([&whileTrue] { return whileTrue() ? 1 : 0; });
}

int ApplicationSessionHost::SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                                          int paperSource) {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // The three settings are narrowed to short; values outside -32768 to 32767 would not survive.
    return SelectPrinterWithFile(printerCfgPath_, global.Get(), name,
                                 static_cast<short>(orientation), static_cast<short>(paperSize),
                                 static_cast<short>(paperSource));
}

void ApplicationSessionHost::ShowMessage(const std::u16string& text) {
    platform::AfxMessageBox(text, platform::MB_OK);
}

void ApplicationSessionHost::ReportToUser(const IReportMessageParams& report) {
    ReportMessage(0, report);
}
