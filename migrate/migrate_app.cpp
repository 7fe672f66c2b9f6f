// The application object of the utility.
#include "migrate/migrate_app.h"

#include <cstdio>
#include <memory>

#include "foundation/report.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/protocol_loader.h"
#include "linkdesk/config/sibling_programs.h"
#include "migrate/command_line_info.h"
#include "migrate/exit_status.h"
#include "migrate/messages.h"
#include "migrate/migrate_module.h"
#include "migrate/migration_wizard.h"
#include "migrate/migrator.h"
#include "migrate/owner_thread_resolver.h"
#include "migrate/profile_factory_helper.h"
#include "migrate/simple_router.h"
#include "migrate/single_instance_lock.h"
#include "net/winsock_startup.h"
#include "platform/errors.h"
#include "platform/framework/message_box.h"
#include "platform/text.h"

namespace {

// Runs the utility from start-up to clean-up and gives one result code. Run takes the instance
// lock, starts the network, sets up the module, router, resolver and library, then parses the
// arguments and lets the chosen migrator validate and migrate. After the network is up, the
// outcomes only set the code and fall through to the same release steps, whereas the earlier
// failures return at once. ShowMigrateMessage shows the failures of the lock and the command line;
// a refusal or a missing display is written straight to standard error.
constexpr char16_t kCaption[] = u"Yorlith Migrator";

std::u16string LockFailureText(platform::DWORD error) {
    char number[16];
    // Hexadecimal without padding: error 5 ends the text with "0x5".
    std::snprintf(number, sizeof number, "%x", static_cast<unsigned>(error));
    return std::u16string(SingleInstanceLock::kName) + u" failed to initialize.\r\nError: 0x" +
           platform::ToUtf16(number, platform::CP_UTF8);
}

// The migrator the command line asks for; null for a wizard that cannot be shown.
std::unique_ptr<Migrator> MakeMigrator(const CommandLineInfo& info, bool canShowWindows) {
    const YUnicodeString source(info.sourceFolder.c_str());
    const YUnicodeString destination(info.destinationFolder.c_str());
    // The silent choice is settled before the display is considered, so that migrator also runs
    // where no window can be shown.
    if (ChooseMigrator(info, IsQuellternOrOndrelInstalled()) == MigratorChoice::Silent) {
        return std::make_unique<OndrelMigrator>(source, destination, info.updateRegistry);
    }
    if (!canShowWindows) {
        return nullptr;
    }
    return std::make_unique<GuiMigrator>(info.product, source, destination, info.updateRegistry);
}

}  // namespace

void ShowMigrateMessage(const std::u16string& text, platform::UINT type, platform::HWND owner) {
    // MessageBoxW returns the number of the pressed button, which is not 0; 0 means that no box
    // appeared.
    if (platform::MessageBoxW(owner, text.c_str(), kCaption, type) == 0) {
        std::fprintf(stderr, "%s\n", platform::FromUtf16(text, platform::CP_UTF8).c_str());
    }
}

platform::DWORD MigrateApp::Run(const std::vector<std::u16string>& arguments) {
    // Declared first, so it is destroyed after the other locals of the run, whichever return is
    // taken.
    SingleInstanceLock lock;
    if (const platform::DWORD error = lock.Acquire(); error != platform::ERROR_SUCCESS) {
        if (error == platform::ERROR_ALREADY_EXISTS) {
            return kMigrateAlreadyRunning;
        }
        ShowMigrateMessage(LockFailureText(error), platform::MB_OK);
        // The Win32 error is wrapped as an HRESULT: error 5 becomes 0x80070005.
        return static_cast<platform::DWORD>(platform::HRESULT_FROM_WIN32(error));
    }
    net::YWinsockStartup winsock;
    YReportMessageParams startup;
    if (!net::WinsockStartup(winsock, &startup)) {
        return startup.GetCode();
    }
    SetDefaultReportModule(GetMigrateModule());
    SetThreadReportMessageRouterGetter(GetMigrateRouter);
    YUnknownPointer<YHostnameResolver> resolver(new YHostnameResolver, true);
    SetMigrateHostnameResolver(resolver.Get());

    LinkdeskDllInit(u"Ondrel", GetMigrateRouter);
    LinkdeskDllInitGUI(nullptr, nullptr, nullptr, nullptr);
    LinkdeskDllInitProfileFactory(GetDefaultProfileStoreFactory);
    LinkdeskDllInitClientApplications(GetProgramFolder());

    CommandLineInfo info;
    info.Parse(arguments);
    platform::DWORD code = 0;
    if (info.parseState != CommandLineInfo::kReady) {
        const YReportMessageParams report(MIG_E_BAD_COMMAND_LINE, GetMigrateModule());
        ShowMigrateMessage(report.GetSingleLineText(), platform::MB_ICONWARNING);
        code = MIG_E_BAD_COMMAND_LINE;
    } else {
        std::unique_ptr<Migrator> migrator = MakeMigrator(info, canShowWindows_);
        YReportMessageParams report;
        // The 0 for a null migrator is only a placeholder; the branch below replaces it.
        code = migrator ? static_cast<platform::DWORD>(migrator->Validate(report)) : 0;
        if (!migrator) {
            std::fputs("migrate: the migration wizard needs a display\n", stderr);
            code = kMigrateWizardClosed;
        } else if (code != 0) {
            // The refusal reaches whoever started the run on its standard error.
            std::fprintf(stderr, "%s",
                         platform::FromUtf16(report.GetText(), platform::CP_UTF8).c_str());
        } else {
            // Reached only when Validate returned 0. The cast keeps the bits of the signed result,
            // so message ids with the top bit set come through unchanged.
            code = static_cast<platform::DWORD>(migrator->Migrate());
        }
    }
    // Answers still queued call into the plug-ins: deliver them while these are loaded.
    SetMigrateHostnameResolver(nullptr);
    // This local pointer would otherwise keep its hold on the resolver until Run returns, after
    // the plug-ins are gone.
    resolver = YUnknownPointer<YHostnameResolver>();
    UnloadConnectionProtocolDlls();
    net::WinsockCleanup(winsock);
    return code;
}
