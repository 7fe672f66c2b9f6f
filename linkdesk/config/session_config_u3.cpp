// Moving a configuration onto a U3 drive: after the configuration folder has been copied
// there, the files the sessions name (key map, user font map, logon script) are copied into
// the U3 folder and every session is pointed at its copies.
#include <initializer_list>

#include "foundation/file.h"
#include "foundation/path_variables.h"
#include "foundation/report.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/config/session_database.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/folder_utilities.h"
#include "platform/errors.h"
#include "profile/profile_store.h"

namespace {

// The U3 folder keeps "%u3doc%" in the values, so that they stay right wherever the drive
// is mounted next time; the variable is replaced only where a file is touched.
constexpr char16_t kU3DocumentVariable[] = u"%u3doc%";
constexpr char16_t kU3MakerFolder[] = u"Yorlith";
constexpr char16_t kU3KeymapsFolder[] = u"Keymaps";
constexpr platform::LONG kU3ReportTopic = 0;

struct U3SessionWork {
    YUnicodeString folder;         // the U3 folder, "%u3doc%" kept
    YUnicodeString keymapsFolder;  // its "Keymaps"
    bool complete = true;          // every file copied and every session saved
};

void U3Report(platform::DWORD code, std::initializer_list<YUnicodeString> inserts) {
    YReportMessageParams report(code, GetLinkdeskModule());
    for (const YUnicodeString& insert : inserts) {
        report.AddInsert(insert);
    }
    ReportMessage(kU3ReportTopic, report);
}

// Copies the file the value names into the folder and points the value at the copy. An
// empty value stays empty. A file that is missing or cannot be copied is reported and the
// value keeps its old name, rather than naming a copy that is not there; false then.
bool U3MoveValueFile(YProfileString& value, const YUnicodeString& folder,
                     const YUnicodeString& sessionPath) {
    const YUnicodeString stored = value.GetValue();
    if (stored.IsEmpty()) {
        return true;
    }
    // Found as the session finds it when it reads the file; a value that names the U3
    // folder already (a second run) finds the copy there.
    const YUnicodeString source = ExpandPath(SubstituteU3Variables(stored));
    const YUnicodeString copy = source.IsEmpty() ? source : CopyFileIntoFolder(source, folder);
    if (copy.IsEmpty()) {
        U3Report(LDK_E_SESSION_FILE_NOT_COPIED, {stored, sessionPath, folder});
        return false;
    }
    if (copy != stored) {
        value.SetValue(copy);
    }
    return true;
}

// Points one session at copies of its files in the U3 folder and lets each protocol in use
// move its own files. False when a file was not copied.
bool U3MoveSessionConfigFiles(SessionConfig& session, const U3SessionWork& work) {
    const YUnicodeString& path = session.GetSessionPath();
    bool complete = U3MoveValueFile(session.Option(opt::KeymapFilename), work.keymapsFolder, path);
    complete = U3MoveValueFile(session.Option(opt::UserFontMap), work.folder, path) && complete;
    complete = U3MoveValueFile(session.Option(opt::ScriptFilename), work.folder, path) && complete;
    if (session.HasValidTerminalConfig()) {
        session.GetTermConnectConfig()->CopyAndUpdatePaths(work.folder);
    }
    if (session.HasValidTransferConfig()) {
        session.GetTransferConnectConfig()->CopyAndUpdatePaths(work.folder);
    }
    return complete;
}

void U3MoveSessionFiles(YProfileKey& key, const YUnicodeString& path, const YUnicodeString& name,
                        void* context) {
    auto& work = *static_cast<U3SessionWork*>(context);
    ISessionConfig* found = MakeSessionConfig(name, &key);
    if (found == nullptr) {
        return;
    }
    found->SetSessionPath(path);
    if (auto* session = dynamic_cast<SessionConfig*>(found)) {
        work.complete = U3MoveSessionConfigFiles(*session, work) && work.complete;
        if (!session->Save(&key, false)) {
            U3Report(LDK_E_SESSION_NOT_SAVED, {path});
            work.complete = false;
        }
    }
    found->Release();
}

}  // namespace

bool SessionConfig::CopySessionFilesAndUpdatePaths() {
    // Without a U3 document folder "%u3doc%" would stay as written and name a folder
    // below the current one: nothing is moved then.
    YUnicodeString documents;
    if (!GetU3DeviceDocumentPath(documents) || documents.IsEmpty()) {
        platform::SetLastError(platform::ERROR_PATH_NOT_FOUND);
        return false;
    }
    U3SessionWork work;
    work.folder = CombinePath(kU3DocumentVariable, kU3MakerFolder);
    work.keymapsFolder = CombinePath(work.folder, kU3KeymapsFolder);
    SessionDatabase::EnumAllSessions(U3MoveSessionFiles, &work);
    return work.complete;
}
