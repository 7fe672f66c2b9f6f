// The silent migrator: the check of the two folders and the migration itself.
#include <filesystem>
#include <memory>

#include "foundation/file.h"
#include "foundation/paths.h"
#include "linkdesk/config/firewall_migration.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/protocol_loader.h"
#include "linkdesk/config/protocol_plugin_interface.h"
#include "linkdesk/config/protocol_products.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/config/sibling_programs.h"
#include "migrate/folder_copy.h"
#include "migrate/folder_paths.h"
#include "migrate/messages.h"
#include "migrate/migrate_module.h"
#include "migrate/migration_log_file.h"
#include "migrate/migrator.h"
#include "migrate/owner_thread_resolver.h"
#include "migrate/path_fixer.h"
#include "migrate/profile_factory_helper.h"
#include "migrate/simple_router.h"
#include "migrate/version_text.h"
#include "platform/registry/registry.h"
#include "platform/text.h"
#include "profile/ini_file_store.h"
#include "profile/registry_store.h"

namespace {

constexpr char16_t kMakerKey[] = u"SOFTWARE\\Yorlith";
constexpr char16_t kConfigPathValue[] = u"Config Path";
constexpr char16_t kStatusValue[] = u"Migration Status v3.1";
constexpr char16_t kProductsInsert[] = u"Ondrel/Quelltern";
// Validate takes 2 or 3 for a migrated destination and answers other stored values as an
// incomplete migration, so a run that stops after this mark is recognised later.
constexpr platform::DWORD kStatusStarted = 1;
constexpr platform::DWORD kStatusFinished = 2;

// Key names opened through this factory are relative to the maker's key. The static keeps the
// factory alive after the call, because the stores are given its address.
YRegistryStoreFactory& MakerRegistry() {
    static YRegistryStoreFactory factory(platform::HKEY_CURRENT_USER, kMakerKey);
    return factory;
}

// Replaces whatever the report held and leaves an empty insert out. The cast makes a code such as
// 0xE10D0004 negative, so callers must compare with 0 and not test for a positive value.
int Fail(YReportMessageParams& report, platform::DWORD code, const YUnicodeString& insert) {
    report = YReportMessageParams(code, GetMigrateModule());
    if (!insert.IsEmpty()) {
        report.AddInsert(insert);
    }
    return static_cast<int>(code);
}

// For the steps of Migrate, which have no report parameter to fill: the message goes straight to
// the router and the code is handed back to return.
int ReportCritical(platform::DWORD code, const YUnicodeString& insert) {
    YReportMessageParams report;
    Fail(report, code, insert);
    ReportMessage(kTopicCritical, report);
    return static_cast<int>(code);
}

bool IsMissingOrEmpty(const YUnicodeString& folder) {
    std::error_code error;
    const std::filesystem::path path(NativePath(folder));
    if (!std::filesystem::exists(path, error)) {
        return true;
    }
    // The directory test comes first because is_empty also accepts a file of zero length; a plain
    // file must count as an existing destination.
    return std::filesystem::is_directory(path, error) && std::filesystem::is_empty(path, error);
}

// The status in the default store (the destination's).
void WriteStatus(platform::DWORD status) {
    // Names no factory and so writes through the program's default, which means it may run only
    // while the helper in Migrate is in scope.
    YProfileStore store;
    YProfileKey global(store.GetRootKey(), u"Global");
    global.SetDword(kStatusValue, status);
    global.Flush();
}

}  // namespace

YUnicodeString GetRegisteredOlderFolder(bool withGlobalSubkey) {
    YProfileStore store(true, &MakerRegistry());
    YProfileKey key(store.GetRootKey(),
                    YUnicodeString(withGlobalSubkey ? u"Ondrel\\Global" : u"Ondrel"));
    YUnicodeString folder;
    key.GetString(kConfigPathValue, folder);
    return folder;
}

YUnicodeString GetProgramFolder() {
    return GetModuleDirectory();
}

// Only kProductQuelltern is remembered as loaded, and only after success, so a failed load is
// tried again on the next call.
int LoadProtocols(int product, const YUnicodeString& folder) {
    static bool loaded = false;
    if (product == kProductQuelltern && loaded) {
        return 0;
    }
    SetCurrentAppProductID(product);
    YAppFnTable services;
    services.GetProfileStoreFactory = GetDefaultProfileStoreFactory;
    services.GetReportMessageRouter = GetMigrateRouter;
    services.GetAppName = [] { return u""; };
    services.GetVersionText = GetMigrateVersionText;
    // The resolver is fetched now, while the factory and router are passed as functions. It must
    // therefore be set before this call; a later change does not reach this table.
    services.hostnameResolver = GetMigrateHostnameResolver();
    bool interactive = true;
    YReportMessageParams report;
    // Only a result above 0 is success; zero and negative results both end in the critical report
    // below.
    if (LoadProductConnectionProtocolDlls(product, folder, services, nullptr, interactive, report) >
        0) {
        loaded = loaded || product == kProductQuelltern;
        return 0;
    }
    ReportMessage(kTopicCritical, report);
    return static_cast<int>(report.GetCode());
}

// Both folders are normalised once here, so the checks, the copy, the messages and the written
// records use the same spelling.
OndrelMigrator::OndrelMigrator(const YUnicodeString& source, const YUnicodeString& destination,
                               bool updateRegistry)
    : Migrator(updateRegistry),
      source_(NormaliseFolder(source)),
      destination_(NormaliseFolder(destination)) {}

// Migrate does not repeat these tests, so the caller has to run them first. The report is cleared
// at the start, so 0 comes with no message left over from an earlier check.
int OndrelMigrator::Validate(YReportMessageParams& report) {
    report = YReportMessageParams();
    if (source_.IsEmpty() || !YFileStatus(source_).Exists()) {
        return Fail(report, MIG_E_FOLDER_NOT_FOUND, source_);
    }
    // Must precede the empty test: with source /cfg and a missing destination /cfg/new, that test
    // would answer valid and the copy would then run into its own source.
    if (FoldersOverlap(destination_, source_)) {
        return Fail(report, MIG_E_SAME_FOLDER, destination_);
    }
    if (IsMissingOrEmpty(destination_)) {
        return 0;
    }
    // From here on every return is a failure, since a destination with content is never accepted;
    // the remaining tests only choose the message. An unset registry value skips the comparison.
    const YUnicodeString registered = GetRegisteredOlderFolder(false);
    if (!registered.IsEmpty() && IsSameFolder(destination_, registered)) {
        return Fail(report, MIG_E_REGISTERED_FOLDER, YUnicodeString());
    }
    // A factory of its own, passed explicitly, lets the check read the destination without
    // touching the program's default.
    YIniFileStoreFactory factory(destination_);
    YProfileStore store(true, &factory);
    platform::DWORD status = 0;
    if (!store.GetRootKey().SubKeyExists(u"Global")) {
        return Fail(report, MIG_E_DESTINATION_EXISTS, destination_);
    }
    YProfileKey global(store.GetRootKey(), u"Global");
    if (!global.GetDword(kStatusValue, status)) {
        return Fail(report, MIG_E_DESTINATION_EXISTS, destination_);
    }
    if (status == 2 || status == 3) {
        return Fail(report, MIG_E_DESTINATION_MIGRATED, destination_);
    }
    return Fail(report, MIG_E_INCOMPLETE_MIGRATION, destination_);
}

int OndrelMigrator::CopyConfiguration() {
    const FolderCopyResult copy = CopyFolderContents(source_, destination_);
    if (!copy.succeeded) {
        return ReportCritical(MIG_E_COPY_FAILED, YUnicodeString());
    }
    // Files that had to take another name are only reported, one message with both names for each;
    // they do not fail the copy.
    for (const auto& [from, to] : copy.renamed) {
        YReportMessageParams report(MIG_I_FILE_RENAMED, GetMigrateModule());
        report.AddInsert(from);
        report.AddInsert(to);
        ReportMessage(kTopicInformation, report);
    }
    return 0;
}

int OndrelMigrator::Migrate() {
    if (!CreateFolderRecursive(destination_)) {
        return ReportCritical(MIG_E_CREATE_DESTINATION, destination_);
    }
    // Declared before the helper and the log, so it is destroyed after them: the default is
    // withdrawn while the factory still exists.
    auto factory = std::make_unique<YIniFileStoreFactory>(destination_);
    const ProfileStoreFactoryHelper helper(factory.get());
    // A global configuration read before (through no factory) must not be saved here.
    ResetGlobalConfig();
    LogFileDestination log(GetMigrateRouter());
    if (!log.Open(destination_)) {
        const int code = ReportCritical(MIG_E_CREATE_LOG, destination_);
        // The folder exists by now, so it is marked even though nothing was copied.
        WriteStatus(kStatusStarted);
        return code;
    }
    ReportMessage(kTopicWizardInformation, MIG_I_LOG_FILE, log.GetPath());
    {
        YReportMessageParams started(MIG_I_STARTED, GetMigrateModule());
        started.AddInsert(kProductsInsert);
        ReportMessage(kTopicInformation, started);
        YReportMessageParams copying(MIG_I_COPYING, GetMigrateModule());
        copying.AddInsert(source_);
        copying.AddInsert(destination_);
        ReportMessage(kTopicInformation, copying);
    }
    if (const int code = CopyConfiguration(); code != 0) {
        WriteStatus(kStatusStarted);
        return code;
    }
    // Until the finished mark, an early return leaves status 1 behind. If the plug-ins fail to
    // load, for example, the next Validate of this folder answers MIG_E_INCOMPLETE_MIGRATION.
    WriteStatus(kStatusStarted);
    if (const int code = LoadProtocols(kProductQuelltern, GetProgramFolder()); code != 0) {
        return code;
    }
    ReportMessage(kTopicInformation,
                  YReportMessageParams(MIG_I_GLOBAL_CONFIGURATION, GetMigrateModule()));
    {
        YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(global.Get());
        // The flag is tested and set under one lock together with the move, so the settings are
        // not moved again once it is set. The block ends the lock before the paths are fixed.
        if (!global->Get(opt::global::QltnFirewallMigrated)) {
            MigrateQLTNFirewall();
            global->Set(opt::global::QltnFirewallMigrated, true);
            ReportMessage(kTopicInformation,
                          YReportMessageParams(MIG_I_FIREWALL_MIGRATED, GetMigrateModule()));
        }
    }
    const YUnicodeString programFolder = GetProgramFolder();
    FixGlobalPaths(PathFixer(source_, destination_), programFolder);
    {
        YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(global.Get());
        // Stores the firewall flag and the fixed global paths together.
        global->Save();
    }
    ReportMessage(kTopicInformation,
                  YReportMessageParams(MIG_I_SESSION_DATABASE, GetMigrateModule()));
    // The three members have the same type, so a swapped order would still compile: old folder,
    // new folder, program folder. The address travels as void* and must point to exactly this
    // type.
    SessionStepContext context{source_, destination_, programFolder};
    SessionDatabase::EnumAllSessions(FixSessionPaths, &context);
    // Lets go of the configuration read from the destination before its factory goes away at the
    // end of this method.
    ResetGlobalConfig();
    // Set only after all paths are fixed, and before the records, so the registry and the redirect
    // never point to an unfinished folder.
    WriteStatus(kStatusFinished);
    WriteRecords();
    ReportMessage(kTopicInformation, YReportMessageParams(MIG_I_FINISHED, GetMigrateModule()));
    return 0;
}

// The two records are independent: a failure of the first is reported and the second is still
// tried.
void OndrelMigrator::WriteRecords() {
    if (updateRegistry_) {
        YProfileStore store(false, &MakerRegistry());
        // Without Quelltern the pointer goes to the value that Validate reads through
        // GetRegisteredOlderFolder(false), so the new folder is from then on refused as a
        // destination.
        YProfileKey key(store.GetRootKey(),
                        YUnicodeString(IsQuellternInstalled() ? u"Quelltern" : u"Ondrel"));
        if (!key.SetString(kConfigPathValue, destination_) || !key.Flush()) {
            ReportMessage(kTopicWarning, key.GetLastErrorParams());
        }
    }
    // The default factory still stands for the destination here, so the source needs one of its
    // own.
    YIniFileStoreFactory sourceFactory(source_);
    YProfileStore store(false, &sourceFactory);
    YProfileKey redirect(store.GetRootKey(), YUnicodeString(u"YLTRedirect"));
    if (!redirect.SetString(u"New Config Path", destination_) || !redirect.Flush()) {
        ReportMessage(kTopicWarning, redirect.GetLastErrorParams());
    }
}
