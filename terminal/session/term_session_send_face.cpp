// The session's sending faces: the sends and the ready notice that the connection calls,
// and what the send road (SessionSend) asks of the session.
#include <chrono>
#include <thread>

#include "linkdesk/config/connect_config.h"
#include "linkdesk/config/global_config.h"
#include "platform/window/message_queue.h"
#include "terminal/session/term_session.h"

// A zero or negative count returns 0 before the send path is touched; the two sends below keep the
// same rule.
int TermSession::SendBytes(const char* bytes, int count) {
    return count <= 0 ? 0 : send_->GetSendPath().SendBytes(bytes, count);
}

int TermSession::SendText(const char16_t* text, int count) {
    return count <= 0 ? 0 : send_->GetSendPath().SendText(text, count);
}

int TermSession::SendBytesDirect(const char* bytes, int count) {
    return count <= 0 ? 0 : send_->GetSendPath().SendBytesDirect(bytes, count);
}

// The order sets the priority: a file transfer is asked first, then the script, and buffered data
// is flushed only when both answered false. The first that answers true ends the round, so the
// later ones are not called.
bool TermSession::OnReadyToSend() {
    return transfers_.OnReadyToSend() || script_.OfferReadyToSend() ||
           send_->GetSendPath().FlushSendBuffer();
}

// Collects a fresh copy on each call from the session, terminal and global configurations and from
// two flags of the session itself. A copy that a caller keeps does not follow later option
// changes.
SendSettings TermSession::GetSendSettings() {
    const SessionConfig& config = *config_.Get();
    const TerminalConfig& terminal = config.GetTerminalConfig();
    SendSettings settings;
    settings.emacsMode = terminal.Get(opt::EmacsMode);
    settings.emacsMode8Bit = terminal.Get(opt::EmacsMode8Bit);
    settings.preserveAltGr = terminal.Get(opt::PreserveAltGr);
    settings.mapBackspace = terminal.Get(opt::MapBackspace);
    settings.mapDelete = terminal.Get(opt::MapDelete);
    settings.scrollToBottomOnKeypress = terminal.Get(opt::ScrollToBottomOnKeypress);
    settings.localEcho = terminal.Get(opt::LocalEcho);
    const YUnknownPointer<GlobalConfig> global = GetGlobalConfig();
    settings.hideMousePointerOnKeypress =
        (global->Get(opt::global::HideMousePointerOnKeypress) != 0);
    settings.enableTabSwitchingHistory = global->Get(opt::global::EnableTabSwitchingHistory);
    settings.keyboardCharSendDelay =
        static_cast<platform::DWORD>(config.Get(opt::KeyboardCharSendDelay));
    settings.characterSendDelay = static_cast<platform::DWORD>(config.Get(opt::CharacterSendDelay));
    settings.lineSendDelay = static_cast<platform::DWORD>(config.Get(opt::LineSendDelay));
    // The protocol name is compared without regard to case, so "rlogin" matches too.
    settings.rloginProtocol = config.GetTerminalProtocol().CompareNoCase(u"RLogin") == 0;
    settings.sftpTab = sftpTab_;
    settings.localFlowControl = localFlowControl_;
    return settings;
}

// Restarts both waits that OnIdleCheck counts, the one for the idle string and the one for the
// keep-alive.
void TermSession::ClearIdleCounters() {
    idleSeconds_ = 0;
    noOpSeconds_ = 0;
}

void TermSession::RecordSentText(std::u16string_view text) {
    if (ScriptRecorder* recorder = window_.GetRecorder()) {
        recorder->RecordSentText(text);
    }
}

std::u16string TermSession::GetSessionUserName() {
    const ConnectConfig* connect = config_->GetTermConnectConfig();
    // Without a terminal connection configuration the name is empty.
    if (connect == nullptr) {
        return {};
    }
    const YUnicodeString user = connect->GetUsername();
    return ToU16String(user);
}

// False only for a default session that has not connected yet; a session with a configuration of
// its own may reconnect before its first connection.
bool TermSession::CanReconnectOnEnter() {
    return !config_->IsDefaultSession() || connectedOnce_;
}

std::string TermSession::GetKeySequence(int code) {
    return emulator_ != nullptr ? emulator_->GetKeySequence(code) : std::string();
}

bool TermSession::IsNewlineMode() {
    // The emulator's current mode counts once there is one; before that the configured option
    // stands in for it.
    return emulator_ != nullptr ? emulator_->GetNewlineMode()
                                : emulationLink_.GetOptions().newlineMode;
}

// Blocks the calling thread, so none of its messages are dispatched meanwhile. SetSendPauseTimer
// is the way to pause without blocking.
void TermSession::Sleep(platform::DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool TermSession::WaitForSession(int& outcome) {
    // The application's loop, through the window that shows the session.
    return host_->WaitForSession(*this, outcome);
}

// KillSendPauseTimer must use the same id and the same notifications_ object, or the timer would
// go on running.
bool TermSession::SetSendPauseTimer(platform::UINT milliseconds) {
    return notifications_.SetTimer(kSendPauseTimerId, milliseconds);
}

void TermSession::KillSendPauseTimer() {
    notifications_.KillTimer(kSendPauseTimerId);
}
