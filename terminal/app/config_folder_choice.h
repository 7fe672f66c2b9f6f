// ConfigFolderChoice: which configuration folder the program uses, worked out once at
// start-up before any setting is read, from the library's pieces (linkdesk/config/
// config_folder.h, older_edition_import.h and the folder dialog):
//   1. the "/F" folder (checked; never saved; further instances are given it too);
//   2. the folder "Config" beside the program when it holds "global.ini" (not saved);
//   3. the program's saved folder, then the one all products share;
//   4. on a U3 drive (U3_DEVICE_DOCUMENT_PATH set): its folder, where the store is installed
//      before the local configuration is offered to be copied there; nothing is saved,
//      redirected or imported then;
//   5. otherwise, with no folder yet, a configuration kept in the registry is moved by the
//      migration utility;
//   6. the folder's redirect is followed; where that fails the user chooses a folder in
//      the folder dialog (Cancel ends start-up), and is asked whether an older edition's
//      configuration should be imported (the last answer counts);
//   7. the folder is saved as the program's pointer (unless it came from "/F" or beside
//      the program), the store is installed on it, and only then the import runs, so that
//      the imported settings and sessions are read from and saved to the chosen folder.
// Installing the store drops the global configuration read before (from the registry):
// the next one comes from the chosen folder.
// The folder may hold path variables: it is kept as found, and substituted only to reach it.
//
// What it asks the user is a message box or the folder dialog on the calling (main)
// thread. Without a display (SetCanShowDialogs(false)) the folder dialog cannot be shown:
// needing it ends start-up with a message on standard error.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/strings.h"

class ConfigFolderChoice {
public:
    // The folder the dialog proposes below the application-data folder.
    static constexpr char16_t kProposedFolder[] = u"Yorlith/Ondrel/Config";

    // Given the settled folder with its path variables substituted, makes it the folder
    // configuration stores are opened in.
    using StoreInstaller = std::function<void(const YUnicodeString& expandedFolder)>;

    ConfigFolderChoice(const YUnicodeString& applicationName, const YUnicodeString& programFolder,
                       StoreInstaller installStore = {});

    void SetCanShowDialogs(bool canShow) { canShowDialogs_ = canShow; }

    // Steps 1 to 7; false when start-up must end (what went wrong has been shown), and then
    // no store was installed.
    bool Choose(const YUnicodeString& commandLineFolder);

    // The chosen folder as found (path variables kept) and as the store reaches it.
    const YUnicodeString& GetFolder() const { return folder_; }
    YUnicodeString GetExpandedFolder() const;

    // The folder a start with that "/F" value finds before it asks, migrates or checks for a
    // redirect (the U3 drive's folder, or steps 1 to 3 as found); empty when it finds none.
    // It only reads: it may run before the library knows the program's name, so the shared
    // pointer is not copied to the program's own here.
    YUnicodeString FolderFoundAtOnce(const YUnicodeString& commandLineFolder) const;

    // The folder dialog, proposing the application-data folder's "Yorlith/Ondrel/Config";
    // false (and the folder emptied) when the user cancelled or it cannot be shown.
    bool PromptForConfigFolder(YUnicodeString& folder);
    // Moves a configuration the registry keeps ("Global"/"Config Path" under the
    // application's key) with the migration utility; true with nothing to move, or with the
    // folder the utility made. False after a failure (a warning shows its report).
    bool MigrateRegistryConfiguration(YUnicodeString& folder);
    // The migration utility's arguments: "/Ondrel", and for an older folder
    // "/Ondrel-config" with the folder twice.
    static bool BuildMigrateCommandLine(const YUnicodeString& oldFolder,
                                        std::vector<std::u16string>& arguments,
                                        YReportMessageParams& report);
    // A warning box with the report's text.
    static void ShowMigrationWarning(const YReportMessageParams& report);

private:
    // Steps 1 to 3: the "/F" folder, the program folder's, the saved "Config Path" or the
    // shared one; `pinned` when it is one that is not saved as "Config Path" ("/F" or the
    // program folder's). False when the "/F" value is refused (`report` says why).
    // A probe (`readOnly`) writes nothing.
    bool FindFolder(const YUnicodeString& commandLineFolder, YUnicodeString& folder, bool& pinned,
                    YReportMessageParams& report, bool readOnly) const;
    // The store on the chosen folder, and no global configuration read before it.
    void InstallStore();
    // Step 4: the U3 drive's folder, and the offer to copy the local configuration there.
    static YUnicodeString U3Folder(const YUnicodeString& documents);
    void ChooseU3Folder(const YUnicodeString& documents);
    // Step 6: the redirect check, the dialog and the import question, until settled.
    bool Settle(bool& importOlder, YUnicodeString& oldFolder, YUnicodeString& oldInstallation);

    YUnicodeString applicationName_;
    YUnicodeString programFolder_;
    StoreInstaller installStore_;
    YUnicodeString folder_;
    bool saveConfigPath_ = true;
    bool canShowDialogs_ = true;
};
