// What the interpreter asks of its session and of the session's window.
#include "terminal/session/session_host_link.h"

#include "foundation/text_file.h"
#include "linkdesk/config/global_config.h"
#include "terminal/session/term_session.h"

// --- Options ----------------------------------------------------------------------------------

void SessionHostLink::LoadTermcap() {
    termcap_ = std::make_unique<Termcap>();
    const YUnicodeString path = Termcap::GetDefaultFilePath();
    if (!path.IsEmpty()) {
        termcap_->LoadFile(path);
    }
}

void SessionHostLink::ReloadOptions(const SessionConfig& config) {
    const TerminalConfig& terminal = config.GetTerminalConfig();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    EmulationOptions& o = options_;
    o.lineWrap = terminal.lineWrap.GetValue();
    o.keypadMode = terminal.keypadMode.GetValue() != 0;
    o.cursorKeyMode = terminal.cursorKeyMode.GetValue();
    o.newlineMode = terminal.newlineMode.GetValue();
    o.waitForStringsIgnoresColor = terminal.waitForStringsIgnoresColor.GetValue();
    o.scoLineWrap = terminal.scoLineWrap.GetValue();
    o.displayTab = terminal.displayTab.GetValue();
    o.translateIncomingCrToCrlf = terminal.translateIncomingCrToCrlf.GetValue();
    o.audioBell = terminal.audioBell.GetValue();
    o.visualBell = terminal.visualBell.GetValue();
    o.useAnswerback = terminal.useAnswerback.GetValue();
    o.ignoreWindowTitleChangeRequests = terminal.ignoreWindowTitleChangeRequests.GetValue();
    o.jumpScroll = terminal.jumpScroll.GetValue();
    o.enableKeypadModeSwitching = terminal.enableKeypadModeSwitching.GetValue();
    o.enableCursorKeyModeSwitching = terminal.enableCursorKeyModeSwitching.GetValue();
    o.enableLineWrapModeSwitching = terminal.enableLineWrapModeSwitching.GetValue();
    o.enable80132ColumnSwitching = terminal.enable80132ColumnSwitching.GetValue();
    o.sgrZeroResetsAnsiColor = terminal.sgrZeroResetsAnsiColor.GetValue();
    o.strip8thBit = terminal.strip8thBit.GetValue();
    o.useTitleBar = config.GetFlag(u"Use Title Bar");
    o.useGlobalAdvancedPrintSettings = config.GetFlag(u"Use Global Advanced Print Settings");
    o.disablePassThroughPrinting = config.GetFlag(u"Disable Pass Through Printing");
    o.bufferPassThroughPrinting = config.GetFlag(u"Buffer Pass Through Printing");
    o.executeEscapeSequence = global->GetFlag(u"Execute Escape Sequence");
    o.suppressExecuteEscapeSequenceExitCodes =
        global->GetFlag(u"Suppress Execute Escape Sequence Exit Codes");
    o.useSystemCaret = global->GetFlag(u"Use System Caret");
    o.globalDisablePassThroughPrinting = global->GetFlag(u"Disable Pass Through Printing");
    o.globalBufferPassThroughPrinting = global->GetFlag(u"Buffer Pass Through Printing");
}

std::string SessionHostLink::GetEmulationText(EmulationTextOption option) {
    const SessionConfig& config = *session_.GetSessionConfigObject();
    const TerminalConfig& terminal = config.GetTerminalConfig();
    YUnicodeString text;
    switch (option) {
        case EmulationTextOption::Emulation:
            text = terminal.emulation.GetValue();
            break;
        case EmulationTextOption::DefaultScs:
            text = terminal.defaultScs.GetValue();
            break;
        case EmulationTextOption::DisplayTabString:
            text = terminal.displayTabString.GetValue();
            break;
        case EmulationTextOption::Answerback:
            text = terminal.answerback.GetValue();
            break;
        case EmulationTextOption::TitleBar:
            text = config.GetText(u"Title Bar");
            break;
    }
    const YString narrow(text);
    return std::string(static_cast<const char*>(narrow), narrow.GetLength());
}

// --- The host link, the log and printing ------------------------------------------------------

bool SessionHostLink::IsInputPaused() {
    return static_cast<ITermSession&>(session_).IsInputPaused();
}

void SessionHostLink::SendBytes(const char* bytes, std::size_t length) {
    session_.Send().SendBytes(bytes, static_cast<int>(length));
}

IEncodingTransformer& SessionHostLink::GetEncodingTransformer() {
    return session_.GetTransformer();
}

void SessionHostLink::PrintCursorLine(platform::BYTE terminator) {
    session_.Printing().PrintCursorLine(terminator);
}

bool SessionHostLink::IsLoggingText() {
    return session_.Log().IsLoggingText();
}

void SessionHostLink::LogScreenLine() {
    session_.Log().LogScreenLine();
}

void SessionHostLink::ContinueLogLine() {
    session_.Log().ContinueLine();
}

void SessionHostLink::StartPrinting() {
    session_.Printing().StartPrinting();
}

void SessionHostLink::StopPrinting() {
    session_.Printing().StopPrinting();
}

// --- Titles, palette and cursor -----------------------------------------------------------------

void SessionHostLink::SetTitle(std::u16string_view title) {
    session_.Window().SetTitle(title, false, false);
}

std::u16string SessionHostLink::GetWindowTitle() {
    return session_.Window().GetWindowTitle();
}

bool SessionHostLink::SetPaletteColor(int index, platform::DWORD color) {
    return session_.Window().SetPaletteColor(index, color);
}

void SessionHostLink::ResetPalette() {
    session_.Window().ResetPalette();
}

void SessionHostLink::SetCursorBlink(bool on) {
    session_.Window().Cursor().SetBlink(on);
}

void SessionHostLink::SetCursorStyle(int style) {
    session_.Window().Cursor().SetStyle(style);
}

// --- Host commands, termcap and key maps ------------------------------------------------------

void SessionHostLink::PassHostCommand(std::string_view command) {
    const YUnknownPointer<TermStream> stream = session_.GetStream();
    if (stream.IsValid()) {
        stream->HostCommand(command);
    }
}

std::u16string SessionHostLink::GetDownloadFolder() {
    return session_.Transfers().GetDownloadFolder();
}

HostReceiveFile& SessionHostLink::GetHostReceiveFile() {
    return session_.Log().GetReceiveCapture();
}

void SessionHostLink::StartPacedSend(std::unique_ptr<YTextFile> file) {
    // The host's "send": each line and CR, then SUB.
    std::u16string text;
    YUnicodeString line;
    while (file->ReadLine(line)) {
        text.append(static_cast<const char16_t*>(line), line.GetLength());
        text += u'\r';
    }
    text += u'\x1A';
    session_.Send().StartTextPacedSend(text);
}

bool SessionHostLink::IsValidTermcap(std::string_view name) {
    return TerminalConfig::IsValidTermcap(YUnicodeString(std::string(name).c_str()));
}

void SessionHostLink::SetKeymap(std::unique_ptr<Keymap> keymap) {
    session_.Keymaps().SetEmulationKeymap(std::move(keymap));
}

bool SessionHostLink::IsTracing() {
    return session_.GetHost().IsTraceOn();
}

void SessionHostLink::Trace(std::string_view text) {
    const YUnknownPointer<TermStream> stream = session_.GetStream();
    if (stream.IsValid()) {
        const YUnicodeString line(std::string(text).c_str());
        stream->WriteDiagnostic(0, u"%1", {static_cast<const char16_t*>(line)});
    }
}

TermScreen& SessionHostLink::GetScreen() {
    return session_.GetScreen();
}

IKeymap& SessionHostLink::GetRuntimeKeymap() {
    return session_.Keymaps().GetRuntimeKeymap();
}

std::string SessionHostLink::ExpandSendString(std::string_view text) {
    return session_.Send().ExpandSendString(text);
}

// --- The session's current window -------------------------------------------------------------

bool SessionHostLink::IsClosing() {
    return session_.GetHost().IsClosing();
}

void SessionHostLink::SwitchColumns(int columns) {
    session_.GetHost().SwitchColumns(columns);
}

void SessionHostLink::PrintScreen() {
    session_.GetHost().PrintScreen();
}

std::shared_ptr<IPrinterStream> SessionHostLink::CreatePassThroughPrinter() {
    return session_.GetHost().CreatePassThroughPrinter();
}

std::u16string SessionHostLink::ExpandTitleBar(std::u16string_view title) {
    return session_.GetHost().ExpandTitleBar(title);
}

void SessionHostLink::OnTitleChanged() {
    session_.GetHost().OnTitleChanged();
}

bool SessionHostLink::IsActiveSession() {
    return session_.GetHost().IsActiveSession();
}

void SessionHostLink::SetFrameTitle(std::u16string_view caption) {
    session_.GetHost().SetFrameTitle(caption);
}

std::intptr_t SessionHostLink::ShellOpen(std::u16string_view target) {
    return session_.GetHost().ShellOpen(target);
}

void SessionHostLink::RunScript(std::u16string_view path) {
    session_.GetHost().RunScript(path);
}

void SessionHostLink::DispatchOneNotification() {
    session_.GetHost().DispatchOneNotification();
}

bool SessionHostLink::HasDefaultPrinter() {
    return session_.GetHost().HasDefaultPrinter();
}

bool SessionHostLink::OpenUrlInBrowser(std::u16string_view url) {
    return session_.GetHost().OpenUrlInBrowser(url);
}

platform::DWORD SessionHostLink::LaunchProgram(const std::vector<std::u16string>& arguments) {
    return session_.GetHost().LaunchProgram(arguments);
}

int SessionHostLink::SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                                   int paperSource) {
    return session_.GetHost().SelectPrinter(name, orientation, paperSize, paperSource);
}

std::string SessionHostLink::GetVersionText() {
    return session_.GetHost().GetVersionText();
}
