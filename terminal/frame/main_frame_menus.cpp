// The main frame's bars given their defaults back, the bars of another definition file, and
// the customise drop-down of its toolbars.
#include "platform/commandbars/system_menu.h"
#include "terminal/frame/main_frame.h"
#include "terminal/frame/terminal_frame_resources.h"

using namespace platform;

void MainFrame::LoadDefaultMenuBar() {
    if (commandBars_ == nullptr || UsesDefaultMenus()) {
        return;
    }
    menuDefinitions_.Unload();
    LoadMainMenu();
    recentLists_.Rebind(*commandBars_, GetContextMenuBar());
    // The file's shortcuts go with it.
    if (frameDocument_ != nullptr) {
        frameDocument_->ReloadDefaultAccelerator();
    }
    RecalcLayout();
}

void MainFrame::LoadDefaultSystemMenu() {
    if (hwnd_ == nullptr) {
        return;
    }
    // The standard items, then the frame's own (unless a definition file makes the menus).
    GetSystemMenu(hwnd_, TRUE);
    commands_.AddSystemMenuItems();
}

void MainFrame::LoadDefaultToolbar() {
    CommandBar* toolbar =
        commandBars_ != nullptr ? commandBars_->FindCommandBar(kMainToolbarId) : nullptr;
    if (toolbar == nullptr) {
        return;
    }
    LoadMainToolbar(*toolbar);
    RecalcLayout();
}

void MainFrame::LoadDefaultContextMenu() {
    if (commandBars_ != nullptr && commandBars_->AddContextMenu(kContextMenuId) != nullptr) {
        // The recent scripts of the context menu are in the new menu.
        recentLists_.Rebind(*commandBars_, GetContextMenuBar());
    }
}

void MainFrame::ReloadMenus(const std::u16string& fileName) {
    // A file that cannot be used leaves the bars in use as they are.
    if (commandBars_ == nullptr ||
        (!fileName.empty() && !menuDefinitions_.CanLoad(fileName, hwnd_))) {
        return;
    }
    // The defaults first, so that a section the new file lacks shows its default.
    LoadDefaultMenuBar();
    LoadDefaultSystemMenu();
    LoadDefaultToolbar();
    LoadDefaultContextMenu();
    CommandBar* context = GetContextMenuBar();
    CommandBar* toolbar = commandBars_->FindCommandBar(kMainToolbarId);
    if (context == nullptr || toolbar == nullptr ||
        !menuDefinitions_.Load(fileName, hwnd_, LayoutFilePath())) {
        return;
    }
    menuDefinitions_.Build(*commandBars_, *context, *toolbar, hwnd_);
    recentLists_.Rebind(*commandBars_, GetContextMenuBar());
    if (frameDocument_ != nullptr) {
        frameDocument_->ReloadDefaultAccelerator();
    }
    RecalcLayout();
}

LRESULT MainFrame::OnCustomizeDropDown(WPARAM, LPARAM lParam) {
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
