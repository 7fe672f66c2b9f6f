// The forum and update-check pages, opened through the browser launcher.
#include "terminal/app/app_web_pages.h"

#include <ctime>

#include "foundation/locks.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/helper_routines.h"
#include "terminal/app/plugin_services.h"
#include "terminal/frame/program_launch.h"

// Builds the update-check address from the version constants and opens the web pages in the
// browser. The periodic offer goes through OpenUpdateCheckPage, so it records the prompt time just
// as a direct call does.
std::u16string UpdateCheckAddress() {
    YUnicodeString address;
    address.Format(u"%1!s!?version=%2!d!.%3!d!.%4!d!&build=%5!d!", kUpdateCheckPage, kVersionMajor,
                   kVersionMinor, kVersionPatch, kVersionBuild);
    return ToU16String(address);
}

bool OpenForumPage() {
    return OpenUrlInBrowser(kForumPage);
}

bool OpenUpdateCheckPage() {
    const bool opened = OpenUrlInBrowser(UpdateCheckAddress());
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    YLock lock(global.Get());
    // Stored whether or not the browser started, so the reminder's count restarts even after a
    // failed opening.
    global->Set(opt::global::UpdatePromptDate, static_cast<unsigned long>(std::time(nullptr)));
    return opened;
}

void OfferPeriodicUpdateCheck() {
    if (CheckPeriodicUpdate()) {
        OpenUpdateCheckPage();
    }
}
