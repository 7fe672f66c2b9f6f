// The frame's Global Options command (see global_options_command.h).
#include "terminal/frame/main/global_options_command.h"

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/global_config_change.h"
#include "linkdesk/config/protocol_table.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_map.h"
#include "terminal/frame/main/frame_session_configs.h"
#include "terminal/frame/main/frame_start_options.h"
#include "terminal/frame/main/global_options_apply.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

namespace {

// Runs the global options dialog as a transaction on options that the whole process shares. The
// application's callbacks sit in one function-local static, replaced as a set by the setter and
// read by the command and its menu update. The command reloads and checkpoints the options, then
// lets the dialog edit them in place. Cancel goes through the rollback helper, while an accepted
// edit goes on to ApplyGlobalOptions.
GlobalOptionsServices& Services() {
    static GlobalOptionsServices services;
    return services;
}

// Rolls the global options back to their checkpoint and tells every protocol.
void RollbackGlobalOptions(GlobalConfig& config) {
    config.Rollback();
    // The web-browser page's one-shot requests are no stored options: Cancel drops them.
    config.makeDefaultTelnetApplication = false;
    config.makeDefaultSsh1Application = false;
    config.makeDefaultSsh2Application = false;
    ConnectProtocolTable& table = GetConnectProtocolTable();
    // A protocol without a rollback callback leaves the pointer null and is passed over.
    for (int i = 0; i < table.GetSize(); ++i) {
        if (table[i].onGlobalRollback != nullptr) {
            table[i].onGlobalRollback();
        }
    }
}

}  // namespace

void SetGlobalOptionsServices(GlobalOptionsServices services) {
    Services() = std::move(services);
}

const GlobalOptionsServices& GetGlobalOptionsServices() {
    return Services();
}

const MessageMap* FrameGlobalOptions::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&FrameGlobalOptions::OnGlobalOptions>(IDM_FRAME_OPTIONS_GLOBAL),
        MapUpdateCommand<&FrameGlobalOptions::OnUpdateGlobalOptions>(IDM_FRAME_OPTIONS_GLOBAL),
    };
    static const MessageMap map = MessageMap::Of<CmdTarget>(entries);
    return &map;
}

void FrameGlobalOptions::OnGlobalOptions() {
    const GlobalOptionsServices& services = GetGlobalOptionsServices();
    if (!services.run) {
        return;
    }
    // Starting with the reopen result makes the first pass run. Later passes happen only while the
    // dialog keeps ending with 7.
    LONG_PTR result = kGlobalOptionsReopenResult;
    bool fileTypesChanged = false;
    while (result == kGlobalOptionsReopenResult) {
        // The dialog edits the stored options; the frame keeps what it applied last.
        YUnknownPointer<GlobalConfig> config = ReloadGlobalConfig();
        // A new checkpoint is taken on each pass, so Cancel after a reopening returns to the
        // options reloaded for that pass, not to those of the first one.
        CheckpointGlobalConfig(*config.Get());
        const SessionConfig* first = FirstSessionConfig(document_);
        // Cleared for each run, so that a mark left by a dialog that was ended for reopening does
        // not count for the next.
        fileTypesChanged = false;
        result = services.run(first != nullptr ? first->Get(opt::ColorScheme) : YUnicodeString(),
                              parts_.options.noMenu, parts_.options.noToolbar, &fileTypesChanged,
                              &globalOptionsDialog_);
        // Only IDCANCEL leaves here. Any other result except 7 falls out of the loop and is
        // applied.
        if (result == IDCANCEL) {
            RollbackGlobalOptions(*config.Get());
            if (fileTypesChanged && services.reloadFileTypes) {
                services.reloadFileTypes();
            }
            return;
        }
    }
    if (fileTypesChanged && services.storeFileTypes) {
        services.storeFileTypes();
    }
    // The mark is passed on so that the announcement can tell the other windows to read the file
    // types again.
    ApplyGlobalOptions(fileTypesChanged);
}

void FrameGlobalOptions::OnUpdateGlobalOptions(CmdUI* ui) const {
    ui->Enable(static_cast<bool>(GetGlobalOptionsServices().run));
}
