// Global options applied to a main frame and the bars shown by them (see
// global_options_apply.h).
#include "terminal/frame/main/global_options_apply.h"

#include "foundation/path_variables.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/global_config_change.h"
#include "linkdesk/config/session_config.h"
#include "platform/commandbars/command_bars.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_box.h"
#include "platform/framework/view.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_paint.h"
#include "terminal/frame/bars/user_button_bar.h"
#include "terminal/frame/main/control_bar_shown.h"
#include "terminal/frame/main/frame_chat.h"
#include "terminal/frame/main/frame_commands.h"
#include "terminal/frame/main/frame_ids.h"
#include "terminal/frame/main/frame_menus.h"
#include "terminal/frame/main/frame_recent_lists.h"
#include "terminal/frame/main/frame_session_configs.h"
#include "terminal/frame/main/frame_sizing.h"
#include "terminal/frame/main/frame_start_options.h"
#include "terminal/frame/main/frame_status_bar.h"
#include "terminal/frame/main/frame_tabs.h"
#include "terminal/frame/main/frame_view_hints.h"
#include "terminal/frame/main/frame_window_modes.h"
#include "terminal/frame/main/global_options_command.h"
#include "terminal/session/host/frame_document.h"

using namespace platform;

// Brings a frame into line with the global options and decides which of its bars are visible. The
// values applied last are kept and compared with the current ones, so costly steps such as
// refitting the window or reloading the menus run only on a change, while bar visibility, opacity
// and tab options are refreshed on each pass. A change made in this frame is applied, saved if so
// configured and then broadcast; a frame that receives the broadcast applies it without sending it
// on. Bar updates do not nest: a shared flag turns away a call made during another.
void FrameGlobalOptions::UpdateBars() {
    platform::CommandBars* bars = parts_.menus.GetCommandBars();
    if (bars == nullptr || updatingBars_) {
        return;
    }
    // A session locked or unlocked, or another one shown: the idle prompt tells it again.
    parts_.status.RefreshIdlePrompt();
    // Cleared only on the last line, so an early return added in between would block all later bar
    // updates.
    updatingBars_ = true;
    // The menu bar, toolbar and status bar follow the first tab's session; the chat window and
    // the button bar the active one, whose toggles change them.
    const SessionConfig* first = FirstSessionConfig(document_);
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    // A generic lambda, because the session and global keys have types of their own. Without a
    // session the global option answers directly.
    auto shown = [&](auto sessionKey, auto globalKey) {
        return first != nullptr ? first->GetTerminalConfig().GetResolved(sessionKey)
                                : global->Get(globalKey);
    };
    // The start option wins over both the session and the global option: with noMenu set, the menu
    // bar stays hidden whatever they say.
    const bool menu = !parts_.options.noMenu && shown(opt::ShowMenuBar, opt::global::ShowMenuBar);
    const bool toolbar =
        !parts_.options.noToolbar && shown(opt::ShowToolbar, opt::global::ShowToolbar);
    const bool status = shown(opt::ShowStatusBar, opt::global::ShowStatusBar);
    if (parts_.modes.IsFullScreen()) {
        // Out of sight until full screen ends, then as the options say.
        parts_.modes.SetBarsAfterFullScreen(menu, toolbar, status);
    } else {
        if (CommandBar* bar = bars->GetMenuBar()) {
            bar->visible = menu;
        }
        if (CommandBar* bar = bars->FindCommandBar(kMainToolbarId)) {
            bar->visible = toolbar;
        }
        bars->GetStatusBar().visible = status;
    }
    // A chat window that goes while the user types in it leaves the keys to the view.
    const HWND chatEdit = parts_.chat.GetChatBar().GetEditWindow();
    // Read before ShowChatBar, since hiding the bar can take the focus away from its edit window
    // and the question could no longer be answered.
    const bool chatFocused = chatEdit != nullptr && GetFocus() == chatEdit;
    parts_.chat.ShowChatBar(parts_.commands.IsChatWindowOn());
    View* view = parts_.frame.GetActiveView();
    if (chatFocused && !parts_.chat.IsChatBarVisible() && view != nullptr) {
        SetFocus(view->GetSafeHwnd());
    }
    ShowControlBarOf(parts_.frame, parts_.buttonBar, parts_.commands.IsButtonBarOn());
    parts_.tabs.UpdateTabBarVisibility();
    // The visible members set above are only flags; this pass moves the bars and the view.
    parts_.frame.RecalcLayout();
    if (parts_.frame.GetSafeHwnd() != nullptr) {
        InvalidateRect(parts_.frame.GetSafeHwnd(), nullptr, FALSE);
    }
    updatingBars_ = false;
}

void FrameGlobalOptions::FollowActiveSessionBars() {
    // Compares what is on screen with what the active session wants, so a call that finds both in
    // agreement costs no layout or repaint.
    if (parts_.chat.IsChatBarVisible() != parts_.commands.IsChatWindowOn() ||
        IsControlBarShown(parts_.buttonBar) != parts_.commands.IsButtonBarOn()) {
        UpdateBars();
    }
}

void FrameGlobalOptions::ApplyGlobalOptionsToFrame() {
    YUnknownPointer<GlobalConfig> current = GetGlobalConfig();
    // This reference points into the object that current holds, so current has to outlive it.
    GlobalConfig& now = *current.Get();
    // Plain values are copied because the options can be changed in place through GetGlobalConfig,
    // as the scroll-bar commands do. A comparison with the kept configuration object could then
    // compare it with itself and find nothing. An option that needs its own step must be filled in
    // here and compared below.
    AppliedValues values;
    values.disableResize = now.Get(opt::global::DisableResize);
    values.horizontalScrollbar = now.Get(opt::global::HorizontalScrollbar);
    values.verticalScrollbar = now.Get(opt::global::VerticalScrollbar);
    values.minimizeToTray = now.Get(opt::global::MinimizeToTray);
    values.ansiColors = now.Get(opt::global::AnsiColorRgb);
    values.menuToolbarFile = now.Get(opt::global::MenuToolbarFile);
    values.mruCount = now.Get(opt::global::MruCount);
    const SessionConfig* active = ActiveSessionConfig(document_);
    values.activeScheme =
        now.GetColorSchemes()
            .Find(active != nullptr ? active->Get(opt::ColorScheme) : YUnicodeString())
            .GetValue();
    // On the first pass nothing has been recorded. Steps testing !known then run unconditionally,
    // while those testing known are skipped, so the empty AppliedValues is never taken for a real
    // earlier state.
    const bool known = appliedValues_.has_value();
    const AppliedValues before = known ? *appliedValues_ : AppliedValues{};
    if (!known || values.disableResize != before.disableResize) {
        parts_.modes.ApplyDisableResize();
    }
    if (!known || values.horizontalScrollbar != before.horizontalScrollbar ||
        values.verticalScrollbar != before.verticalScrollbar) {
        parts_.sizing.RefitToTerminal();
    }
    UpdateBars();
    if (!known || values.minimizeToTray != before.minimizeToTray) {
        parts_.modes.UpdateTrayMode();
    }
    // The active session's scheme got other colours: the view shows them.
    View* view = parts_.frame.GetActiveView();
    if (known && !(values.activeScheme == before.activeScheme) && view != nullptr) {
        view->OnUpdate(nullptr, kColorSchemeChangedHint, nullptr);
    }
    if (!known || !(values.ansiColors == before.ansiColors)) {
        InvalidateRect(parts_.frame.GetSafeHwnd(), nullptr, TRUE);
    }
    // The bars were made from the definition file and with the count at creation: only a
    // later change is applied. "/MENU_TOOLBAR" keeps its file.
    if (known && values.menuToolbarFile != before.menuToolbarFile &&
        parts_.options.menuToolbarFile.empty()) {
        parts_.menus.ReloadMenus(static_cast<const char16_t*>(ExpandPath(values.menuToolbarFile)));
    }
    if (known && values.mruCount != before.mruCount) {
        parts_.recentLists.SetSessionCount(values.mruCount);
    }
    // Runs without a comparison, as the alpha options are not among the recorded values and the
    // result also depends on the current focus.
    parts_.modes.ApplyTransparency();
    parts_.tabs.GetTabBar().ApplyOptions(now);
    // Recorded last, after the steps above have used the earlier values. OnGlobalConfigChange
    // later hands the kept configuration to TakeGlobalConfigChange.
    appliedOptions_ = current;
    appliedValues_ = values;
}

void FrameGlobalOptions::ApplyGlobalOptions(bool reloadFileTypes) {
    if (const auto& applied = GetGlobalOptionsServices().applied) {
        applied(reloadFileTypes);
    }
    ApplyGlobalOptionsToFrame();
    if (GetGlobalConfig()->Get(opt::global::AutoSaveOptions)) {
        SaveGlobalConfig(false);
    }
    // Sends this frame's handle along, by which OnGlobalConfigChange recognises its own broadcast.
    // The message is posted, so other windows react after this method has returned.
    PostBroadcastFromWindow(GlobalConfig::GetGlobalConfigChangeMessage(), reloadFileTypes ? 1 : 0,
                            parts_.frame.GetSafeHwnd());
}

void FrameGlobalOptions::OnGlobalConfigChange(WPARAM reloadFileTypes, HWND sender) {
    // This frame applied the change before broadcasting it.
    if (sender == parts_.frame.GetSafeHwnd()) {
        return;
    }
    // An open Global Options dialog ends, to be opened again on the changed options; it
    // keeps the checkpoint its command took.
    const bool dialogOpen = globalOptionsDialog_ != nullptr;
    const GlobalOptionsServices& services = GetGlobalOptionsServices();
    if (dialogOpen && services.end) {
        // The result code marks this end as a reopening, not as the user's OK or Cancel.
        // dialogOpen was read beforehand, because ending the dialog may clear the pointer while
        // the call below still needs the answer.
        services.end(globalOptionsDialog_, static_cast<int>(kGlobalOptionsReopenResult));
        AfxMessageBox(
            u"The global settings were changed outside of this dialog.\r\nThe current "
            u"settings will be reloaded and any unsaved changes will be lost.\r\n",
            MB_ICONWARNING);
    }
    const YUnknownPointer<GlobalConfig> current = TakeGlobalConfigChange(
        parts_.frame.GetSafeHwnd(), sender, appliedOptions_.Get(), dialogOpen);
    // Without a valid configuration nothing is applied, and the service callback is not run
    // either.
    if (current.IsValid()) {
        if (services.applied) {
            services.applied(reloadFileTypes != 0);
        }
        // Not ApplyGlobalOptions: that would save and broadcast again, and the windows would keep
        // answering each other's messages.
        ApplyGlobalOptionsToFrame();
    }
}
