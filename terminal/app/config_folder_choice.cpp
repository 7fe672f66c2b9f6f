// The choice of the configuration folder.
#include "terminal/app/config_folder_choice.h"

#include "foundation/console_destination.h"
#include "foundation/file.h"
#include "foundation/folders.h"
#include "foundation/path_variables.h"
#include "linkdesk/config/config_folder.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/older_edition_import.h"
#include "linkdesk/messages.h"
#include "linkdesk/setup/config_folder_dialog.h"
#include "ondrel/messages.h"
#include "platform/environment.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "profile/folder_tree.h"
#include "profile/policies.h"
#include "profile/registry_store.h"

namespace {

// Settles the configuration folder and keeps it in folder_, which the later steps read and
// rewrite. Choose drives the work: FindFolder looks for a folder, then either ChooseU3Folder
// finishes the choice, or MigrateRegistryConfiguration and Settle supply and confirm a folder
// before it is saved. A false from FindFolder, MigrateRegistryConfiguration or Settle makes Choose
// stop before InstallStore. FolderFoundAtOnce repeats only the lookup, through the same FindFolder
// and U3Folder, and changes no member.
constexpr char16_t kGlobalFile[] = u"global.ini";
// The key of the pointer all products share.
constexpr char16_t kSharedPointerKey[] = u"Global";

// The folder may still hold path variables, so they are substituted before the disk is asked. A
// folder that exists without the file gives false.
bool GlobalFileIn(const YUnicodeString& folder) {
    return YFileStatus(CombinePath(SubstitutePathVariables(folder), kGlobalFile)).Exists();
}

// An unset variable and one set to nothing both come back empty, so callers need only test
// IsEmpty.
YUnicodeString Environment(const char16_t* name) {
    const std::optional<std::u16string> value = platform::GetEnvironmentValue(name);
    return value ? YUnicodeString(value->c_str()) : YUnicodeString();
}

// A message box; where none can be shown (no display), the text goes to standard error, so
// that start-up never ends without a word.
int Ask(const IReportMessageParams& report, platform::UINT style, bool canShow = true) {
    if (canShow) {
        // AfxMessageBox returns 0 when it could not show the box, and a button's nonzero
        // identifier otherwise; 0 therefore falls through to the printed line.
        if (const int answer = platform::AfxMessageBox(report.GetText(), style)) {
            return answer;
        }
    }
    YConsoleDestination::ConsolePrint(u"Ondrel: %1\n", report.GetSingleLineText());
    return 0;
}

}  // namespace

ConfigFolderChoice::ConfigFolderChoice(const YUnicodeString& applicationName,
                                       const YUnicodeString& programFolder,
                                       StoreInstaller installStore)
    : applicationName_(applicationName),
      programFolder_(programFolder),
      installStore_(std::move(installStore)) {}

// Substituted anew on each call; folder_ itself keeps its variables, because that is the form
// Choose saves as the pointer.
YUnicodeString ConfigFolderChoice::GetExpandedFolder() const {
    return SubstitutePathVariables(folder_);
}

bool ConfigFolderChoice::Choose(const YUnicodeString& commandLineFolder) {
    YReportMessageParams report;
    bool pinned = false;
    if (!FindFolder(commandLineFolder, folder_, pinned, report, false)) {
        Ask(report, platform::MB_OK | platform::MB_ICONWARNING, canShowDialogs_);
        return false;
    }
    if (pinned) {
        saveConfigPath_ = false;
    }
    // Looked at only after FindFolder, so that folder_ already holds the local folder
    // ChooseU3Folder may copy from. A refused "/F" thus ends start-up on a U3 drive too.
    const YUnicodeString documents = Environment(u"U3_DEVICE_DOCUMENT_PATH");
    if (!documents.IsEmpty()) {
        ChooseU3Folder(documents);
        return true;
    }
    // True may still leave folder_ empty, when the registry holds nothing to move; Settle then
    // goes straight to the dialog.
    if (folder_.IsEmpty() && !MigrateRegistryConfiguration(folder_)) {
        return false;
    }
    bool importOlder = false;
    YUnicodeString oldFolder;
    YUnicodeString oldInstallation;
    if (!Settle(importOlder, oldFolder, oldInstallation)) {
        return false;
    }
    if (saveConfigPath_) {
        SaveAppConfigPath(folder_, false);
    }
    InstallStore();
    // A failed import is reported but does not end start-up, as the folder is already settled; the
    // global configuration is saved either way.
    if (importOlder) {
        YReportMessageParams report;
        if (!ImportOndrelConfigs(oldFolder, folder_, oldInstallation, report)) {
            Ask(report, platform::MB_OK | platform::MB_ICONWARNING, canShowDialogs_);
        }
        // The import points the global options into the new folders in memory only.
        SaveGlobalConfig(false);
    }
    return true;
}

// The reset must follow the installer: a global configuration read between the two would otherwise
// still come from the earlier store. Without an installer only the reset happens.
void ConfigFolderChoice::InstallStore() {
    if (installStore_) {
        installStore_(GetExpandedFolder());
    }
    ResetGlobalConfig();
}

// An empty result stands for a refused "/F" as well as for nothing found, since the report is
// dropped.
YUnicodeString ConfigFolderChoice::FolderFoundAtOnce(
    const YUnicodeString& commandLineFolder) const {
    const YUnicodeString documents = Environment(u"U3_DEVICE_DOCUMENT_PATH");
    if (!documents.IsEmpty()) {
        return U3Folder(documents);
    }
    YUnicodeString folder;
    bool pinned = false;
    YReportMessageParams report;
    return FindFolder(commandLineFolder, folder, pinned, report, true) ? folder : YUnicodeString();
}

// Each source is tried only while the folder is still empty, so the order of the tests is the
// order of precedence. True with an empty folder means that nothing was found, which is no
// failure. `pinned` is set but not cleared here, so callers pass it in as false.
bool ConfigFolderChoice::FindFolder(const YUnicodeString& commandLineFolder, YUnicodeString& folder,
                                    bool& pinned, YReportMessageParams& report,
                                    bool readOnly) const {
    folder.Empty();
    if (!commandLineFolder.IsEmpty()) {
        if (!CheckAppConfigPathCommandLine(commandLineFolder, folder, report)) {
            return false;
        }
        pinned = true;
    }
    if (folder.IsEmpty()) {
        folder = GetAppConfigPathUnderExe(programFolder_);
        if (!folder.IsEmpty()) {
            pinned = true;
        }
    }
    if (folder.IsEmpty()) {
        folder = GetAppConfigPath(applicationName_);
    }
    if (folder.IsEmpty()) {
        folder = readOnly ? GetAppConfigPath(kSharedPointerKey) : GetAppConfigPathAlpha();
    }
    return true;
}

// The folder below the documents is given up only when it lacks the global file and the
// application-data path has one. With documents at "E:/Docs" and the file in neither place, the
// result is "E:/Docs/Yorlith/Config".
YUnicodeString ConfigFolderChoice::U3Folder(const YUnicodeString& documents) {
    const YUnicodeString u3 = CombinePath(documents, u"Yorlith/Config");
    if (!GlobalFileIn(u3)) {
        const YUnicodeString data = Environment(u"U3_APP_DATA_PATH");
        if (!data.IsEmpty() && GlobalFileIn(data)) {
            return data;
        }
    }
    return u3;
}

void ConfigFolderChoice::ChooseU3Folder(const YUnicodeString& documents) {
    // Taken before folder_ is overwritten below, as the copy needs the old place.
    const YUnicodeString local = SubstitutePathVariables(folder_);
    const YUnicodeString u3 = U3Folder(documents);
    folder_ = u3;
    const YUnicodeString expanded = SubstitutePathVariables(u3);
    InstallStore();
    // The copy is offered only from an existing local directory to a drive without a global file,
    // so a configuration already there is kept.
    if (local.IsEmpty() || !YFileStatus(local).IsDirectory() || GlobalFileIn(u3)) {
        return;
    }
    YReportMessageParams question(LDK_I_COPY_CONFIG_TO_U3, GetLinkdeskModule());
    question.AddInsert(applicationName_);
    if (platform::AfxMessageBox(question.GetSingleLineText(),
                                platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES) {
        return;
    }
    if (!CopyFolderTree(local, expanded)) {
        // What was copied is used; the user learns that it is not all.
        YReportMessageParams failed(LDK_E_IMPORT_COPY_FAILED, GetLinkdeskModule());
        YReportMessageParams reason(platform::GetLastError());
        failed.AddInsert(local);
        failed.AddInsert(expanded);
        failed.AddInsert(reason.GetSingleLineText());
        Ask(failed, platform::MB_OK | platform::MB_ICONWARNING, canShowDialogs_);
    }
    // Reached after a partial copy as well as a full one.
    LinkdeskDllMigrateConfigsToU3();
}

// Only a passed redirect check ends the loop with true, and only the dialog ends it with false.
// From an empty folder_: the check is skipped, the dialog gives a folder, the import question may
// follow, and the next round checks that folder; if it fails, the dialog returns.
bool ConfigFolderChoice::Settle(bool& importOlder, YUnicodeString& oldFolder,
                                YUnicodeString& oldInstallation) {
    for (;;) {
        if (!folder_.IsEmpty()) {
            YUnicodeString second;
            if (CheckAppConfigPathRedirect(applicationName_, nullptr, &BuildMigrateCommandLine,
                                           saveConfigPath_, &ShowMigrationWarning, folder_,
                                           second)) {
                return true;
            }
        }
        if (!PromptForConfigFolder(folder_)) {
            return false;
        }
        YUnicodeString installation;
        YUnicodeString older;
        // With no older configuration found, the answer and folders of an earlier round stay as
        // they were.
        if (OndrelConfigExists(installation, older)) {
            YReportMessageParams question(OND_I_IMPORT_OLDER_CONFIGURATION);
            question.AddInsert(older);
            importOlder =
                platform::AfxMessageBox(question.GetText(), platform::MB_YESNO) == platform::IDYES;
            oldFolder = older;
            oldInstallation = installation;
        }
    }
}

bool ConfigFolderChoice::PromptForConfigFolder(YUnicodeString& folder) {
    if (!canShowDialogs_) {
        YConsoleDestination::ConsolePrint(
            u"Ondrel: no configuration folder is set, and without a display none can be "
            u"chosen; name one with /F.\n");
        folder.Empty();
        return false;
    }
    YUnicodeString appData;
    // When there is no application-data folder, the dialog proposes what the caller passed in.
    if (GetAppDataFolder(appData)) {
        folder = CombinePath(appData, kProposedFolder);
    }
    ConfigFolderDialog dialog(folder, applicationName_, nullptr, nullptr);
    if (dialog.DoModal() != platform::IDOK) {
        folder.Empty();
        return false;
    }
    folder = dialog.GetPath();
    return true;
}

bool ConfigFolderChoice::MigrateRegistryConfiguration(YUnicodeString& folder) {
    YRegistryStoreFactory registry(platform::HKEY_CURRENT_USER, GetMakerRegistryRoot());
    YProfileStore store(true, &registry);
    YProfileKey key(store.GetRootKey(), applicationName_ + u"\\Global");
    YUnicodeString older;
    if (!key.GetString(u"Config Path", older) || older.IsEmpty()) {
        return true;
    }
    std::vector<std::u16string> arguments;
    YReportMessageParams report;
    BuildMigrateCommandLine(YUnicodeString(), arguments, report);
    if (!RunMigrate(arguments, saveConfigPath_, report)) {
        if (report.GetCode() != 0) {
            ShowMigrationWarning(report);
        }
        return false;
    }
    // RunMigrate does not hand the folder back, so it is read from the program's saved pointer. If
    // that is empty, Settle asks the user.
    folder = GetAppConfigPath(applicationName_);
    return true;
}

// Has the shape CheckAppConfigPathRedirect takes as a callback, hence the unused report and the
// constant true. Earlier contents of `arguments` are replaced. For "C:/Old" the result is
// "/Ondrel", "/Ondrel-config", "C:/Old", "C:/Old".
bool ConfigFolderChoice::BuildMigrateCommandLine(const YUnicodeString& oldFolder,
                                                 std::vector<std::u16string>& arguments,
                                                 YReportMessageParams&) {
    arguments = {u"/Ondrel"};
    if (!oldFolder.IsEmpty()) {
        const std::u16string folder = ToU16String(oldFolder);
        arguments.insert(arguments.end(), {u"/Ondrel-config", folder, folder});
    }
    return true;
}

// Being static, it cannot see canShowDialogs_: Ask tries the box first and prints the text if that
// returns 0.
void ConfigFolderChoice::ShowMigrationWarning(const YReportMessageParams& report) {
    Ask(report, platform::MB_OK | platform::MB_ICONWARNING);
}
