// Registration of the session log, printing and transfer pages' resources.
#include "linkdesk/options/pages/log_print_transfer_resources.h"

#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/options/session_log_print_transfer_resources.h"
#include "platform/framework/resources.h"

void RegisterLogPrintTransferResources() {
    static const bool registered = [] {
        platform::RegisterResources(GetLinkdeskModule(), &kSessionLogPrintTransferResources);
        return true;
    }();
    (void)registered;
}
