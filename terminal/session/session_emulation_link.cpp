// What the interpreter asks of its session that no other role owns.
#include "terminal/session/session_emulation_link.h"

#include "foundation/text_file.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/config/session_config.h"
#include "terminal/session/host/session_host.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/session_logging.h"

// --- Options ----------------------------------------------------------------------------------

void SessionEmulationLink::LoadTermcap() {
    // Replaces any earlier database, so a pointer obtained from GetTermcap before this call is no
    // longer valid. It is created before the path is tested, so GetTermcap answers non-null
    // afterwards even when there is no default file to load.
    termcap_ = std::make_unique<Termcap>();
    const YUnicodeString path = Termcap::GetDefaultFilePath();
    if (!path.IsEmpty()) {
        termcap_->LoadFile(path);
    }
}

// Overwrites the one stored copy in place. A reference from GetOptions sees the new values at
// once, while a caller of GetEmulationOptions holds its own copy and must ask again after a
// reload.
void SessionEmulationLink::ReloadOptions(const SessionConfig& config) {
    const TerminalConfig& terminal = config.GetTerminalConfig();
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    EmulationOptions& o = options_;
    o.lineWrap = terminal.Get(opt::LineWrap);
    // The setting is a number and the interpreter's option a flag, so any non-zero value, 2 as
    // well as 1, turns it on.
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
    // The session's printing choices and the global ones further down are copied into separate
    // fields. Nothing is combined here, so whoever reads the options decides between them by this
    // flag.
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

// The texts are not part of the stored options: each call reads the configuration as it stands, so
// a change shows without ReloadOptions. The session must already have its configuration object, as
// the pointer is dereferenced untested.
std::string SessionEmulationLink::GetEmulationText(EmulationTextOption option) {
    const SessionConfig& config = *session_.GetSessionConfigObject();
    const TerminalConfig& terminal = config.GetTerminalConfig();
    // Stays empty for an option that matches no case, and the caller then gets an empty string.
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
    // Built with an explicit length, so a NUL character inside a text does not cut it short.
    return std::string(static_cast<const char*>(narrow), narrow.GetLength());
}

IEncodingTransformer& SessionEmulationLink::GetEncodingTransformer() {
    return session_.GetTransformer();
}

// --- Host commands and termcap ------------------------------------------------------

void SessionEmulationLink::PassHostCommand(std::string_view command) {
    // GetStream hands over a reference, which this local holds until the command has been passed
    // on. Without a connection the command is dropped without any notice to the caller.
    const YUnknownPointer<TermStream> stream = session_.GetStream();
    if (stream.IsValid()) {
        stream->HostCommand(command);
    }
}

HostReceiveFile& SessionEmulationLink::GetHostReceiveFile() {
    return log_.GetReceiveCapture();
}

// Takes over the file and reads it to the end before anything is sent; the file object is
// destroyed on return. Lines "ls" and "pwd" become "ls", CR, "pwd", CR, SUB, and an empty file
// still sends the single SUB.
void SessionEmulationLink::StartPacedSend(std::unique_ptr<YTextFile> file) {
    // The host's "send": each line and CR, then SUB.
    std::u16string text;
    YUnicodeString line;
    while (file->ReadLine(line)) {
        text += ToU16View(line);
        text += u'\r';
    }
    text += u'\x1A';
    send_.StartTextPacedSend(text);
}

bool SessionEmulationLink::IsValidTermcap(std::string_view name) {
    // The view need not end in a NUL, so it is copied into a string before c_str is used.
    return TerminalConfig::IsValidTermcap(YUnicodeString(std::string(name).c_str()));
}

bool SessionEmulationLink::IsTracing() {
    // Asks the current host at each call, so the answer follows the session when it moves to
    // another window.
    return session_.GetHost().IsTraceOn();
}

// Writes whether or not tracing is on, so the test with IsTracing belongs to the caller. Without a
// connection the text is dropped.
void SessionEmulationLink::Trace(std::string_view text) {
    const YUnknownPointer<TermStream> stream = session_.GetStream();
    if (stream.IsValid()) {
        const YUnicodeString line(std::string(text).c_str());
        // The text goes in as the argument of %1 and not as the format itself, so a percent sign
        // in it is not part of the format.
        stream->WriteDiagnostic(0, u"%1", {static_cast<const char16_t*>(line)});
    }
}
