// The default-Telnet question (see default_telnet_question.h).
#include "terminal/app/default_telnet_question.h"

#include "foundation/folders.h"
#include "foundation/locks.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/user_prompts.h"
#include "platform/framework/message_box.h"
#include "profile/profile_members.h"
#include "profile/profile_store.h"
#include "profile/url_protocol_handler.h"
#include "terminal/app/plugin_services.h"
#include "terminal/app/term_app.h"

bool TermApp::CheckDefaultTelnetHandler() {
    // The desktop has no browser that switches telnet links off behind the handler's back, so
    // whether to ask turns on the desktop's handler alone.
    const YUnicodeString program = GetModuleFileNamePath();
    if (IsUrlProtocolHandler(kUrlSchemeTelnet, program)) {
        return false;
    }
    const YUnicodeString name(GetAppName());
    YUnicodeString text;
    text.Format(
        u"%1!s! is not currently your default Telnet application.\r\nWould you like to "
        u"make %1!s! your default Telnet application?",
        static_cast<const char16_t*>(name));
    YUnicodeString checkBox;
    checkBox.Format(u"&Always perform this check when starting %1!s!",
                    static_cast<const char16_t*>(name));

    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    auto* option = &global->Option(opt::global::CheckShellTelnetCommand);
    YProfile<int> answer;
    {
        YLock lock(global.Get());
        answer = *option;
    }
    // Asked without the lock: other windows keep reading the options while the box is up.
    const int result = GetUserPrompts().ShowOptionalMessage(text, checkBox, answer, u"Yes",
                                                            platform::MB_ICONEXCLAMATION);
    {
        YLock lock(global.Get());
        option->SetValue(answer.GetValue());
    }
    if (result == platform::IDOK && !RegisterUrlProtocolHandler(kUrlSchemeTelnet, program)) {
        YUnicodeString failed;
        failed.Format(u"%1!s! was not set as the default Telnet application.",
                      static_cast<const char16_t*>(name));
        platform::AfxMessageBox(ToU16String(failed), platform::MB_ICONWARNING);
    }
    return true;
}

void OfferDefaultTelnetHandler() {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    if (!global.IsValid()) {
        return;
    }
    {
        YLock lock(global.Get());
        if (global->Get(opt::global::CheckShellTelnetCommand) == 0) {
            return;
        }
    }
    if (!TermApp::CheckDefaultTelnetHandler()) {
        return;
    }
    // The question's check box may have changed the option: it is saved alone.
    YLock lock(global.Get());
    YProfileStore store;
    YProfileKey key(store.GetRootKey(), u"Global");
    FinishProfileSave(key, global->Option(opt::global::CheckShellTelnetCommand).Save(&key, false));
}
