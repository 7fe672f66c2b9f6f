// The application's side of the Global Options command (see global_options_services.h).
#include "terminal/app/global_options_services.h"

#include <atomic>

#include "linkdesk/config/global_config.h"
#include "linkdesk/options/global_options_dialog.h"
#include "platform/framework/message_box.h"
#include "platform/module.h"
#include "platform/window/window_caret.h"
#include "profile/url_protocol_handler.h"
#include "terminal/app/file_type_icons.h"
#include "terminal/frame/main/global_options_command.h"

using namespace platform;

namespace {

// The column limit last told (the windows were made with the one at start-up); the windows'
// threads apply options each on their own.
std::atomic<int> knownMaxColumns{0};

}  // namespace

void OnGlobalOptionsApplied(FileTypeIcons* fileTypes, bool reloadFileTypes) {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    // Each request is carried out once: it is cleared, so a later OK does not repeat it.
    bool* const requests[] = {&config->makeDefaultTelnetApplication,
                              &config->makeDefaultSsh1Application,
                              &config->makeDefaultSsh2Application};
    const int schemes[] = {kUrlSchemeTelnet, kUrlSchemeSsh1, kUrlSchemeSsh2};
    const YUnicodeString program = GetModuleFileNamePath();
    for (int index = 0; index < 3; ++index) {
        if (*requests[index]) {
            *requests[index] = false;
            RegisterUrlProtocolHandler(schemes[index], program);
        }
    }
    if (reloadFileTypes && fileTypes != nullptr && fileTypes->GetFileTypeManager() != nullptr) {
        fileTypes->GetFileTypeManager()->ReloadDefinitions();
    }
    // A new column limit is told once; windows take it at the next start.
    const int maxColumns = config->Get(opt::global::MaxColumns);
    if (knownMaxColumns.exchange(maxColumns) != maxColumns) {
        AfxMessageBox(
            u"The maximum number of columns setting has changed.  This change\r\nwill "
            u"take effect the next time the application is run.",
            MB_ICONINFORMATION);
    }
}

void InstallGlobalOptionsServices(FileTypeIcons* fileTypes,
                                  std::function<bool()> printerAvailable) {
    knownMaxColumns = GetGlobalConfig()->Get(opt::global::MaxColumns);
    GlobalOptionsServices services;
    services.run = [fileTypes, printerAvailable](
                       const YUnicodeString& schemeName, bool menuBarFixed, bool toolbarFixed,
                       bool* fileTypesChanged, GlobalOptionsDialog** live) {
        return ShowGlobalOptionsDialog(
            schemeName, true, menuBarFixed, toolbarFixed, GetCaretBlinkTime(),
            printerAvailable && printerAvailable(), fileTypesChanged,
            fileTypes != nullptr ? fileTypes->GetFileTypeManager() : nullptr,
            fileTypes != nullptr ? fileTypes->GetIconManager() : nullptr, live);
    };
    services.end = [](GlobalOptionsDialog* dialog, int result) { dialog->EndDialog(result); };
    services.storeFileTypes = [fileTypes] {
        if (fileTypes != nullptr && fileTypes->GetFileTypeManager() != nullptr) {
            fileTypes->GetFileTypeManager()->StoreDefinitions();
        }
    };
    services.reloadFileTypes = [fileTypes] {
        if (fileTypes != nullptr && fileTypes->GetFileTypeManager() != nullptr) {
            fileTypes->GetFileTypeManager()->ReloadDefinitions();
        }
    };
    services.applied = [fileTypes](bool reloadFileTypes) {
        OnGlobalOptionsApplied(fileTypes, reloadFileTypes);
    };
    SetGlobalOptionsServices(std::move(services));
}
