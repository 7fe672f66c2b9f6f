// The shared routines: anonymous password, update reminder, toolbar file clean-up and
// remote file-system names.
#include "linkdesk/config/helper_routines.h"

#include <ctime>

#include "foundation/file.h"
#include "foundation/folders.h"
#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/user_prompts.h"
#include "linkdesk/messages.h"
#include "linkdesk/values/application_name.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "profile/profile_members.h"
#include "profile/profile_store.h"

namespace {

// Provides a default FTP password, a timed update question, a check of an older toolbar file and a
// list of system names. The first three read the shared GlobalConfig under its lock and release it
// before slower work such as a message box or opening a file. The update question saves its
// options itself; the toolbar check only sets a marker.
constexpr long long kSecondsPerDay = 86400;
constexpr long long kReminderDays = 30;

// The marker of a product's toolbar file, or null for a product without one.
const OptionKey<GlobalScope, OptionKind::Flag>* ToolbarFileMarker(unsigned int productId) {
    switch (productId) {
        case 1:
            return &opt::global::OndrelXmlFileFixed;
        case 3:
            return &opt::global::QuellternXmlFileFixed;
        case 6:
            return &opt::global::FerrowinXmlFileFixed;
        default:
            return nullptr;
    }
}

}  // namespace

YUnicodeString GetDefaultAnonymousPassword() {
    YUnicodeString password;
    {
        YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
        YLock lock(config.Get());
        password = config->Get(opt::global::AnonymousPassword);
    }
    if (!password.IsEmpty()) {
        return password;
    }
    password = GetUserNameW();
    if (password.IsEmpty()) {
        password = u"vorbe";
    }
    password += u'@';
    return password;
}

bool CheckPeriodicUpdate() {
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    // Both pointers refer into the object that `config` holds, so `config` must outlive them.
    auto* never = &config->Option(opt::global::NeverCheckForUpdates);
    auto* date = &config->Option(opt::global::UpdatePromptDate);
    YProfile<int> answer;
    const long long now = static_cast<long long>(std::time(nullptr));
    {
        YLock lock(config.Get());
        if (never->GetValue() != 0) {
            return false;
        }
        const long long elapsed = now - static_cast<long long>(date->GetValue());
        // The division drops part days: 2591999 seconds give 29 and no question, 2592000 give 30
        // and the question. A stored date in the future gives a negative value and no question.
        if (elapsed / kSecondsPerDay < kReminderDays) {
            return false;
        }
        // The box changes this copy, so the shared option is not touched while the lock is
        // released.
        answer = *never;
    }
    // Asked without the lock: other threads keep reading while the box is up.
    YReportMessageParams text(LDK_I_CHECK_FOR_UPDATES, GetLinkdeskModule());
    text.AddInsert(GetLibraryApplicationName());
    YUnicodeString message(u"\r\n");
    message += YUnicodeString(text.GetText());
    const int result = GetUserPrompts().ShowOptionalMessage(
        message, u"&Don't remind me again", answer, u"Yes", platform::MB_ICONQUESTION);
    YLock lock(config.Get());
    // Stored whatever the user answered, so a refusal also starts a new period of 30 days.
    never->SetValue(answer.GetValue());
    date->SetValue(static_cast<unsigned long>(now));
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), u"Global");
    // The switch is written only when the date was written, since && stops at the first failure.
    FinishProfileSave(key, date->Save(&key, false) && never->Save(&key, false));
    return result == platform::IDOK;
}

bool CustomizeToolbarXMLFileFixUp(const char16_t* file, unsigned int productId) {
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    const auto* marker = ToolbarFileMarker(productId);
    {
        YLock lock(config.Get());
        if (marker && config->Get(*marker)) {
            return true;
        }
    }
    YFile customisation;
    if (!file || !customisation.Open(file, platform::GENERIC_READ, platform::OPEN_EXISTING)) {
        return false;
    }
    // Set only after the file was opened, so a file that could not be read is tried again at the
    // next call. A product without a marker has its file opened each time.
    if (marker) {
        YLock lock(config.Get());
        config->Set(*marker, true);
    }
    return true;
}

void GetRemoteFileSystemNames(YStringArray& names) {
    for (const char16_t* name : {u"Automatic detect", u"UNIX", u"VMS", u"Windows NT", u"MSDOS",
                                 u"MacOS", u"pSOS", u"MVS", u"NetWare", u"VOS", u"VM", u"OS/400"}) {
        names.Add(name);
    }
}
