// What the interpreter uses of its session: the received bytes, replies, options, the
// log and printing hooks, titles and palette, the host command services and termcap.
#include "foundation/drop_lock_pointer.h"
#include "foundation/text_file.h"
#include "linkdesk/config/global_config.h"
#include "linkdesk/values/profile_records.h"
#include "platform/text.h"
#include "terminal/session/log/session_log_control.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/term_session.h"

namespace {

constexpr std::u16string_view kApplicationName = u"Ondrel";

// Copies by length rather than up to a terminator, so a NUL inside the text is kept.
std::u16string ToStd(const YUnicodeString& text) {
    return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

}  // namespace

// Gives a view into the stream's own buffer and takes nothing out of it; ConsumeReceivedBytes does
// that afterwards. The view does not keep the stream alive, so it must be used before the buffer
// changes or the connection goes. No connection, or an unread count of 0 or less, gives an empty
// view.
std::span<const platform::BYTE> TermSession::GetReceivedBytes() {
    const YUnknownPointer<TermStream> stream = TakeConnection();
    if (stream.Get() == nullptr) {
        return {};
    }
    TermStreamBuffer& buffer = stream->GetBuffer();
    const int unread = buffer.UnreadCount();
    return {buffer.UnreadData(), static_cast<std::size_t>(unread > 0 ? unread : 0)};
}

void TermSession::ConsumeReceivedBytes(std::size_t count) {
    const YUnknownPointer<TermStream> stream = TakeConnection();
    if (stream.Get() != nullptr && count > 0) {
        // No destination is passed, since the caller has already seen these bytes through
        // GetReceivedBytes.
        stream->GetBuffer().Read(nullptr, static_cast<int>(count));
    }
}

// This overload goes through SessionSend itself, while the one with an int count goes straight to
// its send path. The type of the length argument decides which one a call reaches.
void TermSession::SendBytes(const char* bytes, std::size_t length) {
    send_->SendBytes(bytes, length);
}

void TermSession::GetEmulationOptions(EmulationOptions& options) {
    options = options_;
}

// The title bar text comes from the session configuration, the other texts from its terminal part.
// An option that the switch does not list gives an empty string.
std::string TermSession::GetEmulationText(EmulationTextOption option) {
    const TerminalConfig& terminal = config_->GetTerminalConfig();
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
            text = config_->Get(opt::TitleBar);
            break;
    }
    const YString narrow(text);
    return std::string(static_cast<const char*>(narrow), narrow.GetLength());
}

// --- Log and printing -----------------------------------------------------------------------

void TermSession::SetLog(std::unique_ptr<SessionLog> log) {
    // Replacing the log destroys the one held before; a null pointer ends logging, which is why
    // the methods below test log_ first.
    log_ = std::move(log);
}

bool TermSession::IsLoggingText() {
    // A raw log does not count as text, so LogScreenLine adds nothing to it.
    return log_ != nullptr && !log_->IsRaw();
}

// The leading :: in the call is needed: without it the name would find this member instead of the
// free function.
void TermSession::LogScreenLine() {
    if (IsLoggingText()) {
        ::LogScreenLine(*log_, *screen_, platform::CP_ACP);
    }
}

void TermSession::ContinueLogLine() {
    if (log_ != nullptr) {
        log_->ContinueLine();
    }
}

void TermSession::DocumentPrintScreen() {
    if (host_.document != nullptr) {
        host_.document->PrintScreen();
    }
}

// --- Titles and palette ---------------------------------------------------------------------

void TermSession::SetTitle(std::u16string_view title) {
    title_.SetTitle(title, true, false, options_.useTitleBar, kApplicationName);
    if (host_.document != nullptr) {
        host_.document->OnTitleChanged();
    }
}

// Differs from SetTitle only in the third argument.
void TermSession::SetLockedTitle(std::u16string_view title) {
    title_.SetTitle(title, true, true, options_.useTitleBar, kApplicationName);
    if (host_.document != nullptr) {
        host_.document->OnTitleChanged();
    }
}

std::u16string TermSession::GetWindowTitle() {
    return title_.GetWindowTitle(IsConnected(), kApplicationName);
}

bool TermSession::SetPaletteColor(int index, platform::DWORD color) {
    return palette_.SetColor(index, color);
}

void TermSession::ResetPalette() {
    // The configured colors are copied without a bound check, so they must not number more than
    // these 16 entries; with fewer, the rest stay 0.
    std::array<platform::DWORD, 16> ansi{};
    const CustomColors colors = GetGlobalConfig()->Get(opt::global::AnsiColorRgb);
    std::copy(std::begin(colors.colors), std::end(colors.colors), ansi.begin());
    palette_.Reset(ansi);
}

// --- Host commands and termcap --------------------------------------------------------------

void TermSession::PassHostCommand(std::string_view command) {
    const YUnknownPointer<TermStream> stream = TakeConnection();
    if (stream.Get() != nullptr) {
        stream->HostCommand(command);
    }
}

std::u16string TermSession::GetDownloadFolder() {
    const YUnicodeString folder = config_->Get(opt::DownloadDirectory);
    return ToStd(config_->ExpandPath(folder));
}

// Reads the whole file into memory before anything is sent, and the file object goes when this
// returns. Lines read as "ab" and "c" become "ab", CR, "c", CR, SUB; an empty file still sends the
// SUB.
void TermSession::StartPacedSend(std::unique_ptr<YTextFile> file) {
    // The host's "send": each line and CR, then SUB.
    std::u16string text;
    YUnicodeString line;
    while (file->ReadLine(line)) {
        text += ToStd(line);
        text += u'\r';
    }
    text += u'\x1A';
    send_->StartTextPacedSend(text);
}

bool TermSession::IsValidTermcap(std::string_view name) {
    // The view need not end in a NUL, so it is copied into a string that does. A NUL inside the
    // name cuts it short there.
    return TerminalConfig::IsValidTermcap(YUnicodeString(std::string(name).c_str()));
}

void TermSession::SetKeymap(std::unique_ptr<Keymap> keymap) {
    SetEmulationKeymap(std::move(keymap));
}

bool TermSession::IsTracing() {
    return host_.document != nullptr && host_.document->IsTraceOn();
}

// Does not ask IsTracing itself; it writes whenever there is a connection.
void TermSession::Trace(std::string_view text) {
    const YUnknownPointer<TermStream> stream = TakeConnection();
    if (stream.Get() != nullptr) {
        const YUnicodeString line(std::string(text).c_str());
        // The text goes in as an insert and not as the format, so a percent sign in it is not part
        // of the format string. The variable line has to live until the call returns, because only
        // its pointer is passed.
        stream->WriteDiagnostic(0, u"%1", {static_cast<const char16_t*>(line)});
    }
}

std::string TermSession::ExpandSendString(std::string_view text) {
    return send_->ExpandSendString(text);
}
