// The frame's key wizards, public-key assistant, termcap emulations and the commands that
// give its bars their defaults back.
#include "terminal/frame/main/frame_tool_commands.h"

#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/public_key_assistant.h"
#include "platform/commandbars/command_bars.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_map.h"
#include "terminal/frame/dialogs/termcap_emulation_dialog.h"
#include "terminal/frame/main/frame_menus.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/frame_tools_document.h"

using namespace platform;

// The three key wizard commands share one pair of handlers, which tell them apart by the id they
// receive. The commands that restore defaults have no update handler here.
const MessageMap* FrameToolCommands::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&FrameToolCommands::OnKeyWizard>(IDM_FRAME_TOOLS_CREATE_PUBLIC_KEY),
        MapCommand<&FrameToolCommands::OnKeyWizard>(IDM_FRAME_TOOLS_CONVERT_PRIVATE_KEY),
        MapCommand<&FrameToolCommands::OnKeyWizard>(IDM_FRAME_TOOLS_EXPORT_PUBLIC_KEY),
        MapUpdateCommand<&FrameToolCommands::OnUpdateKeyWizard>(IDM_FRAME_TOOLS_CREATE_PUBLIC_KEY),
        MapUpdateCommand<&FrameToolCommands::OnUpdateKeyWizard>(
            IDM_FRAME_TOOLS_CONVERT_PRIVATE_KEY),
        MapUpdateCommand<&FrameToolCommands::OnUpdateKeyWizard>(IDM_FRAME_TOOLS_EXPORT_PUBLIC_KEY),
        MapCommand<&FrameToolCommands::OnPublicKeyAssistant>(IDM_FRAME_TOOLS_PUBLIC_KEY_ASSISTANT),
        MapUpdateCommand<&FrameToolCommands::OnUpdatePublicKeyAssistant>(
            IDM_FRAME_TOOLS_PUBLIC_KEY_ASSISTANT),
        MapCommand<&FrameToolCommands::OnTermcapEmulations>(IDM_FRAME_TOOLS_TERMCAP),
        MapUpdateCommand<&FrameToolCommands::OnUpdateTermcapEmulations>(IDM_FRAME_TOOLS_TERMCAP),
        MapCommand<&FrameToolCommands::OnLoadDefaultMenuBar>(IDM_FRAME_TOOLS_DEFAULT_MAIN_MENU),
        MapCommand<&FrameToolCommands::OnLoadDefaultSystemMenu>(
            IDM_FRAME_TOOLS_DEFAULT_SYSTEM_MENU),
        MapCommand<&FrameToolCommands::OnLoadDefaultToolbar>(IDM_FRAME_TOOLS_DEFAULT_TOOLBAR),
        MapCommand<&FrameToolCommands::OnLoadDefaultContextMenu>(IDM_FRAME_REMAKE_CONTEXT_MENU),
    };
    static const MessageMap map = MessageMap::Of<CmdTarget>(entries);
    return &map;
}

// Acts on the menu bar's item only, so the same command in another bar keeps its state. Without
// bars, a menu bar or the item, it does nothing. The update handlers call it, so the visibility is
// set anew at each update request.
void FrameToolCommands::ShowInMenuBar(UINT id, bool shown) {
    CommandBars* bars = menus_.GetCommandBars();
    CommandBar* menuBar = bars != nullptr ? bars->GetMenuBar() : nullptr;
    if (CommandBarControl* item = menuBar != nullptr ? menuBar->FindControl(id) : nullptr) {
        item->visible = shown;
    }
}

// --- Key wizards ----------------------------------------------------------------------------

namespace {

// Each wizard is reached through a global function pointer, and null means it is not there to run.
// Both the update handler and the command itself rely on this answer; an unknown id counts as not
// bound.
bool IsKeyWizardBound(UINT id) {
    switch (id) {
        case IDM_FRAME_TOOLS_CREATE_PUBLIC_KEY:
            return g_pfnLaunchKeygenWizard != nullptr;
        case IDM_FRAME_TOOLS_CONVERT_PRIVATE_KEY:
            return g_pfnLaunchConvertKeyWizard != nullptr;
        case IDM_FRAME_TOOLS_EXPORT_PUBLIC_KEY:
            return g_pfnExportPublickKey != nullptr;
        default:
            return false;
    }
}

}  // namespace

void FrameToolCommands::OnKeyWizard(UINT id) {
    // Tested again here because a command can arrive without an update request before it, and a
    // call through a null pointer would crash.
    if (!IsKeyWizardBound(id)) {
        return;
    }
    switch (id) {
        case IDM_FRAME_TOOLS_CREATE_PUBLIC_KEY:
            g_pfnLaunchKeygenWizard(nullptr);
            break;
        case IDM_FRAME_TOOLS_CONVERT_PRIVATE_KEY:
            g_pfnLaunchConvertKeyWizard();
            break;
        // Only the export id can get here, since IsKeyWizardBound has turned unknown ids away. A
        // wizard added there also needs its own case here, or its command would run the export.
        default:
            g_pfnExportPublickKey();
            break;
    }
}

void FrameToolCommands::OnUpdateKeyWizard(CmdUI* ui) {
    // The menu bar item is hidden even when the wizard is bound. The enabled state set next still
    // matters wherever else the command is offered.
    ShowInMenuBar(ui->id, false);
    ui->Enable(IsKeyWizardBound(ui->id));
}

// The assistant is asked for at each use and not kept, so a change of document or assistant leaves
// no stale pointer here. Without either, the command does nothing.
void FrameToolCommands::OnPublicKeyAssistant() {
    IFrameToolsDocument* document = document_;
    if (IPublicKeyAssistant* assistant =
            document != nullptr ? document->GetPublicKeyAssistant() : nullptr) {
        assistant->Show(frame_.GetSafeHwnd());
    }
}

void FrameToolCommands::OnUpdatePublicKeyAssistant(CmdUI* ui) {
    ShowInMenuBar(ui->id, false);
    IFrameToolsDocument* document = document_;
    // The same condition under which OnPublicKeyAssistant does something, so the command is
    // enabled only when it would have an effect.
    ui->Enable(document != nullptr && document->GetPublicKeyAssistant() != nullptr);
}

// --- Termcap emulations ---------------------------------------------------------------------

bool FrameToolCommands::AddSelectedTermcapEntry(const YUnicodeString& name) {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    // Held from reading the list to storing it. Otherwise an entry added in between by another
    // thread using this lock would be overwritten by the older list.
    YLock lock(config.Get());
    YStringArray entries = config->Get(opt::global::SelectedTermcapEntries);
    // False means nothing was stored, for an empty name as well as for one already listed, so the
    // caller knows there is nothing to save.
    if (name.IsEmpty() || entries.Find(name) >= 0) {
        return false;
    }
    entries.Add(name);
    // The name was added to the local list only; this stores the longer list in the configuration.
    config->Set(opt::global::SelectedTermcapEntries, entries);
    return true;
}

void FrameToolCommands::OnTermcapEmulations() {
    std::vector<YUnicodeString> selected;
    {
        const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
        // The names are copied out in a block of their own so that the lock is released before the
        // dialog opens. A modal dialog stays up as long as the user likes, and other threads
        // needing the configuration would wait all that time.
        YLock lock(config.Get());
        const YStringArray entries = config->Get(opt::global::SelectedTermcapEntries);
        for (int i = 0; i < entries.GetSize(); ++i) {
            selected.push_back(entries[i]);
        }
    }
    TermcapEmulationDialog dialog(&frame_, std::move(selected), termcapFile_);
    // The name is read only after OK. AddSelectedTermcapEntry reads the list again under its own
    // lock, so entries added while the dialog was open are kept. A cancelled dialog, an empty name
    // or a duplicate ends here without saving.
    if (dialog.DoModal() != IDOK || !AddSelectedTermcapEntry(dialog.GetSelectedName())) {
        return;
    }
    // With automatic saving off, the new entry stays in the configuration in memory and is not
    // written here.
    if (GetGlobalConfig()->Get(opt::global::AutoSaveOptions)) {
        SaveGlobalConfig(false);
    }
}

// The option decides only whether the menu bar shows the item. The command itself stays enabled,
// so it still works from another place that offers it while the item is hidden.
void FrameToolCommands::OnUpdateTermcapEmulations(CmdUI* ui) {
    ShowInMenuBar(ui->id, GetGlobalConfig()->Get(opt::global::EnableTermcapEditing));
    ui->Enable(true);
}

// --- The defaults of the bars ---------------------------------------------------------------

void FrameToolCommands::OnLoadDefaultMenuBar() {
    // This handler and the three after it only pass the command on: the bars belong to menus_,
    // which does the restoring. None of them asks the user first or checks a condition.
    menus_.LoadDefaultMenuBar();
}

void FrameToolCommands::OnLoadDefaultSystemMenu() {
    menus_.LoadDefaultSystemMenu();
}

void FrameToolCommands::OnLoadDefaultToolbar() {
    menus_.LoadDefaultToolbar();
}

void FrameToolCommands::OnLoadDefaultContextMenu() {
    menus_.LoadDefaultContextMenu();
}
