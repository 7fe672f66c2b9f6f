// The program's own commands: Auto Save Options and the enabling of Save Settings Now.
#include "foundation/locks.h"
#include "linkdesk/config/global_config.h"
#include "platform/framework/cmd_ui.h"
#include "terminal/app/term_app.h"
#include "terminal/frame/frame_commands.h"

namespace {

constexpr platform::UINT kAutoSaveOptions = 32822;

}  // namespace

const platform::MessageMap* TermApp::ThisMessageMap() {
    using platform::MapCommand;
    using platform::MapUpdateCommand;
    static const platform::MessageMapEntry entries[] = {
        MapCommand<&TermApp::OnAutoSaveOptions>(kAutoSaveOptions),
        MapUpdateCommand<&TermApp::OnUpdateAutoSaveOptions>(kAutoSaveOptions),
        MapUpdateCommand<&TermApp::OnUpdateSaveSettingsNow>(FrameCommands::kSaveSettingsNowCommand),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<platform::WinApp>(entries);
    return &map;
}

void TermApp::OnAutoSaveOptions() {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    YLock lock(global.Get());
    global->Set(opt::global::AutoSaveOptions, !global->Get(opt::global::AutoSaveOptions));
}

void TermApp::OnUpdateAutoSaveOptions(platform::CmdUI* ui) {
    const bool mayBeSaved = !options_.IsNoSave();
    ui->Enable(mayBeSaved);
    ui->SetCheck(mayBeSaved && GetGlobalConfig()->Get(opt::global::AutoSaveOptions) ? 1 : 0);
}

void TermApp::OnUpdateSaveSettingsNow(platform::CmdUI* ui) {
    ui->Enable(!options_.IsNoSave());
}
