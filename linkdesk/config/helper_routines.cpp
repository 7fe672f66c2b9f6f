// The shared routines: anonymous password, update reminder, toolbar file clean-up, the
// tray-launcher check, custom colours and remote file-system names.
#include "linkdesk/config/helper_routines.h"

#include <ctime>

#include "foundation/file.h"
#include "foundation/folders.h"
#include "foundation/report.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/helper_paths.h"
#include "linkdesk/config/linkdesk_module.h"
#include "linkdesk/config/optional_message_box.h"
#include "linkdesk/messages.h"
#include "platform/files.h"
#include "platform/framework/common_dialogs.h"
#include "platform/framework/data_exchange.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/framework/win_app.h"
#include "profile/profile_store.h"

namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr long long kReminderDays = 30;

YUnicodeString HelperApplicationName() {
    const platform::WinApp* app = platform::AfxGetApp();
    return app ? YUnicodeString(app->appName.c_str()) : YUnicodeString();
}

// The marker of a product's toolbar file, or null for a product without one.
const char16_t* ToolbarFileMarker(unsigned int productId) {
    switch (productId) {
        case 1:
            return u"Ondrel XML File Fixed";
        case 3:
            return u"Quelltern XML File Fixed";
        case 6:
            return u"Ferrowin XML File Fixed";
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
        password = config->GetText(u"Anonymous Password");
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
    const bool transfer = config->UsesTransferKeys();
    const char16_t* neverName =
        transfer ? u"FRW Never Check For Updates" : u"Ondrel Never Check For Updates";
    const char16_t* dateName = transfer ? u"FRW Update Prompt Date" : u"Ondrel Update Prompt Date";
    auto* never = config->GetOptionAs<YProfile<int>>(neverName);
    auto* date = config->GetOptionAs<YProfile<unsigned long>>(dateName);
    YProfile<int> answer;
    const long long now = static_cast<long long>(std::time(nullptr));
    {
        YLock lock(config.Get());
        if (never->GetValue() != 0) {
            return false;
        }
        const long long elapsed = now - static_cast<long long>(date->GetValue());
        if (elapsed / kSecondsPerDay < kReminderDays) {
            return false;
        }
        answer = *never;
    }
    // Asked without the lock: other threads keep reading while the box is up.
    YReportMessageParams text(LDK_I_CHECK_FOR_UPDATES, GetLinkdeskModule());
    text.AddInsert(HelperApplicationName());
    YUnicodeString message(u"\r\n");
    message += YUnicodeString(text.GetText());
    const int result = OptionalMessageBox(message, u"&Don't remind me again", answer, u"Yes",
                                          platform::MB_ICONQUESTION);
    YLock lock(config.Get());
    never->SetValue(answer.GetValue());
    date->SetValue(static_cast<unsigned long>(now));
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), u"Global");
    date->Save(&key, false);
    never->Save(&key, false);
    return result == platform::IDOK;
}

bool CustomizeToolbarXMLFileFixUp(const char16_t* file, unsigned int productId) {
    YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    const char16_t* marker = ToolbarFileMarker(productId);
    {
        YLock lock(config.Get());
        if (marker && config->GetFlag(marker)) {
            return true;
        }
    }
    YFile customisation;
    if (!file || !customisation.Open(file, platform::GENERIC_READ, platform::OPEN_EXISTING)) {
        return false;
    }
    if (marker) {
        YLock lock(config.Get());
        config->SetFlag(marker, true);
    }
    return true;
}

void DDV_KindrowInstalled(platform::DataExchange* exchange, int& value) {
    if (!exchange->saveAndValidate || value == 0) {
        return;
    }
    const YUnicodeString launcher = GetApplicationFolder() + YUnicodeString(u"Kindrow");
    if (platform::GetFileAttributesW(launcher) != platform::INVALID_FILE_ATTRIBUTES) {
        return;
    }
    value = 0;
    YReportMessageParams text(LDK_E_KINDROW_NOT_INSTALLED, GetLinkdeskModule());
    text.AddInsert(HelperApplicationName());
    exchange->Fail(text.GetText());
}

void CompactCustomColors(platform::COLORREF customColors[16]) {
    int kept = 0;
    for (int i = 0; i < 16; ++i) {
        if (customColors[i] != 0xFFFFFF) {
            customColors[kept++] = customColors[i];
        }
    }
    for (; kept < 16; ++kept) {
        customColors[kept] = 0xFFFFFF;
    }
}

platform::COLORREF ChooseColorWithCustomColors(platform::COLORREF initial,
                                               platform::COLORREF customColors[16]) {
    platform::CHOOSECOLORW record{sizeof(platform::CHOOSECOLORW), nullptr, initial, customColors,
                                  platform::CC_RGBINIT | platform::CC_FULLOPEN};
    if (!platform::ChooseColorW(&record)) {
        return initial;
    }
    CompactCustomColors(customColors);
    return record.rgbResult;
}

void GetRemoteFileSystemNames(YStringArray& names) {
    for (const char16_t* name : {u"Automatic detect", u"UNIX", u"VMS", u"Windows NT", u"MSDOS",
                                 u"MacOS", u"pSOS", u"MVS", u"NetWare", u"VOS", u"VM", u"OS/400"}) {
        names.Add(name);
    }
}
