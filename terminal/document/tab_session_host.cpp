// The host of one tab's session.
#include "terminal/document/tab_session_host.h"

#include "terminal/document/term_doc.h"

ISessionHost& TabSessionHost::Window() {
    return document_.GetWindowHost();
}

// --- the document

bool TabSessionHost::IsClosing() {
    return document_.IsClosing();
}

void TabSessionHost::SwitchColumns(int columns) {
    if (columns == 132) {
        document_.SetColumns132();
    } else {
        document_.SetColumns80();
    }
}

void TabSessionHost::PrintScreen() {
    document_.PrintScreen(session_);
}

std::shared_ptr<IPrinterStream> TabSessionHost::CreatePassThroughPrinter() {
    return document_.CreatePassThroughPrinter(session_);
}

std::u16string TabSessionHost::ExpandTitleBar(std::u16string_view title) {
    SessionConfig* config = session_.GetSessionConfigObject();
    if (config == nullptr) {
        return std::u16string(title);
    }
    return document_.FormatTitle(*config, u"", std::u16string(title));
}

void TabSessionHost::OnTitleChanged() {
    document_.SetTabText(session_, session_.Window().GetTitle());
}

bool TabSessionHost::IsActiveSession() {
    return document_.IsActiveSession(session_);
}

void TabSessionHost::SetFrameTitle(std::u16string_view caption) {
    if (document_.IsActiveSession(session_)) {
        document_.SetWindowTitle(std::u16string(caption));
    }
}

void TabSessionHost::RunScript(std::u16string_view path) {
    document_.RunScript(session_, std::u16string(path), false);
}

bool TabSessionHost::IsTraceOn() {
    return document_.IsTraceEnabled();
}

void TabSessionHost::OnSessionStateChanged(int state, const std::u16string& text,
                                           const IReportMessageParams& report) {
    document_.OnSessionStateChanged(session_, state, text, report);
}

void TabSessionHost::CloseSessionTab() {
    document_.CloseSession(session_);
}

void TabSessionHost::OpenChannelTab(int, int) {
    document_.CloneSessionInTab(session_, false, nullptr);
}

std::shared_ptr<IPrinterStream> TabSessionHost::CreatePagePrinter() {
    return document_.CreatePagePrinter(session_);
}

void TabSessionHost::MarkTabActivity() {
    document_.MarkTabActivity(session_);
}

bool TabSessionHost::HandleKeyFunction(int code) {
    return document_.HandleKeyFunction(code);
}

void TabSessionHost::SaveSessionConfig() {
    document_.SaveSessionConfig(session_.GetSessionConfigObject());
}

bool TabSessionHost::HasFrame() {
    return document_.HasFrame();
}

void TabSessionHost::RemoveTimedSession() {
    document_.GetWindow().RemoveTimedSession(session_);
}

void TabSessionHost::SwitchToNextTab() {
    document_.NextMruTab();
}

void TabSessionHost::SwitchToPreviousTab() {
    document_.PreviousMruTab();
}

void TabSessionHost::EndTabSwitching() {
    document_.EndMruCycle();
}

// --- the view, the frame and the application: the window's host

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
    if (document_.IsActiveSession(session_)) {
        Window().SetFrameIcon(index);
    }
}

void TabSessionHost::FlashFrame() {
    Window().FlashFrame();
}

void TabSessionHost::SendFrameMessage(platform::UINT message, platform::WPARAM wParam,
                                      platform::LPARAM lParam) {
    Window().SendFrameMessage(message, wParam, lParam);
}

void TabSessionHost::SetStatusBarText(const std::u16string& text) {
    if (document_.IsActiveSession(session_)) {
        Window().SetStatusBarText(text);
    }
}

bool TabSessionHost::ScrollView(int code) {
    return Window().ScrollView(code);
}

void TabSessionHost::ShowMouseCursor(bool show) {
    Window().ShowMouseCursor(show);
}

void TabSessionHost::TrackContextMenu(int x, int y) {
    Window().TrackContextMenu(x, y);
}

bool TabSessionHost::LaunchCommand(std::u16string_view command) {
    return Window().LaunchCommand(command);
}

bool TabSessionHost::PostMenuFunction(int code) {
    return Window().PostMenuFunction(code);
}

void TabSessionHost::Paste(std::u16string_view linePrefix) {
    Window().Paste(linePrefix);
}

void TabSessionHost::PressNumLock() {
    Window().PressNumLock();
}

TermKeyState& TabSessionHost::GetKeyState() {
    return Window().GetKeyState();
}

platform::UINT TabSessionHost::GetDisplayCodePage() {
    return Window().GetDisplayCodePage();
}

void TabSessionHost::RunModalLoop(const std::function<bool()>& whileTrue) {
    Window().RunModalLoop(whileTrue);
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
