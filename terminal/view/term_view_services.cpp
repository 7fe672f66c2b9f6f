// What a session asks of its window through the terminal view (scrolling, launching, menu
// functions, NumLock), the session's colour scheme, and the Session Options dialog's end.
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "platform/shell_launch.h"
#include "platform/synch.h"
#include "platform/window/message_queue.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_input.h"
#include "platform/window/window_messages.h"
#include "platform/window/window_test_hooks.h"
#include "terminal/frame/bars/menu_functions.h"
#include "terminal/session/host/document_roles.h"
#include "terminal/session/host/settings_in_window.h"
#include "terminal/session/host/settings_saving.h"
#include "terminal/session/term_session.h"
#include "terminal/view/term_view.h"

namespace {

// Serves the requests a session makes of its window and brings changed session options into
// effect. Requests that concern the display are honoured only for the shown session, while
// launching and reporting go through the host of the session that asks. ApplySessionOptions
// changes the cursor, timers, bars and colours in turn, gathers whether a repaint is due and saves
// the configuration at the end.
constexpr platform::DWORD kLaunchFailedReport = 0xE1000044;

}  // namespace

// The display scrolls only if the asking session is the shown one; for another session the answer
// is false and nothing moves.
bool TermView::ScrollView(TermSession& session, int code) {
    return sessions_.ShownSession() == &session && handler_->ScrollView(code, sessions_.Shown());
}

bool TermView::LaunchCommand(TermSession& session, std::u16string_view command) {
    const std::vector<std::u16string> arguments = platform::CommandLineToArgvW(command);
    // An empty argument list skips the launch and ends in the same report as a failed one. The
    // report carries the command as it was given, not the split arguments.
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
    // Command 0 stands for a code without a menu command, and nothing is posted for it.
    return command != 0 && frame_.PostFrameMessage(platform::WM_COMMAND, command);
}

void TermView::PressNumLock() {
    const platform::DWORD thread = platform::GetCurrentThreadId();
    // A press and its release: without the second the key would be left held down.
    platform::InjectKeyInput(thread, platform::VK_NUMLOCK, true, true);
    platform::InjectKeyInput(thread, platform::VK_NUMLOCK, false, true);
}

bool TermView::TakeColorScheme(const SessionConfig& config) {
    // A scheme named on the command line stays.
    const TermColorScheme scheme = options_.FindColorScheme(config.Get(opt::ColorScheme));
    // False means that the display was left alone, so the caller has no repaint to do on account
    // of the colours.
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
    // The comparison catches a cursor that differs from the option although the option was not
    // modified. The same holds for the style below.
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
    // One of the three settings is enough to keep the session on the timer; an interval of 0 does
    // not count. With none of them the session is taken off.
    if (config->Get(opt::IdleCheck) || config->Get(opt::IdleNoOpCheck) ||
        config->Get(opt::EjectPageInterval) > 0) {
        AddTimedSession(session);
    } else {
        RemoveTimedSession(session);
    }
    if (config->Option(opt::HorizontalScrollbar).IsModified() ||
        config->Option(opt::VerticalScrollbar).IsModified()) {
        frame_.Services().RefitToTerminal();
    }
    frame_.Services().UpdateBars();
    if (config->Option(opt::MinimizeToTray).IsModified()) {
        frame_.Services().UpdateTrayMode();
    }
    auto* settings = FindDocumentRole<ISettingsInWindow>(GetDocument());
    if (settings != nullptr && settings->ApplySessionSettings(session)) {
        repaint = true;
    }
    // For a session that is not shown the gathered repaint is dropped, as its screen is not in the
    // window.
    if (&session == GetSession()) {
        // TakeColorScheme has to stand first: after a true repaint the || would skip it, and the
        // new colours would not be applied.
        repaint = TakeColorScheme(*config) || repaint;
        if (repaint) {
            platform::InvalidateRect(hwnd_, nullptr, platform::TRUE);
        }
    }
    // Runs for hidden sessions too, and after the IsModified checks of this method.
    if (auto* saving = FindDocumentRole<ISettingsSaving>(GetDocument())) {
        saving->SaveSessionConfig(config);
    }
}
