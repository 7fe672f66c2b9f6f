// The settings export and import: the order of their steps, the log, and the install
// folder recorded in export documents.
#include "profile/import_export_settings.h"

#include <memory>

#include "foundation/file.h"
#include "foundation/messages.h"
#include "foundation/paths.h"
#include "foundation/report_router.h"
#include "platform/errors.h"
#include "profile/install_config.h"
#include "profile/transfer_reports.h"

using namespace platform;

namespace {

// Runs an export or import as a fixed sequence: open the log, check the files, let the subclass
// hooks copy the settings, then move the data files. The steps share the names from
// MakeTransferFileNames and the caller's report, which is cleared once the log is open. The XML
// document is open only inside an inner block of each operation; what is needed after it, such as
// the install folders and file entries of an import, is held in locals declared outside. The log
// stays open after Export or Import returns, until the next operation or the destructor finishes
// it.
constexpr char16_t kInstallKey[] = u"Install";

// The log of the operation in progress, one for the whole process, and the object whose
// operation it is.
std::unique_ptr<YFileDestination> transferLog;
// Set exactly while transferLog holds a log. It cannot dangle, because the owner's destructor runs
// FinishLog, which clears it.
YImportExportSettings* transferLogOwner = nullptr;

// The install folder of the key, "" when it has none.
YUnicodeString InstallFolderOf(YProfileKey& key) {
    YUnknownPointer<InstallConfig> config(new InstallConfig(&key), true);
    return config->MainDirectory.GetValue();
}

}  // namespace

YImportExportSettings::YImportExportSettings(YProfileStoreFactory* factory,
                                             const YUnicodeString& configName,
                                             const YUnicodeString& rootName,
                                             const YUnicodeString& version)
    : factory_(factory), configName_(configName), rootName_(rootName), version_(version) {}

// The subclass part is already destroyed here, so FinishLog must not call any of the virtual
// hooks.
YImportExportSettings::~YImportExportSettings() {
    FinishLog();
}

// --- The log -------------------------------------------------------------------------------

void YImportExportSettings::StartLog(const YUnicodeString& logPath,
                                     const YUnicodeString& documentPath, bool import) {
    // Another object's log still open is finished first: the slot holds one log.
    if (transferLogOwner != nullptr) {
        // This also covers a second operation on the same object. It has to come before the
        // members below are overwritten, since the closing line still needs the old path and
        // direction.
        transferLogOwner->FinishLog();
    }
    transferLogOwner = this;
    logOpen_ = true;
    import_ = import;
    transferPath_ = documentPath;
    transferLog = std::make_unique<YFileDestination>(nullptr);
    transferLog->AddTopic(200, u"info");
    transferLog->AddTopic(201, u"warn");
    transferLog->AddTopic(202, u"err");
    transferLog->AddTopic(800, u"valid");
    // The hook runs after the topics are added and before the file is opened, so it can still
    // change how the log is set up.
    PrepareLog(*transferLog);
    transferLog->OpenFile(logPath);
    if (YReportMessageRouter* router = GetThreadReportMessageRouter()) {
        // The router gets a plain pointer while transferLog keeps ownership, so the destination
        // must be removed from the router before it is destroyed. Without a router on this thread
        // the log file is opened but receives no reports.
        router->AddDestination(transferLog.get());
    }
}

// Has to run on the thread that started the log, because the router is looked up per thread.
void YImportExportSettings::FinishLog() {
    // An object that ran nothing, or whose log another object's StartLog already finished, stops
    // here. Without this check its destructor would close a log that now belongs to someone else.
    if (!logOpen_) {
        return;
    }
    logOpen_ = false;
    if (import_) {
        // Published while the destination is still attached, so that it becomes the last line of
        // the log.
        PublishTransferReport(200, YRK_I_IMPORT_COMPLETE, {transferPath_, configName_});
    } else {
        PublishTransferReport(200, YRK_I_EXPORT_COMPLETE, {configName_, transferPath_});
    }
    if (YReportMessageRouter* router = GetThreadReportMessageRouter()) {
        router->RemoveDestination(transferLog.get());
    }
    transferLog.reset();
    transferLogOwner = nullptr;
}

// --- Export --------------------------------------------------------------------------------

bool YImportExportSettings::Export(const YUnicodeString& path, const YCategorySet& categories,
                                   YReportMessageParams& report) {
    const YTransferFileNames names = MakeTransferFileNames(path);
    StartLog(names.log, names.document, false);
    PublishTransferReport(200, YRK_I_EXPORT_STARTED, {configName_, names.document});
    report.Reset(0);

    YProfileStore liveStore(factory_);
    if (!liveStore.GetRootKey().SubKeyExists(configName_)) {
        FillTransferReport(report, YRK_E_EXPORT_INVALID_CONFIG, {configName_});
        ReportMessage(202, report);
        return false;
    }
    if (YFileStatus(names.document).Exists()) {
        // The previous document becomes the backup; a failure here stops nothing.
        DeleteFilePath(names.backup);
        ReplaceFile(names.document, names.backup);
    } else {
        YFile probe;
        // CREATE_NEW tests that the document can be created before any settings are read. The
        // empty probe file is deleted again, so the XML store does not find it.
        if (!probe.Open(names.document, GENERIC_WRITE, CREATE_NEW)) {
            FillTransferReport(report, YRK_E_EXPORT_INVALID_PATH, {names.document});
            ReportMessage(202, report);
            return false;
        }
        probe.Close();
        DeleteFilePath(names.document);
    }
    // Called only once the path has proved usable, so the failures above return without starting
    // the subclass's transfer.
    const bool extra = BeginTransfer(categories);
    {
        YXmlFileStoreFactory documentFactory(names.folder, rootName_, version_);
        YProfileStore documentStore(false, &documentFactory);
        YProfileKey documentKey(documentStore.GetRootKey(), names.baseName);
        if (documentKey.GetLastErrorParams().GetCode() != 0) {
            report.Assign(&documentKey.GetLastErrorParams());
            ReportMessage(202, report);
            return false;
        }
        ExportSettings(categories, liveStore, documentKey, configName_);
        if (extra) {
            ExportExtra(categories, documentKey);
        }
        ExportInstallFolder(liveStore, documentKey);
        // The cast is unchecked: it relies on documentStore being built on the XML factory, whose
        // keys are YXmlFileKey objects.
        auto* key = static_cast<YXmlFileKey*>(documentKey.GetPrivateKey());
        if (!key->Flush()) {
            FillTransferReport(report, YRK_E_EXPORT_INVALID_PATH, {names.document});
            ReportMessage(202, report);
            // The caller's report keeps the general path error; the key's own error, with the
            // actual cause, goes only to the router.
            ReportMessage(202, key->GetLastErrorParams());
            return false;
        }
    }
    // Runs after the flush and outside the block, because the entries are added to the saved
    // document by its path.
    const bool exported = ExportDataFiles(categories, names.document, report);
    if (extra) {
        EndTransfer();
    }
    return exported;
}

// --- Import --------------------------------------------------------------------------------

bool YImportExportSettings::Import(const YUnicodeString& path, const YCategorySet& categories,
                                   const YUnicodeString& targetInstallFolder,
                                   YReportMessageParams& report) {
    const YTransferFileNames names = MakeTransferFileNames(path);
    StartLog(names.log, names.document, true);
    PublishTransferReport(200, YRK_I_IMPORT_STARTED, {names.document, configName_});
    report.Reset(0);

    const YFileStatus status(names.document);
    // A folder that happens to be named "<base>.xml" is refused like a missing document.
    if (!status.Exists() || status.IsDirectory()) {
        FillTransferReport(report, YRK_E_IMPORT_INVALID_FILENAME, {names.document});
        ReportMessage(202, report);
        return false;
    }
    const bool extra = BeginTransfer(categories);
    YUnicodeString target;
    YUnicodeString recorded;
    YNameSet fileNames(kTransferSetBuckets);
    YXmlFileKey::FileInfoList entries(3, 2, 0);
    bool imported = false;
    {
        YXmlFileStoreFactory documentFactory(names.folder, rootName_, version_);
        YProfileStore documentStore(true, &documentFactory);
        YProfileKey documentKey(documentStore.GetRootKey(), names.baseName);
        if (documentKey.GetLastErrorParams().GetCode() != 0) {
            report.Assign(&documentKey.GetLastErrorParams());
            ReportMessage(202, report);
            return false;
        }
        if (!CheckInstallFolder(documentKey, names.document, targetInstallFolder, target, recorded,
                                report)) {
            return false;
        }
        // Everything is read before the subclass changes anything.
        if (!LoadImportEntries(categories, names.document, fileNames, entries, report)) {
            ReportMessage(202, report);
            return false;
        }
        imported = ImportSettings(categories, documentKey, target, recorded);
        if (extra) {
            ImportExtra(categories, documentKey);
        }
    }
    // Works from the entries in memory, with the document already closed. Failures here are
    // published as warnings and do not change the result of the import.
    ImportDataFiles(fileNames, entries, target, recorded);
    if (imported) {
        OnSettingsImported();
    }
    if (extra) {
        EndTransfer();
    }
    // True even when ImportSettings imported nothing; that result only decides whether
    // OnSettingsImported is called.
    return true;
}

// --- The install folder --------------------------------------------------------------------

YUnicodeString YImportExportSettings::GetInstallFolder(YProfileStore& store) {
    YUnicodeString folder;
    {
        YProfileKey install(store.GetRootKey(), kInstallKey);
        folder = InstallFolderOf(install);
    }
    if (folder.IsEmpty()) {
        YProfileKey install(store.GetRootKey(), configName_ + u"\\" + kInstallKey);
        folder = InstallFolderOf(install);
    }
    // Normalized so that the export records the same form that CheckInstallFolder later compares
    // with.
    return NormalizeFolderPath(folder);
}

void YImportExportSettings::ExportInstallFolder(YProfileStore& liveStore,
                                                YProfileKey& documentKey) {
    YUnknownPointer<InstallConfig> config;
    {
        YProfileKey live(liveStore.GetRootKey(), kInstallKey);
        config.Attach(new InstallConfig(&live));
    }
    // Replaces the value read from the root key, which is empty when the folder is recorded only
    // below the configuration key.
    config->MainDirectory.SetValue(GetInstallFolder(liveStore));
    YProfileKey install(documentKey, kInstallKey);
    config->Save(&install, true);
}

// Sets the target and recorded folders that ImportDataFiles uses to relocate files. With "/opt/a"
// recorded and live, and no folder given, the target is "/opt/a". If the live folder is "/opt/b",
// the import fails unless a folder is given; with "/srv/c" given, a file at "/opt/a/x" goes to
// "/srv/c/x".
bool YImportExportSettings::CheckInstallFolder(YProfileKey& documentKey,
                                               const YUnicodeString& documentPath,
                                               const YUnicodeString& givenTarget,
                                               YUnicodeString& target, YUnicodeString& recorded,
                                               YReportMessageParams& report) {
    report.Reset(0);
    target.Empty();
    recorded.Empty();
    if (documentKey.SubKeyExists(kInstallKey)) {
        YProfileKey install(documentKey, kInstallKey);
        recorded = InstallFolderOf(install);
    }
    // A document without an install folder gives nothing to relocate from, so a given target is an
    // error; without one the import goes on with both folders empty.
    if (recorded.IsEmpty()) {
        if (!givenTarget.IsEmpty()) {
            FillTransferReport(report, YRK_E_IMPORT_NO_INSTALL_DIRECTORY, {documentPath});
            return false;
        }
        return true;
    }
    YProfileStore liveStore(factory_);
    const YUnicodeString live = GetInstallFolder(liveStore);
    if (live == recorded) {
        target = givenTarget.IsEmpty() ? live : givenTarget;
        return true;
    }
    if (givenTarget.IsEmpty()) {
        FillTransferReport(report, YRK_E_IMPORT_INSTALL_DIRECTORY_MISMATCH, {documentPath});
        return false;
    }
    target = givenTarget;
    return true;
}
