// YImportExportSettings: copies one configuration key of the live store into an XML export
// document and back, with the install folder it came from and the data files that belong
// to the configuration. A subclass decides what is copied through the hooks below; this
// class owns the file names, the backup of an older export, the log, the install-folder
// check, the data files and every report.
//
// An export of "<folder>/<base>.<any>" writes "<folder>/<base>.xml" (an older document of
// that name becomes "<base>.bak") and appends to the log "<base>.log". The document's root
// element is named after the application; below it the subclass writes its keys, this
// class the sub-key "Install" with "Main Directory" and, when there are data files, the
// sub-key "Files" with their entries. A document that cannot be saved fails the export
// with 0xE104005E.
//
// An import reads the whole document, checks the install folder and reads the data-file
// entries before it lets the subclass change anything, so a damaged document changes
// nothing and its report says why. Data files are written only below the target install
// folder (a location elsewhere, or holding "." or ".." segments, is refused with
// 0xA104005F), never over an existing file (0xA1040064), and never through a link: each
// folder on the way is entered without following links, so a link planted as one of them
// is refused (0xA104005F) rather than followed out of the install folder.
//
// Progress and errors are reported under topics 200, 201 and 202 to the calling thread's
// router, to which the operation's log file is added while it runs; the log's last line
// says the operation is complete, whether it succeeded or not. The install-folder errors
// 0xE1040062 and 0xE1040063 reach only the caller's report. One operation at a time per
// process (one log slot).
#pragma once

#include "foundation/log_file_destination.h"
#include "foundation/map.h"
#include "foundation/report.h"
#include "foundation/security_descriptor.h"
#include "foundation/strings.h"
#include "profile/profile_store.h"
#include "profile/xml_file_store.h"

// The chosen categories ("global"), and sets of names; walked in YMap's order.
using YCategorySet = YMap<YString, bool>;
using YNameSet = YMap<YUnicodeString, bool>;
// The bucket count of both.
constexpr int kTransferSetBuckets = 25;

// The three files of an operation on `path`: the extension given is dropped; an empty
// folder is ".".
struct YTransferFileNames {
    YUnicodeString folder;
    YUnicodeString baseName;
    YUnicodeString document;  // "<folder>/<base>.xml"
    YUnicodeString backup;    // "<folder>/<base>.bak"
    YUnicodeString log;       // "<folder>/<base>.log"
};
YTransferFileNames MakeTransferFileNames(const YUnicodeString& path);

// The full path of a folder; the part of it that does not exist is kept as given below
// the longest existing parent. Unchanged when it cannot be resolved.
YUnicodeString NormalizeFolderPath(const YUnicodeString& path);
// A location below `oldFolder` moved to the same place below `newFolder`; any other
// location (or an empty old folder) unchanged.
YUnicodeString RelocatePath(const YUnicodeString& oldFolder, const YUnicodeString& newFolder,
                            const YUnicodeString& location);
// True when the location is an absolute path strictly below the folder, without empty,
// "." or ".." segments.
bool IsLocationBelow(const YUnicodeString& folder, const YUnicodeString& location);

class YImportExportSettings {
public:
    // The factory is the live store's, borrowed; the configuration name is the key that is
    // exported ("Global"), the root name the document's root element ("Ondrel").
    YImportExportSettings(YProfileStoreFactory* factory, const YUnicodeString& configName,
                          const YUnicodeString& rootName, const YUnicodeString& version);
    // Finishes the log of the last operation.
    virtual ~YImportExportSettings();
    YImportExportSettings(const YImportExportSettings&) = delete;
    YImportExportSettings& operator=(const YImportExportSettings&) = delete;

    // False with the error in the report.
    bool Export(const YUnicodeString& path, const YCategorySet& categories,
                YReportMessageParams& report);
    // An empty target install folder means the live one. False with the error in the
    // report.
    bool Import(const YUnicodeString& path, const YCategorySet& categories,
                const YUnicodeString& targetInstallFolder, YReportMessageParams& report);

protected:
    // Lets the subclass adjust the log before it is opened.
    virtual void PrepareLog(YFileDestination& destination) = 0;
    // True asks for ImportExtra or ExportExtra, and EndTransfer.
    virtual bool BeginTransfer(const YCategorySet& categories) = 0;
    virtual void EndTransfer() = 0;
    // Reads the settings from the document key into the live configuration; true when it
    // imported something.
    virtual bool ImportSettings(const YCategorySet& categories, YProfileKey& documentKey,
                                const YUnicodeString& targetInstallFolder,
                                const YUnicodeString& recordedInstallFolder) = 0;
    virtual void ImportExtra(const YCategorySet& categories, YProfileKey& documentKey) = 0;
    // The names of the data-file entries to import.
    virtual void GetImportFileNames(const YCategorySet& categories, YNameSet& names) = 0;
    virtual void OnFileImported(const YUnicodeString& location, const YUnicodeString& name) = 0;
    // The access of folders made for imported data files.
    virtual void GetFolderSecurity(YSecurityDescriptor& descriptor) = 0;
    virtual void OnSettingsImported() = 0;
    // Writes the settings of the live store into the document key.
    virtual void ExportSettings(const YCategorySet& categories, YProfileStore& liveStore,
                                YProfileKey& documentKey, const YUnicodeString& configName) = 0;
    virtual void ExportExtra(const YCategorySet& categories, YProfileKey& documentKey) = 0;
    // One "name;kind;location" per data file ("text-file" or any other kind for binary).
    virtual void GetExportFiles(const YCategorySet& categories, YNameSet& fileEntries) = 0;

private:
    void StartLog(const YUnicodeString& logPath, const YUnicodeString& documentPath, bool import);
    void FinishLog();
    // The install folder recorded in a store: "Install", else "<config>\Install".
    YUnicodeString GetInstallFolder(YProfileStore& store);
    void ExportInstallFolder(YProfileStore& liveStore, YProfileKey& documentKey);
    bool CheckInstallFolder(YProfileKey& documentKey, const YUnicodeString& documentPath,
                            const YUnicodeString& givenTarget, YUnicodeString& target,
                            YUnicodeString& recorded, YReportMessageParams& report);
    bool ExportDataFiles(const YCategorySet& categories, const YUnicodeString& documentPath,
                         YReportMessageParams& report);
    // The entries to import, read before anything is changed.
    bool LoadImportEntries(const YCategorySet& categories, const YUnicodeString& documentPath,
                           YNameSet& names, YXmlFileKey::FileInfoList& entries,
                           YReportMessageParams& report);
    void ImportDataFiles(const YNameSet& names, const YXmlFileKey::FileInfoList& entries,
                         const YUnicodeString& target, const YUnicodeString& recorded);
    // Writes the entry's file at the location (below the target folder) as a new file;
    // what failed is reported under topic 201.
    void WriteImportFile(const YXmlFileKey::FileInfo& entry, const YUnicodeString& target,
                         const YUnicodeString& location);

    YProfileStoreFactory* factory_;
    YUnicodeString configName_;
    YUnicodeString transferPath_;
    YUnicodeString rootName_;
    YUnicodeString version_;
    bool logOpen_ = false;
    bool import_ = false;
};
