// The load rules of a session's own options: the defaults that follow the folder, the
// global options or other stored values, and the rules over several options.
#include "foundation/path_variables.h"
#include "foundation/paths.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/environment.h"
#include "profile/profile_store.h"

YUnicodeString GetTransferDirectory(bool download) {
    const char16_t* leaf = download ? u"/download" : u"/upload";
    if (download) {
        if (auto folder = platform::GetEnvironmentValue(u"XDG_DOWNLOAD_DIR");
            folder && !folder->empty()) {
            return YUnicodeString(folder->c_str());
        }
    }
    if (auto home = platform::GetEnvironmentValue(u"HOME"); home && !home->empty()) {
        YUnicodeString folder(home->c_str());
        if (download) {
            folder += u"/Downloads";
        }
        return folder;
    }
    YUnicodeString folder = IsU3Environment() ? YUnicodeString(u"%u3doc%") : GetModuleDirectory();
    folder += leaf;
    return folder;
}

void SessionConfig::ApplyLoadRules(YProfileKey* key, bool defaultLayouts) {
    // Every stored session carries "Is Session"=1; folders lack it.
    Correct(Option(opt::IsSession), true);

    TakeDefault(Option(opt::UploadDirectory), key, GetTransferDirectory(false));
    TakeDefault(Option(opt::DownloadDirectory), key, GetTransferDirectory(true));
    if (IsU3Environment()) {
        TakeDefault(Option(opt::DefaultDownloadDirectory), key, YUnicodeString(u"%u3doc%"));
    }
    LoadLogonList(key);

    if (key != nullptr) {
        // Absent from an existing key: on when the stored "Idle Timeout" is above 0.
        platform::DWORD timeout = 0;
        if (key->GetDword(Option(opt::IdleTimeout).GetName(), timeout)) {
            TakeDefault(Option(opt::IdleCheck), key, static_cast<int>(timeout) > 0);
        }
        // Absent from an existing key: the global option of the same name.
        YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
        YLock lock(global.Get());
        TakeDefault(Option(opt::LineSendDelay), key, global->Get(opt::global::LineSendDelay));
        TakeDefault(Option(opt::CharacterSendDelay), key,
                    global->Get(opt::global::CharacterSendDelay));
    }
    // Raw printing goes to the printer, never to the port.
    if (Get(opt::UseRawMode)) {
        Correct(Option(opt::UsePrinterPort), false);
    }
    ApplyRemoteLayouts(defaultLayouts);
}
