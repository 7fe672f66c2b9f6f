// The configuration folder: the registry pointers, the "/F" check, the redirect check with
// the migration run, and the move onto a U3 drive.
#include "linkdesk/config/config_folder.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/file.h"
#include "foundation/path_variables.h"
#include "foundation/paths.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/sibling_programs.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/application_name.h"
#include "linkdesk/values/folder_utilities.h"
#include "platform/errors.h"
#include "platform/hex_digits.h"
#include "platform/shell_launch.h"
#include "platform/text.h"
#include "platform/trusted_files.h"
#include "profile/ini_file_store.h"
#include "profile/ini_key_path.h"
#include "profile/registry_store.h"

namespace {

// Finds, checks and records the folder that holds the configuration. Pointers to it live in the
// registry store, one per application name, and are read and written through ReadPointer and
// WritePointer. CheckAppConfigPathRedirect examines the chosen folder; for an older one it follows
// the redirect stored there, or runs the migration utility and then reads the redirect that run
// left behind. The folder strings of the caller are updated in place, and problems go to a
// callback. A flag for the whole process keeps the utility from being run twice.
constexpr char16_t kMakerKey[] = u"SOFTWARE\\Yorlith";
constexpr char16_t kConfigPathValue[] = u"Config Path";
constexpr char16_t kSharedPointerKey[] = u"Global";
constexpr char16_t kConfigFolderBesideProgram[] = u"Config";
constexpr char16_t kGlobalFile[] = u"global.ini";
constexpr char16_t kRedirectKey[] = u"YLTRedirect";
constexpr char16_t kRedirectValue[] = u"New Config Path";
constexpr char16_t kMigrateProgram[] = u"migrate";
constexpr char16_t kNoRegistryEditSwitch[] = u"/NoRegEdit";
constexpr char16_t kU3FormFolder[] = u"%u3doc%/Yorlith";
// The utility's answer when another copy of it runs.
constexpr platform::DWORD kMigrateAlreadyRunning = 183;

// None means no sign of a configuration, Older one that needs a redirect or a migration, and Valid
// one that can be used as it is.
enum class FolderContent { None, Older, Valid };

// The utility's full result code: the last line "migrate: code 0x<8 hex digits>" of its
// standard error, else its exit status.
platform::DWORD FullMigrateCode(const std::string& errorOutput, platform::DWORD exitStatus) {
    constexpr std::string_view kPrefix = "migrate: code 0x";
    std::string_view text(errorOutput);
    // Trailing newlines go first; otherwise the search for the last line would end at an empty
    // one.
    while (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    const std::size_t lineEnd = text.rfind('\n');
    const std::string_view line =
        lineEnd == std::string_view::npos ? text : text.substr(lineEnd + 1);
    // The line must match exactly, 16 characters of prefix and 8 digits, 24 in all. Anything else,
    // even a trailing space, falls back to the exit status.
    if (line.size() != kPrefix.size() + 8 || line.substr(0, kPrefix.size()) != kPrefix) {
        return exitStatus;
    }
    platform::DWORD code = 0;
    for (const char digit : line.substr(kPrefix.size())) {
        const int value = platform::HexDigitValue(digit);
        if (value < 0) {
            return exitStatus;
        }
        // Each digit moves the earlier ones up by 4 bits, and eight digits just fill the 32.
        // "0000012C" passes through 0x1 and 0x12 to 0x12C, which is 300; an 8-bit exit status
        // could carry only 44 of that.
        code = (code << 4) | static_cast<platform::DWORD>(value);
    }
    return code;
}

std::string Native(const YUnicodeString& path) {
    return platform::FromUtf16(ToU16View(path), platform::CP_UTF8);
}

bool IsUsableFolder(const YUnicodeString& folder) {
    return platform::IsFolderOfUser(Native(SubstitutePathVariables(folder)));
}

// The application's registry store: HKEY_CURRENT_USER "SOFTWARE\Yorlith".
YRegistryStoreFactory& MakerRegistry() {
    // Static because the stores are given its address; it is made on first use and outlives each
    // of them.
    static YRegistryStoreFactory factory(platform::HKEY_CURRENT_USER, kMakerKey);
    return factory;
}

YUnicodeString ReadPointer(const char16_t* keyName) {
    YProfileStore store(true, &MakerRegistry());
    YProfileKey key(store.GetRootKey(), YUnicodeString(keyName));
    YUnicodeString folder;
    key.GetString(kConfigPathValue, folder);
    return folder;
}

bool WritePointer(const YUnicodeString& keyName, const YUnicodeString& folder) {
    YProfileStore store(false, &MakerRegistry());
    YProfileKey key(store.GetRootKey(), keyName);
    // Success means that the value was set and flushed as well; after a failed set there is no
    // flush.
    return key.SetString(kConfigPathValue, folder) && key.Flush();
}

bool HasIndexFile(const YUnicodeString& folder) {
    // With the error code, a folder that cannot be opened gives an empty iteration instead of an
    // exception, and so counts as having no index file.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Native(folder), error)) {
        const std::string name = entry.path().filename().string();
        // The name needs something before the extension: "a.idx" and "A.IDX" count, a file called
        // just ".idx" does not.
        if (name.size() > 4 &&
            platform::CompareNoCase(
                platform::ToUtf16(name.substr(name.size() - 4), platform::CP_UTF8), u".idx") == 0) {
            return true;
        }
    }
    return false;
}

FolderContent ExamineFolder(YProfileKey& root, const YUnicodeString& folder) {
    YUnicodeString version;
    const bool hasGlobal = root.SubKeyExists(u"Global");
    // Once the "Global" key exists, the version alone decides, and index files are not looked at.
    // Both known versions are Valid, kOlderConfigVersion included; a missing version or any other
    // text makes the folder Older.
    if (hasGlobal) {
        YProfileKey global(root, u"Global");
        if (global.GetString(u"Version", version) &&
            (version == kOlderConfigVersion || version == kCurrentConfigVersion)) {
            return FolderContent::Valid;
        }
        return FolderContent::Older;
    }
    return HasIndexFile(folder) ? FolderContent::Older : FolderContent::None;
}

YUnicodeString ReadRedirect(YProfileKey& root) {
    YProfileKey redirect(root, kRedirectKey);
    YUnicodeString folder;
    redirect.GetString(kRedirectValue, folder);
    return folder;
}

void Tell(const ConfigReportCallback& notify, const YReportMessageParams& report) {
    // A code of 0 means that nothing was put into the report, so failures without a message stay
    // silent.
    if (notify && report.GetCode() != 0) {
        notify(report);
    }
}

// Takes the redirected folder when the user may use it: the pointer is saved when asked,
// and a second folder that was given follows.
bool FollowRedirect(const YUnicodeString& target, bool updateRegistry, YUnicodeString& folder,
                    YUnicodeString& secondFolder, const ConfigReportCallback& notify) {
    // The target is tested with its path variables replaced, but it is reported and stored as
    // written. It is not examined for a redirect of its own, so a single step is followed.
    if (!IsUsableFolder(target)) {
        YReportMessageParams report(LDK_E_CONFIG_FOLDER_UNUSABLE, GetLinkdeskModule());
        report.AddInsert(target);
        Tell(notify, report);
        folder.Empty();
        return false;
    }
    folder = target;
    // The outcome of saving is not passed on: the redirected folder is used for this run even if
    // the pointer could not be written.
    if (updateRegistry) {
        SaveAppConfigPath(folder, false);
    }
    // An empty second folder means that the caller gave none, so it stays empty.
    if (!secondFolder.IsEmpty()) {
        secondFolder = folder;
    }
    return true;
}

bool& MigrationStarted() {
    static bool started = false;
    return started;
}

}  // namespace

YUnicodeString GetAppConfigPathUnderExe(const char16_t* programFolder) {
    if (programFolder == nullptr || *programFolder == 0) {
        return YUnicodeString();
    }
    const YUnicodeString folder =
        CombinePath(YUnicodeString(programFolder), kConfigFolderBesideProgram);
    // The file is looked up without regard to case, so "Global.INI" is found too. A directory of
    // that name does not qualify.
    const YFileStatus global(FindEntryNoCase(folder, kGlobalFile, false));
    return global.Exists() && global.IsFile() ? folder : YUnicodeString();
}

YUnicodeString GetAppConfigPath(const char16_t* keyName) {
    const YUnicodeString folder = ReadPointer(keyName);
    // Variables are replaced only for the test; the folder comes back as it was stored, so a path
    // on a movable drive keeps its variable form.
    return !folder.IsEmpty() && IsUsableFolder(folder) ? folder : YUnicodeString();
}

YUnicodeString GetAppConfigPathAlpha() {
    const YUnicodeString folder = GetAppConfigPath(kSharedPointerKey);
    if (!folder.IsEmpty()) {
        // Copies the shared pointer to the application's own name, so that a later lookup under
        // that name finds the folder. Without force, a sibling's existing pointer is left as it
        // is.
        SaveAppConfigPath(folder, false);
    }
    return folder;
}

bool SaveAppConfigPath(const char16_t* folder, bool force) {
    const YUnicodeString value(folder != nullptr ? folder : u"");
    // The application's own pointer is overwritten in every case. A null folder stores an empty
    // text, which GetAppConfigPath treats as no pointer.
    bool saved = WritePointer(GetLibraryApplicationName(), value);
    YUnicodeString sibling;
    // A sibling program that already has a pointer keeps it unless force is set. The write stands
    // before && so that it happens even when the first one failed.
    if (IsIntegrated(sibling) && (force || ReadPointer(sibling).IsEmpty())) {
        saved = WritePointer(sibling, value) && saved;
    }
    return saved;
}

bool CheckAppConfigPathCommandLine(const char16_t* typed, YUnicodeString& folder,
                                   YReportMessageParams& report) {
    const YUnicodeString text(typed != nullptr ? typed : u"");
    YUnicodeString trimmed = text;
    // "/data/cfg//" becomes "/data/cfg", while the root folder "/" survives because the last
    // character is never removed.
    while (trimmed.GetLength() > 1 && trimmed[trimmed.GetLength() - 1] == u'/') {
        trimmed = trimmed.Left(trimmed.GetLength() - 1);
    }
    YReportMessageParams ignored;
    const YFileStatus status(trimmed);
    // The order matters: the full path is worked out only for an existing directory. Its own
    // report is dropped, as the one built below covers each way to fail and quotes the text as
    // typed, before trimming.
    if (!trimmed.IsEmpty() && status.Exists() && status.IsDirectory() &&
        GetFullPath(trimmed, folder, ignored)) {
        return true;
    }
    folder.Empty();
    report = YReportMessageParams(LDK_E_CONFIG_FOLDER_ARGUMENT_INVALID, GetLinkdeskModule());
    report.AddInsert(text);
    return false;
}

// Returns true with the folder unchanged when there is nothing to redirect, and true with the new
// folder after a redirect. On false the folder is empty, so the caller cannot go on with the old
// one by mistake.
bool CheckAppConfigPathRedirect(const char16_t*, const char16_t*,
                                const MigrationArgumentsCallback& migrationArguments,
                                bool updateRegistry, const ConfigReportCallback& notify,
                                YUnicodeString& folder, YUnicodeString& secondFolder) {
    if (folder.IsEmpty()) {
        return true;
    }
    // The store and the index file search need a real path, while the folder itself keeps its
    // variables for the messages and the utility's arguments.
    const YUnicodeString expanded = SubstitutePathVariables(folder);
    YIniFileStoreFactory factory(expanded);
    YProfileStore store(true, &factory);
    // A folder without any configuration passes here too, not just a valid one.
    if (ExamineFolder(store.GetRootKey(), expanded) != FolderContent::Older) {
        return true;
    }
    const YUnicodeString oldFolder = folder;
    const YUnicodeString redirect = ReadRedirect(store.GetRootKey());
    // A redirect that is already there means the utility need not run again.
    if (!redirect.IsEmpty()) {
        YReportMessageParams notice(LDK_I_CONFIG_REDIRECTED, GetLinkdeskModule());
        notice.AddInsert(oldFolder);
        notice.AddInsert(redirect);
        Tell(notify, notice);
        return FollowRedirect(redirect, updateRegistry, folder, secondFolder, notify);
    }
    std::vector<std::u16string> arguments;
    YReportMessageParams report;
    // Evaluated from left to right: the utility starts only when the callback exists and has
    // supplied the arguments. Without a callback the report stays empty, and Tell says nothing.
    if (!migrationArguments || !migrationArguments(oldFolder, arguments, report) ||
        !RunMigrate(arguments, updateRegistry, report)) {
        Tell(notify, report);
        folder.Empty();
        return false;
    }
    // The utility has written the redirect into the old folder meanwhile.
    YProfileStore migrated(true, &factory);
    const YUnicodeString written = ReadRedirect(migrated.GetRootKey());
    // An exit code of 0 is not enough: without a redirect the new folder is unknown, so this
    // counts as a failure.
    if (written.IsEmpty()) {
        report = YReportMessageParams(LDK_E_MIGRATE_NO_REDIRECT, GetLinkdeskModule());
        report.AddInsert(oldFolder);
        Tell(notify, report);
        folder.Empty();
        return false;
    }
    return FollowRedirect(written, updateRegistry, folder, secondFolder, notify);
}

bool RunMigrate(const std::vector<std::u16string>& arguments, bool updateRegistry,
                YReportMessageParams& report) {
    // A second call fails without touching the report, so the user is not told again by this
    // function.
    if (MigrationStarted()) {
        return false;
    }
    YUnicodeString program = CombinePath(GetApplicationFolder(), kMigrateProgram);
    std::vector<std::u16string> command{ToU16String(program)};
    if (!updateRegistry) {
        command.emplace_back(kNoRegistryEditSwitch);
    }
    command.insert(command.end(), arguments.begin(), arguments.end());
    platform::DWORD exitCode = 0;
    std::string errorOutput;
    const platform::DWORD error = platform::RunProgram(command, exitCode, errorOutput);
    if (error != platform::ERROR_SUCCESS) {
        YReportMessageParams reason(error);
        report = YReportMessageParams(LDK_E_MIGRATE_FAILED, GetLinkdeskModule());
        report.AddInsert(reason.GetSingleLineText());
        return false;
    }
    // Set once the utility has run, whatever its exit code. A start that failed returned earlier
    // and may be tried again; a run that ended in an error may not.
    MigrationStarted() = true;
    if (exitCode == 0) {
        return true;
    }
    if (exitCode == kMigrateAlreadyRunning) {
        report = YReportMessageParams(LDK_E_MIGRATE_ALREADY_RUNNING, GetLinkdeskModule());
    } else {
        // The exit status holds 8 bits; the utility's full code follows on standard error.
        report = YReportMessageParams(LDK_E_MIGRATE_EXIT_CODE, GetLinkdeskModule());
        report.AddFormattedInsert(u"%1!d!", FullMigrateCode(errorOutput, exitCode));
    }
    return false;
}

void ForgetMigrationRunForTesting() {
    // Lets a test call RunMigrate more than once in one process.
    MigrationStarted() = false;
}

void LinkdeskDllMigrateConfigsToU3() {
    ConnectProtocolTable& table = GetConnectProtocolTable();
    for (int i = 0; i < table.GetSize(); ++i) {
        table[i].onConfigFolderMoved();
    }
    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    {
        // Held from the first read to the save, so the settings change as one step for others who
        // take this lock; it is released before the session files are handled.
        YLock lock(global.Get());
        const YUnicodeString menuFile = global->Get(opt::global::MenuToolbarFile);
        if (!menuFile.IsEmpty()) {
            // The variables are replaced to reach the file. When it is missing, or no path comes
            // back from the copy, the setting keeps its old value.
            const YUnicodeString source = SubstitutePathVariables(menuFile);
            if (YFileStatus(source).Exists()) {
                const YUnicodeString copy = CopyFileIntoFolder(source, kU3FormFolder);
                if (!copy.IsEmpty()) {
                    global->Set(opt::global::MenuToolbarFile, copy);
                }
            }
        }
        // The sound files are not copied as the menu file is; their settings are emptied, so none
        // points to a path off the drive.
        global->Set(opt::global::ConnectSoundFile, YUnicodeString());
        global->Set(opt::global::DisconnectSoundFile, YUnicodeString());
        global->Set(opt::global::TransferCompleteSoundFile, YUnicodeString());
        global->Set(opt::global::ErrorSoundFile, YUnicodeString());
        global->Save();
    }
    SessionConfig::CopySessionFilesAndUpdatePaths();
}
