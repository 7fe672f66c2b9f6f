// The terminal view's frame answered by the program's main frame.
#include "terminal/document/main_term_view_frame.h"

#include "platform/commandbars/command_bars.h"
#include "platform/commandbars/menus.h"
#include "platform/framework/cmd_ui.h"
#include "platform/window/window.h"
#include "terminal/frame/dialogs/right_click_popup.h"
#include "terminal/frame/main/main_frame.h"

namespace {

// Answers what a terminal view asks of its frame by passing each request to the part of the main
// frame that handles it: status bar, sizing, modes, menus, chat or tabs. Calls start at Frame(),
// which resolves the window handle anew, so no frame pointer is kept between calls and a late call
// does nothing or returns a neutral value. Session options take another path, through one opener
// shared by all objects of the class. It lives in a function-local static, built on first use, so
// it can be installed regardless of the order in which other statics are initialised.
MainTermViewFrame::SessionOptionsOpener& InstalledSessionOptionsOpener() {
    static MainTermViewFrame::SessionOptionsOpener opener;
    return opener;
}

}  // namespace

// Replaces the opener set before, for all frames at once; an empty function takes it away again.
void MainTermViewFrame::SetSessionOptionsOpener(SessionOptionsOpener opener) {
    InstalledSessionOptionsOpener() = std::move(opener);
}

bool MainTermViewFrame::OpenSessionOptions(ISessionConfig& config, bool connected, bool locked) {
    const SessionOptionsOpener& opener = InstalledSessionOptionsOpener();
    // The opener is tested first because calling an empty std::function throws.
    return opener && opener(config, connected, locked);
}

// The stored handle can outlive its window, so IsWindow is asked before the frame is looked up.
MainFrame* MainTermViewFrame::Frame() const {
    return frame_ != nullptr && platform::IsWindow(frame_) != 0 ? GetTopLevelMainFrame(frame_)
                                                                : nullptr;
}

void MainTermViewFrame::SetStatusText(const char16_t* text) {
    if (MainFrame* frame = Frame()) {
        frame->GetStatusBar().SetStatusText(text);
    }
}

YUnicodeString MainTermViewFrame::GetStatusText() {
    MainFrame* frame = Frame();
    return frame != nullptr ? ToYUnicodeString(frame->GetStatusBar().GetStatusText())
                            : YUnicodeString();
}

void MainTermViewFrame::SetStatusCursorPosition(int rows, int columns) {
    if (MainFrame* frame = Frame()) {
        // Despite the method's name, these are the terminal's rows and columns for the size pane.
        // The cursor's own position goes through ShowCursorPosition.
        frame->GetStatusBar().SetStatusWindowSize(rows, columns);
    }
}

void MainTermViewFrame::ShowCursorPosition(int row, int column) {
    if (MainFrame* frame = Frame()) {
        frame->GetStatusBar().SetStatusCursorPosition(row, column);
    }
}

bool MainTermViewFrame::GetResizeFlag() {
    MainFrame* frame = Frame();
    return frame != nullptr && frame->GetResizeFlag();
}

bool MainTermViewFrame::IsPlacing() {
    MainFrame* frame = Frame();
    return frame != nullptr && frame->GetSizing().IsPlacing();
}

void MainTermViewFrame::ResizeToTerminal(int width, int height, int flag) {
    if (MainFrame* frame = Frame()) {
        // Any nonzero flag counts as true.
        frame->GetSizing().ResizeToTerminal(width, height, flag != 0);
    }
}

int MainTermViewFrame::CalcFrameHeightForTerminal(int clientHeight) {
    MainFrame* frame = Frame();
    // Just the height (cy) is used, so the width is given as 0. Without a frame nothing is added:
    // 400 comes back as 400.
    return frame != nullptr ? frame->GetSizing().CalcFrameSizeForTerminal(0, clientHeight).cy
                            : clientHeight;
}

void MainTermViewFrame::RefitToTerminal() {
    if (MainFrame* frame = Frame()) {
        frame->GetSizing().RefitToTerminal();
    }
}

void MainTermViewFrame::UpdateBars() {
    if (MainFrame* frame = Frame()) {
        frame->GetGlobalOptions().UpdateBars();
    }
}

void MainTermViewFrame::UpdateTrayMode() {
    if (MainFrame* frame = Frame()) {
        frame->GetModes().UpdateTrayMode();
    }
}

void MainTermViewFrame::ApplyTransparency() {
    if (MainFrame* frame = Frame()) {
        frame->GetModes().ApplyTransparency();
    }
}

int MainTermViewFrame::GetBarsHeight() {
    MainFrame* frame = Frame();
    if (frame == nullptr) {
        return 0;
    }
    // The sum of the bars that are showing: a toolbar of 28, a status bar from 594 to 616 (22) and
    // a tab bar of 24 give 74. A hidden status or tab bar adds nothing.
    int height = frame->GetToolbarHeight();
    if (const platform::CommandBars* bars = frame->GetCommandBars();
        bars != nullptr && bars->GetStatusBar().visible) {
        height += bars->GetStatusBar().rect.bottom - bars->GetStatusBar().rect.top;
    }
    if (frame->GetTabs().IsTabBarVisible()) {
        platform::RECT tabBar{};
        // The rectangle is in screen coordinates, but only its height is taken. It starts zeroed,
        // so a failed call adds 0.
        platform::GetWindowRect(frame->GetTabs().GetTabBar().GetSafeHwnd(), &tabBar);
        height += tabBar.bottom - tabBar.top;
    }
    return height;
}

void MainTermViewFrame::ShowMouseCursor(bool show) {
    if (MainFrame* frame = Frame()) {
        frame->GetModes().ShowMouseCursor(show);
    }
}

void MainTermViewFrame::FlashIfEnabled() {
    if (MainFrame* frame = Frame()) {
        frame->GetModes().FlashIfEnabled();
    }
}

void MainTermViewFrame::TrackContextMenu(int screenX, int screenY) {
    MainFrame* frame = Frame();
    platform::CommandBar* menu = frame != nullptr ? frame->GetMenus().GetContextMenuBar() : nullptr;
    if (menu == nullptr) {
        return;
    }
    // The command bars place their pop-ups in the frame's client coordinates; the command
    // chosen goes to the frame, which routes it to the view.
    platform::POINT point{screenX, screenY};
    // With the client area's corner at screen (100, 80), a click at (340, 200) becomes (240, 120).
    // Without this step the menu would open away from the pointer.
    platform::ScreenToClient(frame_, &point);
    // TPM_RIGHTBUTTON lets the user choose an item with either mouse button.
    frame->GetCommandBars()->TrackPopupMenu(menu, platform::TPM_RIGHTBUTTON, point.x, point.y);
}

bool MainTermViewFrame::ShowRightClickPopupDialog() {
    MainFrame* frame = Frame();
    if (frame == nullptr) {
        return false;
    }
    RightClickPopup question(frame);
    // True for OK alone; a cancelled question gives the same false as a missing frame.
    return question.DoModal() == platform::IDOK;
}

bool MainTermViewFrame::ChatCanCopy() {
    MainFrame* frame = Frame();
    // Without the focus the chat has no claim on Copy, even if text is selected in it.
    if (frame == nullptr || !frame->GetChat().GetChatBar().EditHasFocus()) {
        return false;
    }
    // A scratch CmdUI is run through the chat's own update handler, and the enabled state it
    // leaves is the answer. This keeps the rule for when Copy is possible in one place.
    platform::CmdUI ui;
    frame->GetChat().GetChatBar().OnUpdateEditCopy(ui);
    return ui.enabled;
}

// Tests neither focus nor selection; ChatCanCopy answers that beforehand.
void MainTermViewFrame::ChatCopy() {
    if (MainFrame* frame = Frame()) {
        frame->GetChat().GetChatBar().OnEditCopy();
    }
}

void MainTermViewFrame::ChatPaste() {
    if (MainFrame* frame = Frame()) {
        frame->GetChat().GetChatBar().OnEditPaste();
    }
}

void MainTermViewFrame::ChatSelectAll() {
    if (MainFrame* frame = Frame()) {
        frame->GetChat().GetChatBar().OnSelectAll();
    }
}

void MainTermViewFrame::SetChatFont(platform::HFONT font) {
    if (MainFrame* frame = Frame()) {
        frame->GetChat().GetChatBar().SetEditFont(font);
    }
}

bool MainTermViewFrame::CanAcceptTab(platform::OleDataObject* data, platform::HWND view) {
    MainFrame* frame = Frame();
    // Without a main frame there is no tab strip to take the tab, so the drag is refused.
    return frame != nullptr && frame->GetTabs().GetTabStrip().CanAcceptTab(data, view);
}

bool MainTermViewFrame::DropTab(platform::OleDataObject* data) {
    // A tab dropped on the view goes after the window's last tab.
    MainFrame* frame = Frame();
    return frame != nullptr && frame->GetTabs().GetTabStrip().DropTab(data, -1);
}

void MainTermViewFrame::SelectButtonMap(const YUnicodeString& name) {
    if (MainFrame* frame = Frame()) {
        // The view's string type is converted here, since the button bar takes a std::u16string.
        frame->GetButtonBar().SelectButtonMap(ToU16String(name));
    }
}

void MainTermViewFrame::ShowFindDialog() {
    if (MainFrame* frame = Frame()) {
        frame->ShowFindDialog();
    }
}
