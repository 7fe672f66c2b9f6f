// The program's own commands: Auto Save Options, the enabling of Save Settings Now, the
// Window menu's list of windows and Close All, the forum page and Check for Updates.
#include "foundation/locks.h"
#include "linkdesk/config/global_config.h"
#include "platform/framework/app_state.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/wnd.h"
#include "terminal/app/app_web_pages.h"
#include "terminal/app/term_app.h"
#include "terminal/frame/main/frame_commands.h"
#include "terminal/frame/main/frame_window_list.h"
#include "terminal/frame/terminal_frame_resources.h"

namespace {

// The frame of the window whose command or menu this is: the calling thread's window.
platform::HWND AskingFrame() {
    // A thread without a main window gives null here, and that null handle is passed on as the
    // asking frame.
    const platform::Wnd* window = platform::AfxGetMainWnd();
    return window != nullptr ? window->GetSafeHwnd() : nullptr;
}

}  // namespace

const platform::MessageMap* TermApp::ThisMessageMap() {
    using platform::MapCommand;
    using platform::MapCommandRange;
    using platform::MapUpdateCommand;
    using platform::MapUpdateCommandRange;
    // The table is built once, on the first call, and shared by every window thread afterwards, so
    // it may hold nothing that belongs to one window.
    static const platform::MessageMapEntry entries[] = {
        MapCommand<&TermApp::OnAutoSaveOptions>(IDM_FRAME_OPTIONS_AUTO_SAVE),
        MapUpdateCommand<&TermApp::OnUpdateAutoSaveOptions>(IDM_FRAME_OPTIONS_AUTO_SAVE),
        MapUpdateCommand<&TermApp::OnUpdateSaveSettingsNow>(IDM_FRAME_OPTIONS_SAVE_NOW),
        MapCommandRange<&TermApp::OnActivateWindow>(IDM_FRAME_WINDOW_LIST,
                                                    IDM_FRAME_WINDOW_LIST_LAST),
        MapUpdateCommandRange<&TermApp::OnUpdateWindowList>(IDM_FRAME_WINDOW_LIST,
                                                            IDM_FRAME_WINDOW_LIST_LAST_ENTRY),
        MapCommand<&TermApp::OnCloseAllWindows>(IDM_FRAME_WINDOW_CLOSE_ALL),
        MapCommand<&TermApp::OnForumPage>(IDM_FRAME_HELP_FORUM),
        MapCommand<&TermApp::CheckForUpdates>(IDM_FRAME_HELP_UPDATES),
    };
    static const platform::MessageMap map = platform::MessageMap::Of<platform::WinApp>(entries);
    return &map;
}

void TermApp::OnAutoSaveOptions() {
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // The lock covers both the read and the write. Without it two windows toggling at once could
    // both read "on" and both write "off", losing one of the turns. The pointer is declared before
    // the lock, so the lock is released while the object is still held.
    YLock lock(global.Get());
    global->Set(opt::global::AutoSaveOptions, !global->Get(opt::global::AutoSaveOptions));
}

void TermApp::OnUpdateAutoSaveOptions(platform::CmdUI* ui) {
    const bool mayBeSaved = !options_.IsNoSave();
    ui->Enable(mayBeSaved);
    // After "/NOSAVE" the test stops at mayBeSaved, so the check mark is cleared whatever value
    // the option holds.
    ui->SetCheck(mayBeSaved && GetGlobalConfig()->Get(opt::global::AutoSaveOptions) ? 1 : 0);
}

void TermApp::OnUpdateSaveSettingsNow(platform::CmdUI* ui) {
    ui->Enable(!options_.IsNoSave());
}

void TermApp::OnUpdateWindowList(platform::CmdUI* ui) {
    // The entry is worked out afresh from the command id on each update, and the asking frame
    // decides which one is checked.
    const WindowListEntry entry = WindowListEntryFor(ui->id, AskingFrame());
    ui->Show(entry.shown);
    ui->Enable(entry.shown);
    // A hidden entry keeps its earlier text and check mark; both are set again before it is next
    // shown.
    if (entry.shown) {
        ui->SetText(entry.text);
        ui->SetCheck(entry.checked ? 1 : 0);
    }
}

void TermApp::OnActivateWindow(platform::UINT id) {
    ActivateListedWindow(id, AskingFrame());
}

void TermApp::OnCloseAllWindows() {
    CloseAllWindows(AskingFrame());
}

void TermApp::OnForumPage() {
    OpenForumPage();
}

void TermApp::CheckForUpdates() {
    OpenUpdateCheckPage();
}
