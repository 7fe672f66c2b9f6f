// The configuration folder: where a program finds it, how a folder named with "/F" is
// checked, the redirect that the migration utility leaves in an older folder (or the run of
// that utility when there is none yet), the pointer kept in the registry for the program
// and its integrated sibling, and the move of a configuration onto a U3 drive. The order in
// which a program tries these is its own start-up's (each operation stands alone).
//
// The pointer is the string "Config Path" of HKEY_CURRENT_USER "SOFTWARE\Yorlith\<name>",
// where the name is a product's or application's, or "Global" for the one all products
// share. A folder holds:
//   - a valid configuration when its store's key "Global" has a "Version" equal to one of
//     the configuration tags (linkdesk_setup.h);
//   - an older configuration when it has a "*.idx" file, or a key "Global" without a valid
//     "Version";
//   - no configuration otherwise.
//
// Folder names from the registry and from a redirect are outside input: such a folder is
// used only when it is an absolute path of a folder the user owns or may write
// (platform::IsFolderOfUser), after its path variables are substituted. Paths are native;
// a folder may keep path variables ("%u3doc%"), which are substituted only to reach it.
//
// Everything runs on the main thread during start-up (the option pages may also read and
// save the pointer); RunMigrate blocks until the utility ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/strings.h"

// The folder "Config" beside the program when it holds "global.ini", else empty.
YUnicodeString GetAppConfigPathUnderExe(const char16_t* programFolder);

// The "Config Path" of that key name; empty when it is not set, or names no folder the
// user may use.
YUnicodeString GetAppConfigPath(const char16_t* keyName);

// The shared pointer ("Global"); when it is set it is also saved as the application's own
// (SaveAppConfigPath with force false).
YUnicodeString GetAppConfigPathAlpha();

// Writes the folder as the application's pointer (the name given to LinkdeskDllInit); when
// the installation is integrated, also as the sibling's: always with `force`, otherwise
// only while the sibling's pointer is empty. False when a pointer could not be written.
bool SaveAppConfigPath(const char16_t* folder, bool force);

// Checks a folder typed by the user with "/F": trailing separators are removed (never the
// root itself) and the folder is made absolute against the current folder; true when it is
// an existing folder, else 0xE109001A with the text as typed.
bool CheckAppConfigPathCommandLine(const char16_t* typed, YUnicodeString& folder,
                                   YReportMessageParams& report);

// The migration callback: asked for the arguments of the migration utility for an older
// folder that has no redirect; false when the user declined (the report may say why).
using MigrationArgumentsCallback =
    std::function<bool(const YUnicodeString& oldFolder, std::vector<std::u16string>& arguments,
                       YReportMessageParams& report)>;
// Shows a notice or warning of the redirect check to the user.
using ConfigReportCallback = std::function<void(const YReportMessageParams& report)>;

// Follows a folder's redirect (the folder argument is read and may be replaced):
//   - an empty folder, a folder with no configuration and one with a valid configuration:
//     true, unchanged;
//   - an older configuration with a redirect ("YLTRedirect"/"New Config Path"): notice
//     0x61090019 (old and new folder) to `notify`; the folder becomes the new one, which
//     is saved as the pointer when `updateRegistry` (force false); a non-empty
//     `secondFolder` becomes it too; true;
//   - an older configuration without one: `migrationArguments` is asked, then RunMigrate
//     runs; after a successful run the redirect the utility wrote is followed as above
//     (without the notice). When either fails, or the utility wrote no usable redirect
//     (0xE1090041), the folder is emptied and the result is false.
// A redirect naming no folder the user may use fails the same way (0xE1090042).
// The first two arguments are not used.
bool CheckAppConfigPathRedirect(const char16_t* applicationName, const char16_t* versionText,
                                const MigrationArgumentsCallback& migrationArguments,
                                bool updateRegistry, const ConfigReportCallback& notify,
                                YUnicodeString& folder, YUnicodeString& secondFolder);

// Runs the migration utility ("migrate" in the program's folder) with "/NoRegEdit" when
// the registry pointer must not be written, then the arguments, each passed as it is, and
// waits for it. At most once per process (a later call is false without a report).
// Exit code 0: true. 183: 0xE109001B. Any other code: 0xE1090040 with the utility's full
// result code, which it writes as the last line of its standard error ("migrate: code
// 0xE10D0019"; an exit status holds only 8 bits), else with the exit code. A utility that
// cannot be started: 0xE109001C with the system's text.
bool RunMigrate(const std::vector<std::u16string>& arguments, bool updateRegistry,
                YReportMessageParams& report);
// For tests, which run the utility more than once in one process: forgets that it ran.
void ForgetMigrationRunForTesting();

// After the configuration folder was copied onto the U3 drive: every protocol row's
// folder-move hook, in table order; the global "Menu Toolbar File" copied into the U3
// folder ("%u3doc%/Yorlith") and pointed there; the four sound files emptied; the global
// options saved; the session files copied and the sessions pointed at the copies.
void LinkdeskDllMigrateConfigsToU3();
