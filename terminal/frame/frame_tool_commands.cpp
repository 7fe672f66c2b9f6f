// The frame's key wizards, public-key assistant, termcap emulations and the commands that
// give its bars their defaults back.
#include "terminal/frame/frame_tool_commands.h"

#include <vector>

#include "linkdesk/config/global_config.h"
#include "linkdesk/config/linkdesk_setup.h"
#include "linkdesk/config/public_key_assistant.h"
#include "platform/commandbars/command_bars.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/message_map.h"
#include "terminal/frame/main_frame.h"
#include "terminal/frame/termcap_emulation_dialog.h"
#include "terminal/session/host/frame_tools_document.h"

using namespace platform;

// Routes the frame's tool commands to their handlers and keeps their menu items up to date. The
// three key wizard commands share one handler pair that tells them apart by command id, while the
// public-key assistant is fetched from the frame's document whenever it is needed. The termcap
// command runs a dialog and adds the chosen name to the global options under their lock. The
// commands that restore a bar's defaults pass straight on to the frame. Update handlers set
// visibility in the menu bar through ShowInMenuBar, and the enabled state through the CmdUI they
// are given.
const MessageMap* FrameToolCommands::ThisMessageMap() {
    static const MessageMapEntry entries[] = {
        MapCommand<&FrameToolCommands::OnKeyWizard>(kCreatePublicKeyCommand),
        MapCommand<&FrameToolCommands::OnKeyWizard>(kConvertPrivateKeyCommand),
        MapCommand<&FrameToolCommands::OnKeyWizard>(kExportPublicKeyCommand),
        MapUpdateCommand<&FrameToolCommands::OnUpdateKeyWizard>(kCreatePublicKeyCommand),
        MapUpdateCommand<&FrameToolCommands::OnUpdateKeyWizard>(kConvertPrivateKeyCommand),
        MapUpdateCommand<&FrameToolCommands::OnUpdateKeyWizard>(kExportPublicKeyCommand),
        MapCommand<&FrameToolCommands::OnPublicKeyAssistant>(kPublicKeyAssistantCommand),
        MapUpdateCommand<&FrameToolCommands::OnUpdatePublicKeyAssistant>(
            kPublicKeyAssistantCommand),
        MapCommand<&FrameToolCommands::OnTermcapEmulations>(kTermcapEmulationsCommand),
        MapUpdateCommand<&FrameToolCommands::OnUpdateTermcapEmulations>(kTermcapEmulationsCommand),
        MapCommand<&FrameToolCommands::OnLoadDefaultMenuBar>(kLoadDefaultMenuBarCommand),
        MapCommand<&FrameToolCommands::OnLoadDefaultSystemMenu>(kLoadDefaultSystemMenuCommand),
        MapCommand<&FrameToolCommands::OnLoadDefaultToolbar>(kLoadDefaultToolbarCommand),
        MapCommand<&FrameToolCommands::OnLoadDefaultContextMenu>(kLoadDefaultContextMenuCommand),
    };
    static const MessageMap map = MessageMap::Of<CmdTarget>(entries);
    return &map;
}

// Does nothing when the frame has no command bars, no menu bar or no control with this id, so
// update handlers can call it without checking first.
void FrameToolCommands::ShowInMenuBar(UINT id, bool shown) {
    CommandBars* bars = frame_.GetCommandBars();
    CommandBar* menuBar = bars != nullptr ? bars->GetMenuBar() : nullptr;
    if (CommandBarControl* item = menuBar != nullptr ? menuBar->FindControl(id) : nullptr) {
        item->visible = shown;
    }
}

// --- Key wizards ----------------------------------------------------------------------------

namespace {

// The wizards are called through function pointers that may be null. Both the command and its
// update handler ask here, so an item is enabled under the same condition that lets it run.
bool IsKeyWizardBound(UINT id) {
    switch (id) {
        case FrameToolCommands::kCreatePublicKeyCommand:
            return g_pfnLaunchKeygenWizard != nullptr;
        case FrameToolCommands::kConvertPrivateKeyCommand:
            return g_pfnLaunchConvertKeyWizard != nullptr;
        case FrameToolCommands::kExportPublicKeyCommand:
            return g_pfnExportPublickKey != nullptr;
        default:
            return false;
    }
}

}  // namespace

void FrameToolCommands::OnKeyWizard(UINT id) {
    if (!IsKeyWizardBound(id)) {
        return;
    }
    switch (id) {
        case kCreatePublicKeyCommand:
            g_pfnLaunchKeygenWizard(nullptr);
            break;
        case kConvertPrivateKeyCommand:
            g_pfnLaunchConvertKeyWizard();
            break;
        // Only the export command can get here: IsKeyWizardBound has already turned away ids other
        // than the three wizard commands.
        default:
            g_pfnExportPublickKey();
            break;
    }
}

// Hiding concerns the menu bar's item alone. The enabled state is still set from the wizard's
// pointer.
void FrameToolCommands::OnUpdateKeyWizard(CmdUI* ui) {
    ShowInMenuBar(ui->id, false);
    ui->Enable(IsKeyWizardBound(ui->id));
}

void FrameToolCommands::OnPublicKeyAssistant() {
    IFrameToolsDocument* document = frame_.DocumentAs<IFrameToolsDocument>();
    // Either the document or its assistant may be missing, and the command then does nothing.
    if (IPublicKeyAssistant* assistant =
            document != nullptr ? document->GetPublicKeyAssistant() : nullptr) {
        assistant->Show(frame_.GetSafeHwnd());
    }
}

void FrameToolCommands::OnUpdatePublicKeyAssistant(CmdUI* ui) {
    ShowInMenuBar(ui->id, false);
    IFrameToolsDocument* document = frame_.DocumentAs<IFrameToolsDocument>();
    ui->Enable(document != nullptr && document->GetPublicKeyAssistant() != nullptr);
}

// --- Termcap emulations ---------------------------------------------------------------------

bool FrameToolCommands::AddSelectedTermcapEntry(const YUnicodeString& name) {
    const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
    // Held from reading the list to writing it back, so another holder of the same lock cannot
    // change the list in between and have its entry overwritten.
    YLock lock(config.Get());
    YStringArray entries = config->Get(opt::global::SelectedTermcapEntries);
    // False means the list was left as it was, for an empty name or one already in it. The caller
    // then skips saving.
    if (name.IsEmpty() || entries.Find(name) >= 0) {
        return false;
    }
    entries.Add(name);
    config->Set(opt::global::SelectedTermcapEntries, entries);
    return true;
}

void FrameToolCommands::OnTermcapEmulations() {
    std::vector<YUnicodeString> selected;
    {
        // This block ends before the dialog opens, so the options are not locked while the user
        // makes a choice. AddSelectedTermcapEntry reads the list again instead of relying on this
        // copy, which may be out of date by then.
        const YUnknownPointer<GlobalConfig> config = GetGlobalConfig();
        YLock lock(config.Get());
        const YStringArray entries = config->Get(opt::global::SelectedTermcapEntries);
        for (int i = 0; i < entries.GetSize(); ++i) {
            selected.push_back(entries[i]);
        }
    }
    TermcapEmulationDialog dialog(&frame_, std::move(selected), termcapFile_);
    // The order matters: the name is added only after OK.
    if (dialog.DoModal() != IDOK || !AddSelectedTermcapEntry(dialog.GetSelectedName())) {
        return;
    }
    // Without auto-save the new entry is in the options in memory, but this command does not write
    // them out.
    if (GetGlobalConfig()->Get(opt::global::AutoSaveOptions)) {
        SaveGlobalConfig(false);
    }
}

// Unlike the key commands, this item can appear in the menu bar, when termcap editing is switched
// on. It is enabled either way.
void FrameToolCommands::OnUpdateTermcapEmulations(CmdUI* ui) {
    ShowInMenuBar(ui->id, GetGlobalConfig()->Get(opt::global::EnableTermcapEditing));
    ui->Enable(true);
}

// --- The defaults of the bars ---------------------------------------------------------------

void FrameToolCommands::OnLoadDefaultMenuBar() {
    frame_.LoadDefaultMenuBar();
}

void FrameToolCommands::OnLoadDefaultSystemMenu() {
    frame_.LoadDefaultSystemMenu();
}

void FrameToolCommands::OnLoadDefaultToolbar() {
    frame_.LoadDefaultToolbar();
}

void FrameToolCommands::OnLoadDefaultContextMenu() {
    frame_.LoadDefaultContextMenu();
}
