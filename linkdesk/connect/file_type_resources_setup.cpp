// Registration of the file-type dialogs' resources (see file_type_resources_setup.h).
#include "linkdesk/connect/file_type_resources_setup.h"

#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/connect/file_type_resources.h"
#include "platform/controls/common_controls.h"
#include "platform/framework/resources.h"

// Initialises the common controls and then registers the file-type resources with the linkdesk
// module; the function-local static runs both once per process, so later calls do nothing.
void RegisterFileTypeResources() {
    static const bool registered = [] {
        platform::InitCommonControls();
        platform::RegisterResources(GetLinkdeskModule(), &kFileTypeResources);
        return true;
    }();
    (void)registered;
}
