// What a session asks of its window through the terminal view (scrolling, launching, menu
// functions, pasting, the frame's icon, status text and messages), the frame's icon for
// the shown session, the context menu, and the Session Options dialog's end.
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resource_images.h"
#include "platform/shell_launch.h"
#include "platform/synch.h"
#include "platform/window/message_queue.h"
#include "platform/window/top_level_windows.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_styles.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/bars/menu_functions.h"
#include "terminal/session/host/view_document.h"
#include "terminal/session/term_session.h"
#include "terminal/view/term_view.h"

namespace {

constexpr platform::DWORD kLaunchFailedReport = 0xE1000044;
constexpr int kAppIcon = 128;
constexpr int kOldAppIcon = 140;
constexpr int kNotConnectedIcon = 129;

platform::HICON LoadProgramIcon(int id) {
    return platform::LoadIconW(nullptr,
                               platform::MAKEINTRESOURCEW(static_cast<platform::WORD>(id)));
}

}  // namespace

bool TermView::ScrollView(TermSession& session, int code) {
    return shown_ != nullptr && &shown_->Session() == &session &&
           handler_->ScrollView(code, shown_);
}

bool TermView::LaunchCommand(TermSession& session, std::u16string_view command) {
    const std::vector<std::u16string> arguments = platform::CommandLineToArgvW(command);
    if (!arguments.empty() &&
        session.GetHost().LaunchProgram(arguments) == platform::ERROR_SUCCESS) {
        return true;
    }
    YReportMessageParams report(kLaunchFailedReport);
    report.AddInsert(std::u16string(command).c_str());
    session.GetHost().ReportToUser(report);
    return false;
}

bool TermView::PostMenuFunction(int code) {
    const platform::UINT command = MenuFunctionToCommandId(code);
    return command != 0 && PostFrameMessage(platform::WM_COMMAND, command);
}

void TermView::PressNumLock() {
    const platform::DWORD thread = platform::GetCurrentThreadId();
    platform::InjectKeyInput(thread, platform::VK_NUMLOCK, true, true);
    platform::InjectKeyInput(thread, platform::VK_NUMLOCK, false, true);
}

void TermView::SetFrameIcon(int) {
    const bool old = GetGlobalConfig()->Get(opt::global::UseOldIcons) != 0;
    if (const platform::HICON icon = LoadProgramIcon(old ? kOldAppIcon : kAppIcon)) {
        SendFrameMessage(platform::WM_SETICON, platform::ICON_BIG,
                         reinterpret_cast<platform::LPARAM>(icon));
    }
}

void TermView::UpdateFrameIcon() {
    if (GetGlobalConfig()->Get(opt::global::UseOldIcons) != 0) {
        return;
    }
    const bool connected = GetSession() != nullptr && GetSession()->IsConnected();
    if (const platform::HICON icon = LoadProgramIcon(connected ? kAppIcon : kNotConnectedIcon)) {
        SendFrameMessage(platform::WM_SETICON, platform::ICON_BIG,
                         reinterpret_cast<platform::LPARAM>(icon));
    }
}

platform::LRESULT TermView::SendFrameMessage(platform::UINT message, platform::WPARAM wParam,
                                             platform::LPARAM lParam) {
    const platform::HWND frame = FrameWindow();
    return frame != nullptr ? platform::SendMessageW(frame, message, wParam, lParam) : 0;
}

bool TermView::PostFrameMessage(platform::UINT message, platform::WPARAM wParam) {
    const platform::HWND frame = FrameWindow();
    return frame != nullptr && platform::PostMessageW(frame, message, wParam, 0) != 0;
}

void TermView::SetStatusBarText(const std::u16string& text) {
    frame_->SetStatusText(text.c_str());
}

bool TermView::IsFocusInFrame() const {
    const platform::HWND frame = FrameWindow();
    const platform::HWND focus = platform::GetFocus();
    return frame != nullptr && focus != nullptr &&
           (focus == frame || platform::IsChild(frame, focus));
}

void TermView::TrackContextMenu(int x, int y) {
    // Remembered in text-area pixels, for Open URL.
    contextMenuPoint_ = TermPoint{x, y};
    platform::POINT point{x, y};
    platform::ClientToScreen(hwnd_, &point);
    trackingContextMenu_ = true;
    frame_->TrackContextMenu(point.x, point.y);
    trackingContextMenu_ = false;
}

void TermView::ShowRightClickPopupDialog() {
    if (frame_->ShowRightClickPopupDialog()) {
        GetGlobalConfig()->Set(opt::global::RightClickPopupShown, true);
    }
}

bool TermView::TakeColorScheme(const SessionConfig& config) {
    // A scheme named on the command line stays.
    const TermColorScheme scheme = options_.FindColorScheme(config.Get(opt::ColorScheme));
    if (handler_->Painter().ColorSchemeEquals(scheme) ||
        !commandLine_.GetColorSchemeName().IsEmpty()) {
        return false;
    }
    handler_->ApplyColorScheme(scheme);
    return true;
}

void TermView::ApplySessionOptions(TermSession& session) {
    SessionConfig* config = session.GetSessionConfigObject();
    if (config == nullptr) {
        return;
    }
    bool repaint = false;
    const bool blink = config->Get(opt::BlinkingCursor);
    if (config->Option(opt::BlinkingCursor).IsModified() ||
        blink != session.Window().Cursor().GetBlink()) {
        session.Window().Cursor().SetBlink(blink);
        repaint = true;
    }
    const int style = config->Get(opt::CursorStyle);
    if (config->Option(opt::CursorStyle).IsModified() ||
        style != session.Window().Cursor().GetStyle()) {
        session.Window().Cursor().SetStyle(style);
        repaint = true;
    }
    if (config->Get(opt::IdleCheck) || config->Get(opt::IdleNoOpCheck) ||
        config->Get(opt::EjectPageInterval) > 0) {
        AddTimedSession(session);
    } else {
        RemoveTimedSession(session);
    }
    if (config->Option(opt::HorizontalScrollbar).IsModified() ||
        config->Option(opt::VerticalScrollbar).IsModified()) {
        frame_->RefitToTerminal();
    }
    frame_->UpdateBars();
    if (config->Option(opt::MinimizeToTray).IsModified()) {
        frame_->UpdateTrayMode();
    }
    IViewDocument* document = GetTermDoc();
    if (document != nullptr && document->ApplySessionSettings(session)) {
        repaint = true;
    }
    if (&session == GetSession()) {
        repaint = TakeColorScheme(*config) || repaint;
        if (repaint) {
            platform::InvalidateRect(hwnd_, nullptr, platform::TRUE);
        }
    }
    if (document != nullptr) {
        document->SaveSessionConfig(config);
    }
}
