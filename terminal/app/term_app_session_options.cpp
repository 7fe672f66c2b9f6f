// The program's Session Options: for a window's session and for the connect dialog.
#include "linkdesk/config/global_config.h"
#include "platform/framework/app_state.h"
#include "platform/framework/framework_messages.h"
#include "terminal/app/session_options_run.h"
#include "terminal/app/term_app.h"
#include "terminal/app/top_level_thread.h"

bool TermApp::OpenSessionOptions(ISessionConfig& config, bool connected, bool locked) {
    SessionOptionsRun run;
    // The window asking is the calling thread's: its active tab's terminal and connection.
    if (auto* window = dynamic_cast<TopLevelThread*>(platform::AfxGetThread())) {
        run.document = &window->GetDocument();
    }
    run.readOnlyMode = locked ? 2 : connected ? 1 : 0;
    run.nameFixed = true;
    run.editCurrentModes = true;
    run.maxColumns = options_.GetMaxCols();
    run.printerAvailable = HasDefaultPrinter();
    return RunSessionOptions(config, run) == platform::IDOK;
}

int TermApp::SessionOptionsCallback(ISessionConfig* config, int isNew) {
    TermApp* app = Get();
    if (config == nullptr || app == nullptr) {
        return platform::IDCANCEL;
    }
    SessionOptionsRun run;
    run.isNewSession = isNew != 0;
    run.keepNewSessionOnCancel = true;
    run.maxColumns = app->options_.GetMaxCols();
    run.printerAvailable = app->HasDefaultPrinter();
    return static_cast<int>(RunSessionOptions(*config, run));
}
