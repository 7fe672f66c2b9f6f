// Global options applied to a main frame: after a change made in this window (saved when
// "Auto Save Options" is on and announced to every window of every instance), and on the
// announcement of a change made in another window. What changed is judged against the
// values this window last applied: the windows of the process share one instance of the
// options, changed in place, so neither the instance nor its modified marks (which the
// answer's checkpoint clears) tell a window what it has not applied yet.
#include "foundation/path_variables.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/global_config_change.h"
#include "linkdesk/config/session_config.h"
#include "platform/commandbars/command_bars.h"
#include "platform/framework/message_box.h"
#include "platform/framework/view.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_paint.h"
#include "terminal/frame/frame_view_hints.h"
#include "terminal/frame/global_options_command.h"
#include "terminal/frame/main_frame.h"

using namespace platform;

void MainFrame::UpdateBars() {
    if (commandBars_ == nullptr || updatingBars_) {
        return;
    }
    // A session locked or unlocked, or another one shown: the idle prompt tells it again.
    RefreshIdlePrompt();
    updatingBars_ = true;
    // The menu bar, toolbar and status bar follow the first tab's session; the chat window and
    // the button bar the active one, whose toggles change them.
    const SessionConfig* first = FirstSessionConfig();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    auto shown = [&](auto sessionKey, auto globalKey) {
        return first != nullptr ? first->GetTerminalConfig().GetResolved(sessionKey)
                                : global->Get(globalKey);
    };
    const bool menu = !options_.noMenu && shown(opt::ShowMenuBar, opt::global::ShowMenuBar);
    const bool toolbar = !options_.noToolbar && shown(opt::ShowToolbar, opt::global::ShowToolbar);
    const bool status = shown(opt::ShowStatusBar, opt::global::ShowStatusBar);
    if (fullScreen_) {
        // Out of sight until full screen ends, then as the options say.
        barsBeforeFullScreen_[0] = menu;
        barsBeforeFullScreen_[1] = toolbar;
        barsBeforeFullScreen_[2] = status;
    } else {
        if (CommandBar* bar = commandBars_->GetMenuBar()) {
            bar->visible = menu;
        }
        if (CommandBar* bar = commandBars_->FindCommandBar(kMainToolbarId)) {
            bar->visible = toolbar;
        }
        commandBars_->GetStatusBar().visible = status;
    }
    // A chat window that goes while the user types in it leaves the keys to the view.
    const HWND chatEdit = chatBar_.GetEditWindow();
    const bool chatFocused = chatEdit != nullptr && GetFocus() == chatEdit;
    ShowChatBar(commands_.IsChatWindowOn());
    if (chatFocused && !IsChatBarVisible() && GetActiveView() != nullptr) {
        SetFocus(GetActiveView()->GetSafeHwnd());
    }
    ShowButtonBar(commands_.IsButtonBarOn());
    UpdateTabBarVisibility();
    RecalcLayout();
    if (hwnd_ != nullptr) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
    updatingBars_ = false;
}

void MainFrame::FollowActiveSessionBars() {
    if (IsChatBarVisible() != commands_.IsChatWindowOn() ||
        IsButtonBarVisible() != commands_.IsButtonBarOn()) {
        UpdateBars();
    }
}

void MainFrame::ApplyGlobalOptionsToFrame() {
    YUnknownPointer<GlobalConfig> current = GetGlobalConfig();
    GlobalConfig& now = *current.Get();
    AppliedValues values;
    values.disableResize = now.Get(opt::global::DisableResize);
    values.horizontalScrollbar = now.Get(opt::global::HorizontalScrollbar);
    values.verticalScrollbar = now.Get(opt::global::VerticalScrollbar);
    values.minimizeToTray = now.Get(opt::global::MinimizeToTray);
    values.ansiColors = now.Get(opt::global::AnsiColorRgb);
    values.menuToolbarFile = now.Get(opt::global::MenuToolbarFile);
    values.mruCount = now.Get(opt::global::MruCount);
    const SessionConfig* active = ActiveSessionConfig();
    values.activeScheme =
        now.GetColorSchemes()
            .Find(active != nullptr ? active->Get(opt::ColorScheme) : YUnicodeString())
            .GetValue();
    const bool known = appliedValues_.has_value();
    const AppliedValues before = known ? *appliedValues_ : AppliedValues{};
    if (!known || values.disableResize != before.disableResize) {
        ApplyDisableResize();
    }
    if (!known || values.horizontalScrollbar != before.horizontalScrollbar ||
        values.verticalScrollbar != before.verticalScrollbar) {
        RefitToTerminal();
    }
    UpdateBars();
    if (!known || values.minimizeToTray != before.minimizeToTray) {
        UpdateTrayMode();
    }
    // The active session's scheme got other colours: the view shows them.
    if (known && !(values.activeScheme == before.activeScheme) && GetActiveView() != nullptr) {
        GetActiveView()->OnUpdate(nullptr, kColorSchemeChangedHint, nullptr);
    }
    if (!known || !(values.ansiColors == before.ansiColors)) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
    // The bars were made from the definition file and with the count at creation: only a
    // later change is applied. "/MENU_TOOLBAR" keeps its file.
    if (known && values.menuToolbarFile != before.menuToolbarFile &&
        options_.menuToolbarFile.empty()) {
        ReloadMenus(static_cast<const char16_t*>(ExpandPath(values.menuToolbarFile)));
    }
    if (known && values.mruCount != before.mruCount) {
        recentLists_.SetSessionCount(values.mruCount);
    }
    ApplyTransparency();
    tabBar_.ApplyOptions(now);
    appliedOptions_ = current;
    appliedValues_ = values;
}

void MainFrame::ApplyGlobalOptions(bool reloadFileTypes) {
    if (const auto& applied = GetGlobalOptionsServices().applied) {
        applied(reloadFileTypes);
    }
    ApplyGlobalOptionsToFrame();
    if (GetGlobalConfig()->Get(opt::global::AutoSaveOptions)) {
        SaveGlobalConfig(false);
    }
    PostMessageW(HWND_BROADCAST, GlobalConfig::GetGlobalConfigChangeMessage(),
                 reloadFileTypes ? 1 : 0, reinterpret_cast<LPARAM>(hwnd_));
}

void MainFrame::OnGlobalConfigChange(WPARAM reloadFileTypes, HWND sender) {
    if (sender == hwnd_) {
        return;
    }
    // An open Global Options dialog ends, to be opened again on the changed options; it
    // keeps the checkpoint its command took.
    const bool dialogOpen = globalOptionsDialog_ != nullptr;
    const GlobalOptionsServices& services = GetGlobalOptionsServices();
    if (dialogOpen && services.end) {
        services.end(globalOptionsDialog_, static_cast<int>(kGlobalOptionsReopenResult));
        AfxMessageBox(
            u"The global settings were changed outside of this dialog.\r\nThe current "
            u"settings will be reloaded and any unsaved changes will be lost.\r\n",
            MB_ICONWARNING);
    }
    const YUnknownPointer<GlobalConfig> current =
        TakeGlobalConfigChange(hwnd_, sender, appliedOptions_.Get(), dialogOpen);
    if (current.IsValid()) {
        if (services.applied) {
            services.applied(reloadFileTypes != 0);
        }
        ApplyGlobalOptionsToFrame();
    }
}
