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
    o.lineWrap = terminal.Get(opt::LineWrap);
    o.keypadMode = terminal.Get(opt::KeypadMode) != 0;
    o.cursorKeyMode = terminal.Get(opt::CursorKeyMode);
    o.newlineMode = terminal.Get(opt::NewlineMode);
    o.waitForStringsIgnoresColor = terminal.Get(opt::WaitForStringsIgnoresColor);
    o.scoLineWrap = terminal.Get(opt::ScoLineWrap);
    o.displayTab = terminal.Get(opt::DisplayTab);
    o.translateIncomingCrToCrlf = terminal.Get(opt::TranslateIncomingCrToCrlf);
    o.audioBell = terminal.Get(opt::AudioBell);
    o.visualBell = terminal.Get(opt::VisualBell);
    o.useAnswerback = terminal.Get(opt::UseAnswerback);
    o.ignoreWindowTitleChangeRequests = terminal.Get(opt::IgnoreWindowTitleChangeRequests);
    o.jumpScroll = terminal.Get(opt::JumpScroll);
    o.enableKeypadModeSwitching = terminal.Get(opt::EnableKeypadModeSwitching);
    o.enableCursorKeyModeSwitching = terminal.Get(opt::EnableCursorKeyModeSwitching);
    o.enableLineWrapModeSwitching = terminal.Get(opt::EnableLineWrapModeSwitching);
    o.enable80132ColumnSwitching = terminal.Get(opt::Enable80132ColumnSwitching);
    o.sgrZeroResetsAnsiColor = terminal.Get(opt::SgrZeroResetsAnsiColor);
    o.strip8thBit = terminal.Get(opt::Strip8thBit);
    o.useTitleBar = config.Get(opt::UseTitleBar);
    o.useGlobalAdvancedPrintSettings = config.Get(opt::UseGlobalAdvancedPrintSettings);
    o.disablePassThroughPrinting = config.Get(opt::DisablePassThroughPrinting);
    o.bufferPassThroughPrinting = config.Get(opt::BufferPassThroughPrinting);
    o.executeEscapeSequence = global->Get(opt::global::ExecuteEscapeSequence) != 0;
    o.suppressExecuteEscapeSequenceExitCodes =
        global->Get(opt::global::SuppressExecuteEscapeSequenceExitCodes) != 0;
    o.useSystemCaret = global->Get(opt::global::UseSystemCaret) != 0;
    o.globalDisablePassThroughPrinting = global->Get(opt::global::DisablePassThroughPrinting) != 0;
    o.globalBufferPassThroughPrinting = global->Get(opt::global::BufferPassThroughPrinting) != 0;
}

std::string SessionHostLink::GetEmulationText(EmulationTextOption option) {
    const SessionConfig& config = *session_.GetSessionConfigObject();
    const TerminalConfig& terminal = config.GetTerminalConfig();
    YUnicodeString text;
    switch (option) {
        case EmulationTextOption::Emulation:
            text = terminal.Get(opt::Emulation);
            break;
        case EmulationTextOption::DefaultScs:
            text = terminal.Get(opt::DefaultScs);
            break;
        case EmulationTextOption::DisplayTabString:
            text = terminal.Get(opt::DisplayTabString);
            break;
        case EmulationTextOption::Answerback:
            text = terminal.Get(opt::Answerback);
            break;
        case EmulationTextOption::TitleBar:
            text = config.Get(opt::TitleBar);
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
        text += ToU16View(line);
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
