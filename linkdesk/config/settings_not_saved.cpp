// The report of a save that did not reach its file.
#include "linkdesk/config/settings_not_saved.h"

#include "foundation/report.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/messages.h"
#include "profile/ini_file_store.h"
#include "profile/ini_key_path.h"
#include "profile/profile_store.h"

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
    YReportMessageParams report(LDK_E_SETTINGS_NOT_SAVED, GetLinkdeskModule());
    report.AddInsert(GetStoredFileOfKey(keyPath));
    ReportMessage(0, report);
}
