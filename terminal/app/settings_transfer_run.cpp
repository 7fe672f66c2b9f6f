// The settings export and import runs.
#include "terminal/app/settings_transfer_run.h"

#include "foundation/console_destination.h"
#include "foundation/report_router.h"
#include "linkdesk/config/global_config.h"
#include "profile/import_export_settings.h"
#include "terminal/app/plugin_services.h"

namespace {

// The key the import reads from the document. It is spelled with a capital, unlike the category
// "global" that the transfer is asked for.
constexpr char16_t kSettingsKey[] = u"Global";
constexpr char16_t kSettingsVersion[] = u"6.0";

// The program's part of the settings: the global options, forced whole into the document,
// and merged from it into the live options on import.
class ImportExportOndrelSettings final : public YImportExportSettings {
public:
    ImportExportOndrelSettings()
        : YImportExportSettings(GetProfileStoreFactory(), kSettingsKey, GetAppName(),
                                kSettingsVersion) {}

protected:
    void PrepareLog(YFileDestination&) override {}
    bool BeginTransfer(const YCategorySet&) override { return false; }
    void EndTransfer() override {}
    bool ImportSettings(const YCategorySet& categories, YProfileKey& documentKey,
                        const YUnicodeString&, const YUnicodeString&) override {
        // Without the "global" category nothing is saved or merged.
        if (categories.Lookup(YString("global")) == nullptr) {
            return false;
        }
        // The live options are written out before the merge changes them, and again afterwards so
        // that the merged values reach the store. Only the second save decides the result.
        SaveGlobalConfig(true);
        YProfileKey imported(documentKey, kSettingsKey);
        MergeGlobalConfig(imported);
        return SaveGlobalConfig(true);
    }
    void ImportExtra(const YCategorySet&, YProfileKey&) override {}
    void GetImportFileNames(const YCategorySet&, YNameSet&) override {}
    void OnFileImported(const YUnicodeString&, const YUnicodeString&) override {}
    void GetFolderSecurity(YSecurityDescriptor&) override {}
    void OnSettingsImported() override {}
    void ExportSettings(const YCategorySet& categories, YProfileStore&, YProfileKey& documentKey,
                        const YUnicodeString& configName) override {
        if (categories.Lookup(YString("global")) == nullptr) {
            return;
        }
        YProfileKey exported(documentKey, configName);
        YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        // Held until the function returns, so that the options are written under their lock and no
        // other holder of it can change them halfway.
        YLock lock(global.Get());
        global->Save(&exported, true);
    }
    void ExportExtra(const YCategorySet&, YProfileKey&) override {}
    void GetExportFiles(const YCategorySet&, YNameSet&) override {}
};

// Runs the operation with the console on the calling thread's router meanwhile.
template <class Operation>
int RunWithConsole(Operation operation) {
    // The console lives on this stack frame while the router keeps a pointer to it, so every path
    // must remove it before returning.
    YConsoleDestination console;
    console.AddTopic(200, u"info");
    console.AddTopic(201, u"warn");
    console.AddTopic(202, u"err");
    YReportMessageRouter* router = GetThreadReportMessageRouter();
    // Without a router the transfer still runs and the exit code still tells its result, but the
    // console is not attached to receive reports.
    if (router != nullptr) {
        router->AddDestination(&console);
    }
    YCategorySet parts(kTransferSetBuckets);
    // The one category asked for, spelled as ImportSettings and ExportSettings look it up.
    parts.SetAt(YString("global"), true);
    // Declared outside the block because its code is read after the settings object has gone.
    YReportMessageParams report;
    {
        ImportExportOndrelSettings settings;
        operation(settings, parts, report);
        // The transfer's log ends with its "complete" line when the object goes, even after
        // a failure; the console has shown the failure and does not claim completion.
        if (router != nullptr && report.GetCode() != 0) {
            router->RemoveDestination(&console);
            // Null marks the console as removed already, so the removal after the block is
            // skipped.
            router = nullptr;
        }
    }
    // After a success the console stays until the settings object has gone, so that the closing
    // line of the log is still printed.
    if (router != nullptr) {
        router->RemoveDestination(&console);
    }
    return report.GetCode() != 0 ? SettingsTransferRun::kFailedExitCode : 0;
}

}  // namespace

// The lambda may hold the file by reference because RunWithConsole calls it before returning.
int SettingsTransferRun::Export(const YUnicodeString& file) {
    return RunWithConsole(
        [&file](ImportExportOndrelSettings& settings, const YCategorySet& parts,
                YReportMessageParams& report) { settings.Export(file, parts, report); });
}

int SettingsTransferRun::Import(const YUnicodeString& file) {
    return RunWithConsole([&file](ImportExportOndrelSettings& settings, const YCategorySet& parts,
                                  YReportMessageParams& report) {
        settings.Import(file, parts, YUnicodeString(), report);
    });
}
