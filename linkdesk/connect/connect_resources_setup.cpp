// Registration of the connect dialog's resources (see connect_resources_setup.h).
#include "linkdesk/connect/connect_resources_setup.h"

#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/connect/connect_resources.h"
#include "platform/controls/common_controls.h"
#include "platform/framework/resources.h"

// Runs the setup in the initializer of a function-local static, so it happens once even with
// concurrent callers, and later calls only pass the finished check.
void RegisterConnectResources() {
    static const bool registered = [] {
        platform::InitCommonControls();
        platform::RegisterResources(GetLinkdeskModule(), &kConnectResources);
        return true;
    }();
    (void)registered;
}
