// The library's set-up exports, the one-time upgrade of an older configuration, the SSH2
// plug-in's wizards, and the release of the global configuration when the library goes.
#include "linkdesk/config/linkdesk_setup.h"

#include "foundation/basic_buffer.h"
#include "foundation/file.h"
#include "foundation/string_array.h"
#include "linkdesk/config/emulation_lists.h"
#include "linkdesk/config/firewall_config.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/values/application_name.h"
#include "linkdesk/values/library_binding.h"
#include "platform/drawing/system_colors.h"
#include "platform/errors.h"
#include "platform/framework/resource_images.h"
#include "platform/window/window.h"
#include "platform/window/window_cursor.h"

// Takes what the host program hands over, keeps it for the dialogs and brings an older
// configuration up to date. Callbacks, icon and arguments go into one shared LibrarySetup that is
// used without a lock, so set-up has to finish before other threads read it. LinkdeskDllInit comes
// first, because LinkdeskDllInitGUI uses the application name it stored; the GUI step then builds
// the emulation lists again, registers the dialog class and runs the upgrade. The wizard pointers
// start as null and are bound by GetSpecialFunctions, so a caller must test them.
LaunchKeygenWizardFunction g_pfnLaunchKeygenWizard = nullptr;
LaunchWizardFunction g_pfnLaunchConvertKeyWizard = nullptr;
LaunchWizardFunction g_pfnExportPublickKey = nullptr;

namespace {

// The extra bytes of a dialog window.
constexpr int kDialogWindowExtra = 30;

struct LibrarySetup {
    std::vector<std::u16string> applicationCommandLine;
    QuickConnectCallback quickConnect = nullptr;
    SessionPropertiesCallback sessionProperties = nullptr;
    HelpCallback help = nullptr;
    platform::HICON icon = nullptr;
    bool connectDialogClass = false;
    bool specialFunctionsBound = false;
};

// A static inside the function is created at the first call, so it exists even when a static
// initialiser elsewhere calls a set-up function.
LibrarySetup& Setup() {
    static LibrarySetup setup;
    return setup;
}

bool RegisterConnectDialogClass(platform::HICON icon) {
    platform::WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &platform::DefWindowProcW;
    windowClass.cbWndExtra = kDialogWindowExtra;
    windowClass.hInstance = reinterpret_cast<platform::HINSTANCE>(GetLinkdeskModule());
    windowClass.hIcon = icon;
    windowClass.hCursor = platform::LoadCursorW(nullptr, platform::IDC_ARROW);
    // A window class takes a system colour as its index plus one, so that index 0 is not mistaken
    // for a null brush.
    windowClass.hbrBackground = reinterpret_cast<platform::HBRUSH>(
        static_cast<platform::UINT_PTR>(platform::COLOR_WINDOW + 1));
    windowClass.lpszClassName = kConnectDialogClassName;
    // The error code is read only after a failed registration. A class that already exists counts
    // as success, as when the GUI set-up runs twice; the first registration then stays, with its
    // icon.
    return platform::RegisterClassW(&windowClass) != 0 ||
           platform::GetLastError() == platform::ERROR_CLASS_ALREADY_EXISTS;
}

void ReadSessionOnce(YProfileKey&, const YUnicodeString& path, const YUnicodeString&, void*) {
    SessionDatabase database;
    // Loading the session is the whole purpose; the reference that Lookup returns is given back at
    // once.
    if (ISessionConfig* session = database.Lookup(path)) {
        session->Release();
    }
}

// Reads every session and every firewall once through the current model, so that what
// the model rewrites on reading (a firewall's sealed password) is rewritten.
void ReadWholeConfigurationOnce() {
    SessionDatabase::EnumAllSessions(&ReadSessionOnce, nullptr);
    YUnknownPointer<YBasicBuffer> names;
    names.Attach(new YBasicBuffer(256, false));
    if (!SessionDatabase::GetSerializedFirewallNames(names.Get())) {
        return;
    }
    YStringArray firewalls;
    if (!firewalls.ReadFrom(names.Get())) {
        return;
    }
    SessionDatabase database;
    for (int i = 0; i < firewalls.GetSize(); ++i) {
        if (FirewallConfig* firewall = database.GetFirewall(firewalls[i])) {
            firewall->Release();
        }
    }
}

void UpgradeOlderConfiguration() {
    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (!global.IsValid()) {
        return;
    }
    {
        YLock lock(global.Get());
        // Only the one older version tag starts the upgrade; with another value the configuration
        // is left alone.
        if (!(global->Get(opt::global::Version) == kOlderConfigVersion)) {
            return;
        }
    }
    // Runs with the lock released. The new version is set only afterwards, so an upgrade cut short
    // during the reading starts again at the next GUI set-up.
    ReadWholeConfigurationOnce();
    YLock lock(global.Get());
    global->Set(opt::global::Version, YUnicodeString(kCurrentConfigVersion));
    global->Save();
}

// A library named for the desktop platform ("SSH2.dll") is the shared object of the same
// name ("SSH2.so").
YUnicodeString SharedObjectName(const YUnicodeString& name) {
    const int length = name.GetLength();
    // The length test keeps a name that is only ".dll" whole. "SSH2.DLL" also becomes "SSH2.so",
    // since case is ignored.
    if (length > 4 && name.Mid(length - 4).CompareNoCase(u".dll") == 0) {
        YUnicodeString file = name.Left(length - 4);
        file.Append(u".so");
        return file;
    }
    return name;
}

// Releases the process's global configuration when the library is unloaded.
struct GlobalConfigRelease {
    ~GlobalConfigRelease() { ResetGlobalConfig(); }
};
// Holds no data; only its destructor matters, which runs with the library's other static objects
// at unload or normal exit.
const GlobalConfigRelease globalConfigRelease;

}  // namespace

void LinkdeskDllInit(const char16_t* applicationName, ReportRouterGetter routerGetter) {
    SetLibraryApplicationName(YUnicodeString(applicationName != nullptr ? applicationName : u""));
    // A null getter leaves the router set earlier in place.
    if (routerGetter != nullptr) {
        SetThreadReportMessageRouterGetter(routerGetter);
    }
    // The global options are read once the host has chosen its configuration folder
    // (LinkdeskDllInitGUI adds the termcap entries they select).
    BuildEmulationLists(GetLibraryApplicationName(), false);
}

void LinkdeskDllInitProfileFactory(ProfileStoreFactoryGetter getter) {
    SetProfileStoreFactoryGetter(getter);
}

void LinkdeskDllInitApplicationCommandLine(const std::vector<std::u16string>& arguments) {
    Setup().applicationCommandLine = arguments;
}

const std::vector<std::u16string>& GetApplicationCommandLine() {
    return Setup().applicationCommandLine;
}

void LinkdeskDllInitGUI(platform::HICON icon, QuickConnectCallback quickConnect,
                        SessionPropertiesCallback sessionProperties, HelpCallback help) {
    LibrarySetup& setup = Setup();
    setup.quickConnect = quickConnect;
    setup.sessionProperties = sessionProperties;
    setup.help = help;
    setup.icon = icon;
    BuildEmulationLists(GetLibraryApplicationName());
    setup.connectDialogClass = RegisterConnectDialogClass(icon);
    UpgradeOlderConfiguration();
}

QuickConnectCallback GetQuickConnectCallback() {
    return Setup().quickConnect;
}

SessionPropertiesCallback GetSessionPropertiesCallback() {
    return Setup().sessionProperties;
}

HelpCallback GetHelpCallback() {
    return Setup().help;
}

platform::HICON GetConnectDialogIcon() {
    return Setup().icon;
}

bool IsConnectDialogClassRegistered() {
    return Setup().connectDialogClass;
}

bool LinkdeskDllInitClientApplications(const char16_t* folder) {
    DetectClientApplications(folder);
    return true;
}

void GetSpecialFunctions(const char16_t* folder, const char16_t* libraryName) {
    LibrarySetup& setup = Setup();
    if (setup.specialFunctionsBound) {
        return;
    }
    // Set before the arguments are tested, so the first call is the only one that counts, even
    // with a null folder or name.
    setup.specialFunctionsBound = true;
    if (folder == nullptr || libraryName == nullptr) {
        return;
    }
    // Each row ties a pointer to an export by its text name, and the cast hides the function type,
    // so the compiler checks neither; name and signature must match the library's. New rows go
    // before the closing null row.
    const LibraryFunctionEntry table[] = {
        {reinterpret_cast<platform::FARPROC*>(&g_pfnLaunchKeygenWizard), "LaunchKeygenWizard", true,
         false},
        {reinterpret_cast<platform::FARPROC*>(&g_pfnLaunchConvertKeyWizard),
         "LaunchConvertKeyWizard", true, false},
        {reinterpret_cast<platform::FARPROC*>(&g_pfnExportPublickKey),
         "LaunchExportPublicKeyFromCertificateWizard", true, false},
        {nullptr, nullptr, false, false},
    };
    BindLibraryFunctionsOptional(
        CombinePath(YUnicodeString(folder), SharedObjectName(YUnicodeString(libraryName))), table);
}
