// What the interpreter asks of its session and of the session's window.
#include "terminal/session/session_host_link.h"

#include "foundation/text_file.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/emulation/term_emulator.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/session_keymaps.h"
#include "terminal/session/session_logging.h"
#include "terminal/session/session_printing.h"
#include "terminal/session/session_transfers.h"
#include "terminal/session/session_window_services.h"

// --- Options ----------------------------------------------------------------------------------

void SessionHostLink::LoadTermcap() {
    // The database exists from here on, even if the path below turns out empty; until this has run
    // GetTermcap answers null. A second call destroys the earlier database together with any
    // pointer handed out for it.
    termcap_ = std::make_unique<Termcap>();
    const YUnicodeString path = Termcap::GetDefaultFilePath();
    if (!path.IsEmpty()) {
        termcap_->LoadFile(path);
    }
}

// Must run once before the interpreter relies on the options and again after each change of the
// configuration, because GetOptions and GetEmulationOptions serve only this stored copy. Options
// come from three places: the terminal part of the configuration, the session's own part and the
// global options.
void SessionHostLink::ReloadOptions(const SessionConfig& config) {
    const TerminalConfig& terminal = config.GetTerminalConfig();
    // The smart pointer keeps its reference to the global options for the whole copy.
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    EmulationOptions& o = options_;
    o.lineWrap = terminal.Get(opt::LineWrap);
    // Number to flag: 0 is off and any other value is on. The global options below are converted
    // in the same way.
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
    // The session's pass-through settings and their global counterparts below are kept side by
    // side. Do not merge them here, or the reader loses the choice that
    // useGlobalAdvancedPrintSettings expresses.
    o.disablePassThroughPrinting = config.Get(opt::DisablePassThroughPrinting);
    o.bufferPassThroughPrinting = config.Get(opt::BufferPassThroughPrinting);
    o.executeEscapeSequence = global->Get(opt::global::ExecuteEscapeSequence) != 0;
    o.suppressExecuteEscapeSequenceExitCodes =
        global->Get(opt::global::SuppressExecuteEscapeSequenceExitCodes) != 0;
    o.useSystemCaret = global->Get(opt::global::UseSystemCaret) != 0;
    o.globalDisablePassThroughPrinting = global->Get(opt::global::DisablePassThroughPrinting) != 0;
    o.globalBufferPassThroughPrinting = global->Get(opt::global::BufferPassThroughPrinting) != 0;
}

// Reads the live configuration and not the copy made by ReloadOptions, so texts and flags can
// differ between a change of the configuration and the next reload. The configuration object must
// exist, since it is dereferenced without a test.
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
            // The title bar text belongs to the session's configuration, while the other four
            // texts come from its terminal part.
            text = config.Get(opt::TitleBar);
            break;
    }
    // The configuration holds wide text and the interpreter works on bytes, so the text is
    // narrowed here. The length is passed on explicitly, which keeps NUL characters inside it.
    const YString narrow(text);
    return std::string(static_cast<const char*>(narrow), narrow.GetLength());
}

// --- The host link, the log and printing ------------------------------------------------------

bool SessionHostLink::IsInputPaused() {
    return session_.IsInputPaused();
}

void SessionHostLink::SendBytes(const char* bytes, std::size_t length) {
    // The send path counts in int, so the length must fit one: at most 2147483647 bytes in a call.
    roles_.send.GetSendPath().SendBytes(bytes, static_cast<int>(length));
}

IEncodingTransformer& SessionHostLink::GetEncodingTransformer() {
    // Fetched from the session at each call and not kept here, so this object holds no reference
    // of its own that could go stale.
    return session_.GetTransformer();
}

void SessionHostLink::PrintCursorLine(platform::BYTE terminator) {
    roles_.printing.PrintCursorLine(terminator);
}

bool SessionHostLink::IsLoggingText() {
    return roles_.log.IsLoggingText();
}

void SessionHostLink::LogScreenLine() {
    roles_.log.LogScreenLine();
}

void SessionHostLink::ContinueLogLine() {
    roles_.log.ContinueLine();
}

void SessionHostLink::StartPrinting() {
    roles_.printing.StartPrinting();
}

void SessionHostLink::StopPrinting() {
    roles_.printing.StopPrinting();
}

// --- Titles, palette and cursor -----------------------------------------------------------------

void SessionHostLink::SetTitle(std::u16string_view title) {
    roles_.window.SetTitle(title, false, false);
}

std::u16string SessionHostLink::GetWindowTitle() {
    return roles_.window.GetWindowTitle();
}

bool SessionHostLink::SetPaletteColor(int index, platform::DWORD color) {
    return roles_.window.SetPaletteColor(index, color);
}

void SessionHostLink::ResetPalette() {
    roles_.window.ResetPalette();
}

void SessionHostLink::SetCursorBlink(bool on) {
    roles_.window.Cursor().SetBlink(on);
}

void SessionHostLink::SetCursorStyle(int style) {
    roles_.window.Cursor().SetStyle(style);
}

// --- Host commands, termcap and key maps ------------------------------------------------------

void SessionHostLink::PassHostCommand(std::string_view command) {
    // The local holds the reference that GetStream gives its caller, so the connection object
    // stays alive during the call. When not connected, the command is dropped silently.
    const YUnknownPointer<TermStream> stream = session_.GetStream();
    if (stream.IsValid()) {
        stream->HostCommand(command);
    }
}

std::u16string SessionHostLink::GetDownloadFolder() {
    return roles_.transfers.GetDownloadFolder();
}

HostReceiveFile& SessionHostLink::GetHostReceiveFile() {
    // The same capture object that the log's receive capture uses, so the host's receive file and
    // the user's text capture share one state.
    return roles_.log.GetReceiveCapture();
}

// Owns the file and destroys it on return, after reading it completely into memory. With the lines
// "a" and "b" the text is "a", CR, "b", CR, SUB: five characters. A file without lines gives only
// the SUB, so the host still sees the end.
void SessionHostLink::StartPacedSend(std::unique_ptr<YTextFile> file) {
    // The host's "send": each line and CR, then SUB.
    std::u16string text;
    YUnicodeString line;
    while (file->ReadLine(line)) {
        text += ToU16View(line);
        text += u'\r';
    }
    text += u'\x1A';
    roles_.send.StartTextPacedSend(text);
}

bool SessionHostLink::IsValidTermcap(std::string_view name) {
    // Copied first because c_str needs a terminated string, which a view does not promise. A NUL
    // inside the name would end it there.
    return TerminalConfig::IsValidTermcap(YUnicodeString(std::string(name).c_str()));
}

void SessionHostLink::SetKeymap(std::unique_ptr<Keymap> keymap) {
    // Hands over ownership. A null map leaves the present one in place, and the maps of the host
    // and the session still come before the new one.
    roles_.keymaps.SetEmulationKeymap(std::move(keymap));
}

bool SessionHostLink::IsTracing() {
    return session_.GetHost().IsTraceOn();
}

// Does not look at IsTracing itself; a caller that wants output only while tracing must ask first.
// The text is lost when there is no connection.
void SessionHostLink::Trace(std::string_view text) {
    const YUnknownPointer<TermStream> stream = session_.GetStream();
    if (stream.IsValid()) {
        const YUnicodeString line(std::string(text).c_str());
        // Passing the text as an argument keeps it apart from the format, so a "%1" that the host
        // sent is not part of the format string.
        stream->WriteDiagnostic(0, u"%1", {static_cast<const char16_t*>(line)});
    }
}

TermScreen& SessionHostLink::GetScreen() {
    return session_.GetScreen();
}

IKeymap& SessionHostLink::GetRuntimeKeymap() {
    // Writes through this reference outrank the session's own map and the emulation's map at
    // lookup, and a later SetKeymap does not remove them.
    return roles_.keymaps.GetRuntimeKeymap();
}

std::string SessionHostLink::ExpandSendString(std::string_view text) {
    return roles_.send.Strings().ExpandSendString(text);
}
