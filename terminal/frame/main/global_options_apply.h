// FrameGlobalOptions: global options applied to a main frame: after a change made in this
// window (saved when "Auto Save Options" is on and announced to every window of every
// instance), and on the announcement of a change made in another window; the Global Options
// command (global_options_command.h) that changes them; and the bars shown by their options.
//
// What changed is judged against the values this window last applied: the windows of the
// process share one instance of the options, changed in place, so neither the instance nor
// its modified marks (which the answer's checkpoint clears) tell a window what it has not
// applied yet. The frame offers it the Global Options command (MainFrame::OnCmdMsg).
#pragma once

#include <optional>

#include "foundation/counted_object.h"
#include "linkdesk/config/color_scheme.h"
#include "linkdesk/values/profile_records.h"
#include "platform/framework/cmd_target.h"
#include "platform/window/window_types.h"

namespace platform {
class CmdUI;
class FrameWnd;
}  // namespace platform

class FrameChat;
class FrameCommands;
class FrameMenus;
class FrameRecentLists;
class FrameSizing;
class FrameStatusBar;
class FrameTabs;
class FrameWindowModes;
class GlobalConfig;
class GlobalOptionsDialog;
class IFrameDocument;
class UserDefinedButtonBar;
struct FrameStartOptions;

class FrameGlobalOptions final : public platform::CmdTarget {
    ONDREL_DECLARE_MESSAGE_MAP()

public:
    // The parts of the frame that the options show, size and fill.
    struct Parts {
        platform::FrameWnd& frame;
        const FrameStartOptions& options;
        FrameStatusBar& status;
        FrameTabs& tabs;
        FrameSizing& sizing;
        FrameWindowModes& modes;
        FrameMenus& menus;
        FrameChat& chat;
        FrameCommands& commands;
        FrameRecentLists& recentLists;
        UserDefinedButtonBar& buttonBar;
    };

    explicit FrameGlobalOptions(const Parts& parts) : parts_(parts) {}

    void SetDocument(IFrameDocument* document) { document_ = document; }

    // Shows each bar by its option (its own value, or the global one for 2): the menu bar,
    // toolbar and status bar by the first tab's session (never against "/NOMENU" and
    // "/NOTOOLBAR"), the chat window and the button bar by the active session, the tab bar by
    // the tab options; then lays the frame out again. In full screen the menu bar, toolbar
    // and status bar stay out of sight and show as the options say when it ends.
    void UpdateBars();
    // Another tab became active: the chat window and the button bar show as its options say.
    void FollowActiveSessionBars();
    // After this window changed the global options: applies them here, saves them when
    // "Auto Save Options" is on and announces the change to every top-level window of every
    // instance (wParam: reloadFileTypes, lParam: this window).
    void ApplyGlobalOptions(bool reloadFileTypes);
    // Applies what changed since the options this window last applied: "Disable Resize", the
    // scroll bars, the bars, the tray mode, the ANSI colours, the opacity and the tab bar.
    void ApplyGlobalOptionsToFrame();
    // Another window's announcement of changed global options.
    void OnGlobalConfigChange(platform::WPARAM reloadFileTypes, platform::HWND sender);

private:
    // Options > Global Options (global_options_command.h).
    void OnGlobalOptions();
    void OnUpdateGlobalOptions(platform::CmdUI* ui) const;

    Parts parts_;
    IFrameDocument* document_ = nullptr;
    bool updatingBars_ = false;
    // The Global Options dialog while it runs from this window.
    GlobalOptionsDialog* globalOptionsDialog_ = nullptr;
    // The global options as this window last applied them: the instance (every window of
    // the process shares one, changed in place) and the values compared with it.
    YUnknownPointer<GlobalConfig> appliedOptions_;
    struct AppliedValues {
        bool disableResize = false;
        bool horizontalScrollbar = false;
        bool verticalScrollbar = false;
        bool minimizeToTray = false;
        CustomColors ansiColors;
        YUnicodeString menuToolbarFile;
        int mruCount = 0;
        ColorScheme activeScheme;
    };
    std::optional<AppliedValues> appliedValues_;
};
