// The Session Options dialog run over a checkpoint of the session.
#include "terminal/app/session_options_run.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "linkdesk/options/session_options_dialog.h"
#include "platform/framework/framework_messages.h"
#include "platform/window/window_caret.h"

platform::LONG_PTR RunSessionOptions(ISessionConfig& config, const SessionOptionsRun& run) {
    if (dynamic_cast<SessionConfig*>(&config) == nullptr) {
        return platform::IDCANCEL;
    }
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    config.Checkpoint();
    platform::LONG_PTR result = platform::IDCANCEL;
    {
        SessionOptionsDialog dialog(
            global.Get(), &config, run.liveSession, run.readOnlyMode, run.isNewSession,
            run.nameFixed, run.maxColumns, run.editCurrentModes,
            static_cast<int>(platform::GetCaretBlinkTime()), run.printerAvailable);
        result = dialog.DoModal();
    }
    if (result != platform::IDOK && !(run.isNewSession && run.keepNewSessionOnCancel)) {
        config.Rollback();
    }
    return result;
}
