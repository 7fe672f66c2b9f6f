// The host of one tab's session.
#include "terminal/document/tab_session_host.h"

#include "terminal/document/term_doc.h"
#include "terminal/view/term_view.h"

// Passes on what one session asks of its surroundings. Requests about tabs, titles, printing,
// saving and scripts go to the document's parts, with this host's session filled in where they
// need one. Application services go to the window's host. Most requests about the view and frame
// are routed at the moment of the call: to the terminal view when the document has one, else to
// the window's host. Frame title, icon and status text pass only for the active session, so a
// background tab can't replace what the frame shows for another.
ISessionHost& TabSessionHost::Window() {
    return document_.GetWindowHost();
}

// --- the document

bool TabSessionHost::IsClosing() {
    return document_.closing_;
}

void TabSessionHost::SwitchColumns(int columns) {
    // Only 132 selects the wide layout; any other number, 80 or 100 alike, gives 80 columns.
    if (columns == 132) {
        document_.settings_.SetColumns132();
    } else {
        document_.settings_.SetColumns80();
    }
}

void TabSessionHost::PrintScreen() {
    document_.printing_.PrintScreen(session_);
}

std::shared_ptr<IPrinterStream> TabSessionHost::CreatePassThroughPrinter() {
    return document_.printing_.CreatePassThroughPrinter(session_);
}

std::u16string TabSessionHost::ExpandTitleBar(std::u16string_view title) {
    SessionConfig* config = session_.GetSessionConfigObject();
    // Without a configuration there is nothing to format the title with, so it comes back
    // unchanged.
    if (config == nullptr) {
        return std::u16string(title);
    }
    return document_.titles_.FormatTitle(*config, u"", std::u16string(title));
}

void TabSessionHost::OnTitleChanged() {
    // The title the host sent goes straight to the session's tab.
    if (const int index = document_.IndexOfSession(session_); index >= 0) {
        // Reached only while the session has a tab in this window, since the index is -1
        // otherwise. Unlike the frame title, the tab's text changes for background sessions too.
        document_.GetWindow().SetTabText(index, session_.Window().GetTitle());
    }
}

bool TabSessionHost::IsActiveSession() {
    return document_.IsActiveSession(session_);
}

void TabSessionHost::SetFrameTitle(std::u16string_view caption) {
    // The caption of a background session is dropped here, not kept for later.
    if (document_.IsActiveSession(session_)) {
        document_.titles_.SetWindowTitle(std::u16string(caption));
    }
}

void TabSessionHost::RunScript(std::u16string_view path) {
    document_.files_.RunScript(session_, std::u16string(path), false);
}

bool TabSessionHost::IsTraceOn() {
    return document_.IsTraceEnabled();
}

void TabSessionHost::OnSessionStateChanged(int state, const std::u16string& text,
                                           const IReportMessageParams& report) {
    document_.States().OnSessionStateChanged(session_, state, text, report);
}

void TabSessionHost::CloseSessionTab() {
    document_.closer_.CloseSession(session_);
}

void TabSessionHost::OpenChannelTab(int, int) {
    // Both arguments are ignored: the channel's tab is a plain clone of this session without the
    // SFTP flag. The result is dropped as well, so the session does not learn of a failure.
    document_.moves_.CloneSessionInTab(session_, false, nullptr);
}

std::shared_ptr<IPrinterStream> TabSessionHost::CreatePagePrinter() {
    return document_.printing_.CreatePagePrinter(session_);
}

void TabSessionHost::MarkTabActivity() {
    document_.windowTabs_.MarkTabActivity(session_);
}

// True means that the key function was used up here. Codes other than the two for switching
// sessions return false, which leaves them to the caller.
bool TabSessionHost::HandleKeyFunction(int code) {
    if (code == TermDoc::kNextSessionFunction) {
        document_.windowTabs_.NextTab();
        return true;
    }
    if (code == TermDoc::kPreviousSessionFunction) {
        document_.windowTabs_.PreviousTab();
        return true;
    }
    return false;
}

void TabSessionHost::SaveSessionConfig() {
    // A null configuration is allowed: the saver skips it and still writes the global options.
    // With automatic saving off, nothing is written.
    document_.saver_.SaveSessionConfig(session_.GetSessionConfigObject());
}

bool TabSessionHost::HasFrame() {
    return document_.window_->HasFrame();
}

void TabSessionHost::RemoveTimedSession() {
    document_.GetWindow().RemoveTimedSession(session_);
}

void TabSessionHost::SwitchToNextTab() {
    // This switch follows the most-recently-used order, unlike the one in HandleKeyFunction. The
    // cycle keeps its place between calls until EndTabSwitching.
    document_.windowTabs_.NextMruTab();
}

void TabSessionHost::SwitchToPreviousTab() {
    document_.windowTabs_.PreviousMruTab();
}

void TabSessionHost::EndTabSwitching() {
    // Dropping the cycle makes the next switch start again from the most recent tab.
    document_.tabs_.EndMruCycle();
}

// --- the application (the window's host), the view and its frame (the window's terminal
//     view, else the window's host)

std::intptr_t TabSessionHost::ShellOpen(std::u16string_view target) {
    return Window().ShellOpen(target);
}

void TabSessionHost::DispatchOneNotification() {
    Window().DispatchOneNotification();
}

bool TabSessionHost::HasDefaultPrinter() {
    return Window().HasDefaultPrinter();
}

bool TabSessionHost::OpenUrlInBrowser(std::u16string_view url) {
    return Window().OpenUrlInBrowser(url);
}

platform::DWORD TabSessionHost::LaunchProgram(const std::vector<std::u16string>& arguments) {
    return Window().LaunchProgram(arguments);
}

int TabSessionHost::SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                                  int paperSource) {
    return Window().SelectPrinter(name, orientation, paperSize, paperSource);
}

std::string TabSessionHost::GetVersionText() {
    return Window().GetVersionText();
}

void TabSessionHost::SetFrameIcon(int index) {
    // The frame has one icon for all its tabs, so only the active session may set it.
    if (!document_.IsActiveSession(session_)) {
        return;
    }
    if (TermView* view = document_.GetTermView()) {
        view->Frame().SetFrameIcon(index);
    } else {
        Window().SetFrameIcon(index);
    }
}

// There is no test for the active session here, so a session in a background tab can flash the
// frame too.
void TabSessionHost::FlashFrame() {
    if (TermView* view = document_.GetTermView()) {
        view->Frame().FlashFrame();
    } else {
        Window().FlashFrame();
    }
}

void TabSessionHost::SendFrameMessage(platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam) {
    if (TermView* view = document_.GetTermView()) {
        view->Frame().SendFrameMessage(message, wParam, lParam);
    } else {
        Window().SendFrameMessage(message, wParam, lParam);
    }
}

void TabSessionHost::SetStatusBarText(const std::u16string& text) {
    if (!document_.IsActiveSession(session_)) {
        return;
    }
    if (TermView* view = document_.GetTermView()) {
        view->Frame().SetStatusText(text.c_str());
    } else {
        Window().SetStatusBarText(text);
    }
}

bool TabSessionHost::ScrollView(int code) {
    TermView* view = document_.GetTermView();
    // The view belongs to the window and not to one tab, so it has to be told which session to
    // scroll. The window's host is given only the code.
    return view != nullptr ? view->ScrollView(session_, code) : Window().ScrollView(code);
}

void TabSessionHost::ShowMouseCursor(bool show) {
    if (TermView* view = document_.GetTermView()) {
        view->Frame().Services().ShowMouseCursor(show);
    } else {
        Window().ShowMouseCursor(show);
    }
}

void TabSessionHost::TrackContextMenu(int x, int y) {
    if (TermView* view = document_.GetTermView()) {
        view->Frame().TrackContextMenu(x, y);
    } else {
        Window().TrackContextMenu(x, y);
    }
}

bool TabSessionHost::LaunchCommand(std::u16string_view command) {
    TermView* view = document_.GetTermView();
    // As with scrolling, the view is told which session the command belongs to, while the window's
    // host gets the command alone.
    return view != nullptr ? view->LaunchCommand(session_, command)
                           : Window().LaunchCommand(command);
}

bool TabSessionHost::PostMenuFunction(int code) {
    TermView* view = document_.GetTermView();
    return view != nullptr ? view->PostMenuFunction(code) : Window().PostMenuFunction(code);
}

void TabSessionHost::Paste(std::u16string_view linePrefix) {
    if (TermView* view = document_.GetTermView()) {
        // The session is named so that the text goes to this tab's session, which need not be the
        // active one.
        view->Pointer().Paste(session_, linePrefix);
    } else {
        Window().Paste(linePrefix);
    }
}

void TabSessionHost::PressNumLock() {
    if (TermView* view = document_.GetTermView()) {
        view->PressNumLock();
    } else {
        Window().PressNumLock();
    }
}

TermKeyState& TabSessionHost::GetKeyState() {
    TermView* view = document_.GetTermView();
    // The reference leads into the view or the window's host, whichever answers this call. Ask
    // again for each use, since the answer changes when the view comes or goes.
    return view != nullptr ? view->GetEventHandler().GetKeyState() : Window().GetKeyState();
}

platform::UINT TabSessionHost::GetDisplayCodePage() {
    TermView* view = document_.GetTermView();
    // The code page is that of the view's viewport; this host's session plays no part in the
    // choice.
    return view != nullptr ? view->GetEventHandler().Viewport().GetCodePage()
                           : Window().GetDisplayCodePage();
}

void TabSessionHost::RunModalLoop(const std::function<bool()>& whileTrue) {
    Window().RunModalLoop(whileTrue);
}

bool TabSessionHost::WaitForSession(TermSession& session, int& outcome) {
    // The session waited for is the one passed in, which can be another than this host's own.
    return Window().WaitForSession(session, outcome);
}

std::u16string TabSessionHost::AskSaveFile(const std::u16string& title,
                                           const std::u16string& button,
                                           const std::u16string& filter) {
    return Window().AskSaveFile(title, button, filter);
}

void TabSessionHost::ShowMessage(const std::u16string& text) {
    Window().ShowMessage(text);
}

void TabSessionHost::ReportToUser(const IReportMessageParams& report) {
    Window().ReportToUser(report);
}

IScriptWindow* TabSessionHost::GetScriptWindow() {
    // Every tab of the document hands out this same object. It stays the document's, so the caller
    // must not delete it or use it after the document is gone.
    return &document_.scriptWindow_;
}
