// The library's set-up by the program that loads it, in the order the program calls it:
//   1. LinkdeskDllInit: the application's name, which the configuration model reads from
//      here on (sessions' relevant side, the global options' keys, policies, messages)
//      instead of any global application object, and the report router its reports go to;
//   2. LoadConnectionProtocolDlls (protocol_loader.h), which also finds the sibling
//      programs in the program's folder;
//   3. LinkdeskDllInitProfileFactory: how configuration stores are opened; nothing may
//      open a store before;
//   4. the configuration folder is chosen (config_folder.h) and the host installs its
//      store factory on it;
//   5. GetGlobalConfig (global_config.h);
//   6. LinkdeskDllInitApplicationCommandLine: the arguments sibling programs are started
//      with;
//   7. LinkdeskDllInitGUI: the host's callbacks for the library's dialogs, the connect
//      dialog's window class and the one-time upgrade of an older configuration;
//   8. LinkdeskDllInitClientApplications, for hosts that load no plug-ins.
// At exit the program calls UnloadConnectionProtocolDlls; when the library is unloaded the
// process's global configuration is released.
//
// All of it runs on the main thread before other threads use the library; the state it
// keeps is only read afterwards, without a lock.
#pragma once

#include <string>
#include <vector>

#include "foundation/report.h"
#include "linkdesk/config/session_config_interface.h"
#include "platform/window/window_types.h"
#include "profile/profile_store.h"

// The configuration version tags of "Global"/"Version": an older release's configuration,
// which LinkdeskDllInitGUI upgrades once, and the current one.
inline constexpr char16_t kOlderConfigVersion[] = u"0311ABC6-1CDD-46fc-A08A-0D7C00242FCA";
inline constexpr char16_t kCurrentConfigVersion[] = u"7B2F2717-85C8-4729-8394-3B7697039CEB";

// The window class of the connect dialog, registered by LinkdeskDllInitGUI.
inline constexpr char16_t kConnectDialogClassName[] = u"Yorlith Software Connect Dialog";

// The host's callbacks for the library's dialogs: the quick-connect dialog for a session
// folder (its dialog result; on IDOK the new session, with a reference for the caller),
// the Session Options dialog for a session (is-new non-zero for a session being made; its
// dialog result), and help for a window, a command and its data.
using QuickConnectCallback = int (*)(const char16_t* folderPath, ISessionConfig** result);
using SessionPropertiesCallback = int (*)(ISessionConfig* session, int isNew);
using HelpCallback = void (*)(platform::HWND window, unsigned int command, unsigned long data);

// Stores the application's name and, when given, the getter of the report router of the
// calling thread, and builds the lists of emulation names for that program.
void LinkdeskDllInit(const char16_t* applicationName, ReportRouterGetter routerGetter);

// Stores the getter of the store factory in force, through which every configuration store
// the library opens is opened. A getter that answers null gives stores without a back end,
// whose keys fail every operation (no crash).
void LinkdeskDllInitProfileFactory(ProfileStoreFactoryGetter getter);

// The arguments sibling programs are started with before their own (the terminal program
// gives "/F" and its configuration folder), one argument each, so that no folder name can
// add an argument of its own.
void LinkdeskDllInitApplicationCommandLine(const std::vector<std::u16string>& arguments);
const std::vector<std::u16string>& GetApplicationCommandLine();

// Stores the callbacks, rebuilds the emulation lists (now with the termcap entries the
// global options select), registers the connect dialog's window class with the icon, and
// upgrades an older configuration once: when "Global"/"Version" equals the older tag,
// every stored session and every firewall is read once through the current model, and
// "Version" becomes the current tag and is saved. Any other tag, or no global options,
// is left alone.
void LinkdeskDllInitGUI(platform::HICON icon, QuickConnectCallback quickConnect,
                        SessionPropertiesCallback sessionProperties, HelpCallback help);
QuickConnectCallback GetQuickConnectCallback();
SessionPropertiesCallback GetSessionPropertiesCallback();
HelpCallback GetHelpCallback();
// True when the connect dialog's class is registered (by LinkdeskDllInitGUI, or before).
bool IsConnectDialogClassRegistered();

// Finds the sibling programs in the folder (sibling_programs.h); always true.
bool LinkdeskDllInitClientApplications(const char16_t* folder);

// The SSH2 plug-in's key wizards, bound by GetSpecialFunctions; null until bound.
class IKeyGenerationWizardSink;
using LaunchKeygenWizardFunction = void (*)(IKeyGenerationWizardSink* sink);
using LaunchWizardFunction = void (*)();
extern LaunchKeygenWizardFunction g_pfnLaunchKeygenWizard;
extern LaunchWizardFunction g_pfnLaunchConvertKeyWizard;
extern LaunchWizardFunction g_pfnExportPublickKey;

// Once per process (later calls do nothing, whatever their arguments): loads the library
// of that name from the folder ("SSH2.dll" is the shared object "SSH2.so") and binds its
// exports "LaunchKeygenWizard", "LaunchConvertKeyWizard" and
// "LaunchExportPublicKeyFromCertificateWizard". A library that does not load, or a missing
// export, leaves the pointer null; nothing is reported; a loaded library stays loaded.
void GetSpecialFunctions(const char16_t* folder, const char16_t* libraryName);
