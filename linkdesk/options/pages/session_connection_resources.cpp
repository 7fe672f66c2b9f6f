// Registration of the Connection and Logon Actions pages' resources.
#include "linkdesk/options/pages/session_connection_resources.h"

#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/options/session_connection_pages_resources.h"
#include "platform/framework/resources.h"

// Registers the pages' resource table once: the local static runs its initializer on the first
// call only, also with several threads, and later calls do nothing.
void RegisterSessionConnectionPagesResources() {
    static const bool registered = [] {
        platform::RegisterResources(GetLinkdeskModule(), &kSessionConnectionPagesResources);
        return true;
    }();
    (void)registered;
}
