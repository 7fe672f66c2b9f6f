// Finding and importing the older edition's configuration.
#include "linkdesk/config/older_edition_import.h"

#include "foundation/file.h"
#include "foundation/path_variables.h"
#include "foundation/paths.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/application_name.h"
#include "platform/path_calls.h"
#include "platform/text.h"
#include "platform/trusted_files.h"
#include "profile/folder_tree.h"
#include "profile/policies.h"
#include "profile/registry_store.h"

namespace {

// Finds an older installation through the registry and carries its settings over. The finder
// accepts a configuration folder only after an ownership check, and the import is a separate call
// that works from the folders it is given. The import copies the files first, then renames the
// recent-session list in the copy, and only then rewrites stored paths, in the global options and
// in the sessions. One PathMigration built at its start drives all the rewriting. A failed step
// does not stop the later ones, and the report keeps the first failure.
constexpr char16_t kOlderEditionName[] = u"Ondrel";
constexpr char16_t kRecentListPrefix[] = u"Recent File List";

// An empty value counts as missing, so a caller can go on to the next place where the folder may
// be recorded.
bool ReadRegistryString(platform::HKEY hive, const YUnicodeString& keyPath, const char16_t* name,
                        YUnicodeString& value) {
    YRegistryStoreFactory factory(hive, keyPath);
    YProfileStore store(true, &factory);
    return store.GetRootKey().GetString(name, value) && !value.IsEmpty();
}

// Path variables are expanded for the check alone; the caller's text keeps them.
bool IsUsersFolder(const YUnicodeString& folder) {
    const YUnicodeString expanded = SubstitutePathVariables(folder);
    return platform::IsFolderOfUser(platform::FromUtf16(ToU16View(expanded), platform::CP_UTF8));
}

// The recent-session list of the older edition becomes this program's.
void RenameRecentList(const YUnicodeString& folder) {
    YUnicodeString target = kRecentListPrefix;
    target.Append(u" ");
    target.Append(GetLibraryApplicationName());
    target.Append(u".ini");
    const YUnicodeString targetPath = CombinePath(folder, target);
    // The order sets the precedence: the plain name wins, and the return after the first file
    // found leaves a second one where it is.
    for (const char16_t* source : {u"Recent File List.ini", u"Recent File List Ondrel.ini"}) {
        const YUnicodeString sourcePath = CombinePath(folder, source);
        if (YFileStatus(sourcePath).Exists()) {
            // When the program itself carries the older edition's name, the second source already
            // is the target, and no move is made.
            if (sourcePath != targetPath) {
                platform::MoveFileW(sourcePath, targetPath);
            }
            return;
        }
    }
}

void RemapOption(YProfileString& option, const PathMigration& map) {
    const YUnicodeString stored = option.GetValue();
    const YUnicodeString remapped = RemapImportedPath(map, stored);
    // An option whose path comes back unchanged is not set at all.
    if (remapped != stored) {
        option.SetValue(remapped);
    }
}

struct SessionImport {
    const PathMigration* map = nullptr;
    YUnicodeString failedPath;  // the first session that could not be saved
};

void ImportSession(YProfileKey&, const YUnicodeString& path, const YUnicodeString&, void* context) {
    auto& work = *static_cast<SessionImport*>(context);
    SessionDatabase database;
    YUnknownPointer<ISessionConfig> found;
    found.Attach(database.Lookup(path));
    auto* session = dynamic_cast<SessionConfig*>(found.Get());
    // Covers both a failed lookup and a configuration of another class, since the cast of a null
    // pointer gives null. Such a session is skipped and does not count as a failure.
    if (session == nullptr) {
        return;
    }
    RemapOption(session->Option(opt::KeymapFilename), *work.map);
    RemapOption(session->Option(opt::UserFontMap), *work.map);
    RemapOption(session->Option(opt::ScriptFilename), *work.map);
    RemapOption(session->Option(opt::UploadDirectory), *work.map);
    RemapOption(session->Option(opt::DownloadDirectory), *work.map);
    RemapOption(session->Option(opt::LogFilename), *work.map);
    // Save must stay the first operand: with the two swapped, sessions after the first failure
    // would be changed in memory but no longer saved.
    if (!database.Save(session, false) && work.failedPath.IsEmpty()) {
        work.failedPath = path;
    }
}

}  // namespace

bool OndrelConfigExists(YUnicodeString& installationFolder, YUnicodeString& configFolder) {
    const YUnicodeString key = GetProductRegistryKey(kOlderEditionName);
    YUnicodeString installKey = key;
    installKey.Append(u"\\Install");
    if (!ReadRegistryString(platform::HKEY_LOCAL_MACHINE, installKey, u"Main Directory",
                            installationFolder)) {
        return false;
    }
    if (configFolder.IsEmpty()) {
        YUnicodeString globalKey = key;
        globalKey.Append(u"\\Global");
        if (!ReadRegistryString(platform::HKEY_CURRENT_USER, key, u"Config Path", configFolder) &&
            !ReadRegistryString(platform::HKEY_CURRENT_USER, globalKey, u"Config Path",
                                configFolder)) {
            return false;
        }
    }
    // A folder given by the caller goes through the same check as one read from the registry.
    if (IsUsersFolder(configFolder)) {
        return true;
    }
    configFolder.Empty();
    return false;
}

YUnicodeString RemapImportedPath(const PathMigration& map, const YUnicodeString& path) {
    if (path.IsEmpty()) {
        return path;
    }
    YUnicodeString resolved;
    YReportMessageParams ignored;
    // Only absolute paths are resolved; a relative one, or one that begins with a path variable,
    // goes on as stored, as does one that cannot be resolved. With "/u/old" moving to "/u/new",
    // "/u/old/../x" resolves to "/u/x" and so no longer counts as lying under the old folder.
    if (path[0] != u'/' || !GetFullPath(path, resolved, ignored)) {
        resolved = path;
    }
    return MigratePath(map, resolved);
}

bool ImportOndrelConfigs(const char16_t* oldConfigFolder, const char16_t* newConfigFolder,
                         const char16_t* oldInstallationFolder, YReportMessageParams& report) {
    report.Reset(0);
    PathMigration map;
    map.firstOld = oldConfigFolder;
    map.firstNew = newConfigFolder;
    map.secondOld = oldInstallationFolder;
    map.secondNew = GetApplicationFolder();
    // Drops a closing slash, so "/opt/app/" becomes "/opt/app"; the length test keeps the root "/"
    // whole.
    if (map.secondNew.GetLength() > 1 && map.secondNew[map.secondNew.GetLength() - 1] == u'/') {
        map.secondNew = map.secondNew.Left(map.secondNew.GetLength() - 1);
    }

    // The copy needs real folders, while the map and the report keep the texts as they were given.
    const YUnicodeString source = SubstitutePathVariables(map.firstOld);
    const YUnicodeString target = SubstitutePathVariables(map.firstNew);
    bool complete = true;
    if (!CopyFolderTree(source, target, ExistingFiles::Keep)) {
        // The error code is read before other calls can replace it.
        YReportMessageParams reason(platform::GetLastError());
        report = YReportMessageParams(LDK_E_IMPORT_COPY_FAILED, GetLinkdeskModule());
        report.AddInsert(map.firstOld);
        report.AddInsert(map.firstNew);
        report.AddInsert(reason.GetSingleLineText());
        complete = false;
    }
    RenameRecentList(target);

    YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    {
        // The lock covers just the three global options and is released before the sessions are
        // enumerated.
        YLock lock(global.Get());
        RemapOption(global->Option(opt::global::TerminalLogFile), map);
        RemapOption(global->Option(opt::global::LastScriptRun), map);
        RemapOption(global->Option(opt::global::MenuToolbarFile), map);
    }

    SessionImport sessions;
    sessions.map = &map;
    SessionDatabase::EnumAllSessions(&ImportSession, &sessions);
    // A copy failure already in the report is not overwritten by a session failure; the result is
    // false either way.
    if (!sessions.failedPath.IsEmpty() && complete) {
        report = YReportMessageParams(LDK_E_SESSION_NOT_SAVED, GetLinkdeskModule());
        report.AddInsert(sessions.failedPath);
        complete = false;
    }
    return complete;
}
