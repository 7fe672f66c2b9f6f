// The library's set-up.
#include "linkdesk/config/linkdesk_setup.h"

#include "linkdesk/values/application_name.h"

void LinkdeskDllInit(const char16_t* applicationName, ReportRouterGetter routerGetter) {
    SetLibraryApplicationName(YUnicodeString(applicationName != nullptr ? applicationName : u""));
    if (routerGetter != nullptr) {
        SetThreadReportMessageRouterGetter(routerGetter);
    }
}
