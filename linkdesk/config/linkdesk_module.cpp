// Registration of the shared library's module and its resources (see linkdesk_module.h).
#include "linkdesk/config/linkdesk_module.h"

#include "foundation/messages.h"
#include "foundation/report.h"
#include "linkdesk/global_general_pages_resources.h"
#include "linkdesk/global_printing_transfer_pages.h"
#include "linkdesk/linkdesk_resources.h"
#include "linkdesk/messages.h"
#include "linkdesk/options/global_terminal_view_resources.h"
#include "linkdesk/options/session_connection_pages_resources.h"
#include "linkdesk/options/session_log_print_transfer_resources.h"
#include "linkdesk/options_resources.h"
#include "linkdesk/session_terminal_pages_resources.h"
#include "platform/framework/resources.h"

namespace {

// Registers the library as a module with its messages and resources, and fills reports with its
// texts. The registration runs once, as the initialiser of a constant when the library is loaded.
// The module has to be registered first, because the resource tables are filed under the handle
// this returns.
platform::HMODULE RegisterLinkdeskModule(const void* addressInside) {
    const platform::HMODULE module = platform::RegisterModule(
        u"Linkdesk", addressInside, false, {&kLinkdeskMessages, &kFoundationMessages});
    platform::RegisterResources(module, &kLinkdeskResources);
    platform::RegisterResources(module, &kLinkdeskOptionsResources);
    platform::RegisterResources(module, &kGlobalTerminalViewResources);
    platform::RegisterResources(module, &kGlobalPrintingTransferPages);
    platform::RegisterResources(module, &kSessionTerminalPagesResources);
    platform::RegisterResources(module, &kGlobalGeneralPagesResources);
    platform::RegisterResources(module, &kSessionConnectionPagesResources);
    platform::RegisterResources(module, &kSessionLogPrintTransferResources);
    return module;
}

// The address of the constant is fixed before its value exists, so it can already mark a place
// inside the library. Until this line has run the handle is zero, so static initialisers of other
// source files must not rely on it.
const platform::HMODULE linkdeskModule = RegisterLinkdeskModule(&linkdeskModule);

}  // namespace

platform::HMODULE GetLinkdeskModule() {
    return linkdeskModule;
}

void FillLinkdeskReport(IReportMessageParams* report, platform::DWORD id, const char16_t* insert) {
    if (report == nullptr) {
        return;
    }
    YReportMessageParams filled(id, GetLinkdeskModule());
    filled.AddInsert(insert);
    report->Assign(&filled);
}
