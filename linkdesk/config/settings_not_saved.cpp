// The report of a save that did not reach its file.
#include "linkdesk/config/settings_not_saved.h"

#include <mutex>
#include <set>
#include <string>

#include "foundation/report.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/messages.h"
#include "profile/ini_file_store.h"
#include "profile/ini_key_path.h"
#include "profile/profile_store.h"

namespace {

// The files reported since their last successful save, under their lock.
struct ReportedFiles {
    std::mutex lock;
    std::set<std::u16string> files;
};

ReportedFiles& Reported() {
    // The object is never deleted, so a save during program exit can still use it.
    static ReportedFiles* const reported = new ReportedFiles();
    return *reported;
}

}  // namespace

YUnicodeString GetStoredFileOfKey(const YUnicodeString& keyPath) {
    if (auto* ini = dynamic_cast<YIniFileStoreFactory*>(GetProfileStoreFactory())) {
        const YIniKeyPath key = YIniKeyPath(ini->GetRootFolder()).Child(keyPath);
        if (key.IsValid()) {
            return key.ResolveValuesFile();
        }
    }
    return keyPath;
}

void ReportSettingsNotSaved(const YUnicodeString& keyPath) {
    const YUnicodeString file = GetStoredFileOfKey(keyPath);
    {
        // The inner block releases the lock before the report is raised, so a save made while the
        // message is shown can enter these functions again without a deadlock.
        ReportedFiles& reported = Reported();
        std::lock_guard guard(reported.lock);
        // Insertion fails when the file is already listed, so two keys kept in one file give one
        // report.
        if (!reported.files.insert(ToU16String(file)).second) {
            return;
        }
    }
    YReportMessageParams report(LDK_E_SETTINGS_NOT_SAVED, GetLinkdeskModule());
    report.AddInsert(file);
    ReportMessage(0, report);
}

void NoteSettingsSaved(const YUnicodeString& keyPath) {
    ReportedFiles& reported = Reported();
    {
        std::lock_guard guard(reported.lock);
        // While no failure is outstanding, a successful save ends here and skips working out the
        // file's path.
        if (reported.files.empty()) {
            return;
        }
    }
    const std::u16string file = ToU16String(GetStoredFileOfKey(keyPath));
    std::lock_guard guard(reported.lock);
    reported.files.erase(file);
}
