// The main frame's bars made, given their defaults back or remade from another definition
// file, and the customise drop-down of its toolbars.
#include "terminal/frame/main/frame_menus.h"

#include <array>

#include "foundation/file.h"
#include "foundation_ui/command_bars_layout_key.h"
#include "linkdesk/config/global_config.h"
#include "platform/commandbars/command_bars.h"
#include "platform/commandbars/system_menu.h"
#include "platform/framework/frame_wnd.h"
#include "profile/profile_store.h"
#include "profile/xml_file_store.h"
#include "terminal/frame/main/frame_commands.h"
#include "terminal/frame/main/frame_ids.h"
#include "terminal/frame/main/frame_recent_lists.h"
#include "terminal/frame/terminal_frame_resources.h"
#include "terminal/session/host/recent_lists.h"
#include "terminal/session/host/settings_in_window.h"

using namespace platform;

namespace {

// The buttons of the main toolbar (0: a group begins).
constexpr std::array<UINT, 15> kMainToolbarButtons{IDM_FRAME_FILE_CONNECT,
                                                   IDM_FRAME_FILE_QUICK_CONNECT,
                                                   IDM_FRAME_FILE_CONNECT_IN_TAB,
                                                   0,
                                                   IDM_FRAME_FILE_RECONNECT,
                                                   IDM_FRAME_FILE_DISCONNECT,
                                                   0,
                                                   IDM_FRAME_EDIT_COPY,
                                                   IDM_FRAME_EDIT_PASTE,
                                                   IDM_FRAME_EDIT_FIND,
                                                   0,
                                                   IDM_FRAME_FILE_PRINT_SCREEN,
                                                   IDM_FRAME_OPTIONS_SESSION,
                                                   IDM_FRAME_OPTIONS_GLOBAL,
                                                   IDM_FRAME_FILE_LOG_SESSION};

}  // namespace

bool FrameMenus::Create(CommandBars& bars, const std::u16string& menuFile,
                        const std::u16string& configFolder, const std::u16string& layoutFile) {
    bars_ = &bars;
    layoutFile_ = layoutFile;
    LoadMainMenu();
    CommandBar* menuBar = bars.GetMenuBar();
    if (menuBar == nullptr) {
        return false;
    }
    CommandBar* context = bars.AddContextMenu(kFrameContextMenuId);
    const HWND window = frame_.GetSafeHwnd();
    recentLists_.Create(window, bars, context);
    if (recentListsHolder_ != nullptr) {
        recentListsHolder_->SetRecentLists(&recentLists_);
    }
    CommandBar* toolbar = bars.AddToolbar(u"Main Toolbar", kMainToolbarId);
    LoadMainToolbar(*toolbar);
    // A definition file replaces the default bars; its bars are never laid out from the file
    // of the default ones.
    if (context != nullptr && definitions_.Load(menuFile, window, layoutFile)) {
        definitions_.Build(bars, *context, *toolbar, window);
    } else if (!configFolder.empty() && YFileStatus(ToYUnicodeString(layoutFile)).Exists()) {
        // Only a saved layout is read: the XML library is not loaded for a window whose bars
        // keep their defaults.
        YXmlFileStoreFactory factory(ToYUnicodeString(configFolder), u"Settings", u"1.0");
        YProfileStore store(&factory);
        LoadCommandBarsState(bars, *OpenCommandBarsLayoutKey(store));
    }
    recentLists_.Rebind(bars, GetContextMenuBar());
    return true;
}

void FrameMenus::LoadMainMenu() {
    const bool visible = bars_->GetMenuBar() == nullptr || bars_->GetMenuBar()->visible;
    CommandBar* menuBar = bars_->SetMenu(u"Menu Bar", kFrameResourceId);
    if (menuBar == nullptr) {
        return;
    }
    menuBar->visible = visible;
    if (GetGlobalConfig()->DisableAllScripting()) {
        for (int i = 0; i < menuBar->GetCount(); ++i) {
            if (menuBar->GetAt(i)->caption == u"&Script") {
                menuBar->Remove(i);
                break;
            }
        }
    }
}

void FrameMenus::LoadMainToolbar(CommandBar& toolbar) {
    bars_->LoadToolbar(&toolbar, kMainToolbarButtons.data(),
                       static_cast<int>(kMainToolbarButtons.size()));
    // Buttons without an image show their tooltip's text.
    for (int i = 0; i < toolbar.GetCount(); ++i) {
        CommandBarControl* button = toolbar.GetAt(i);
        if (button->iconId == 0 && button->caption.empty()) {
            button->caption = button->tooltip;
        }
    }
}

CommandBar* FrameMenus::GetContextMenuBar() const {
    return bars_ != nullptr ? bars_->FindContextMenu(kFrameContextMenuId) : nullptr;
}

void FrameMenus::RunCustomCommand(UINT id, IFrameToolsDocument* document) {
    definitions_.RunCustomCommand(id, document, frame_.GetSafeHwnd());
}

void FrameMenus::LoadDefaultMenuBar() {
    if (bars_ == nullptr || UsesDefaultMenus()) {
        return;
    }
    definitions_.Unload();
    LoadMainMenu();
    recentLists_.Rebind(*bars_, GetContextMenuBar());
    // The file's shortcuts go with it.
    if (settings_ != nullptr) {
        settings_->ReloadDefaultAccelerator();
    }
    frame_.RecalcLayout();
}

void FrameMenus::LoadDefaultSystemMenu() {
    if (frame_.GetSafeHwnd() == nullptr) {
        return;
    }
    // The standard items, then the frame's own (unless a definition file makes the menus).
    GetSystemMenu(frame_.GetSafeHwnd(), TRUE);
    commands_.AddSystemMenuItems();
}

void FrameMenus::LoadDefaultToolbar() {
    CommandBar* toolbar = bars_ != nullptr ? bars_->FindCommandBar(kMainToolbarId) : nullptr;
    if (toolbar == nullptr) {
        return;
    }
    LoadMainToolbar(*toolbar);
    frame_.RecalcLayout();
}

void FrameMenus::LoadDefaultContextMenu() {
    if (bars_ != nullptr && bars_->AddContextMenu(kFrameContextMenuId) != nullptr) {
        // The recent scripts of the context menu are in the new menu.
        recentLists_.Rebind(*bars_, GetContextMenuBar());
    }
}

void FrameMenus::ReloadMenus(const std::u16string& fileName) {
    // A file that cannot be used leaves the bars in use as they are.
    if (bars_ == nullptr ||
        (!fileName.empty() && !definitions_.CanLoad(fileName, frame_.GetSafeHwnd()))) {
        return;
    }
    // The defaults first, so that a section the new file lacks shows its default.
    LoadDefaultMenuBar();
    LoadDefaultSystemMenu();
    LoadDefaultToolbar();
    LoadDefaultContextMenu();
    CommandBar* context = GetContextMenuBar();
    CommandBar* toolbar = bars_->FindCommandBar(kMainToolbarId);
    if (context == nullptr || toolbar == nullptr ||
        !definitions_.Load(fileName, frame_.GetSafeHwnd(), layoutFile_)) {
        return;
    }
    definitions_.Build(*bars_, *context, *toolbar, frame_.GetSafeHwnd());
    recentLists_.Rebind(*bars_, GetContextMenuBar());
    if (settings_ != nullptr) {
        settings_->ReloadDefaultAccelerator();
    }
    frame_.RecalcLayout();
}

LRESULT FrameMenus::FillCustomizeDropDown(LPARAM lParam) {
    auto* popup = reinterpret_cast<CommandBar*>(lParam);
    if (popup == nullptr) {
        return 0;
    }
    popup->RemoveAll();
    popup->Add(BarControlType::Button, IDM_FRAME_VIEW_MENU_BAR, u"Main Menu");
    popup->Add(BarControlType::Button, IDM_FRAME_VIEW_TOOLBAR, u"Main Toolbar");
    popup->Add(BarControlType::Button, IDM_FRAME_TOOLS_CUSTOMIZE, u"Customize")->beginGroup = true;
    return 1;
}
