// The test doubles of the send road.
#include "terminal/session/send/tests/fake_send_session.h"

#include "foundation/report.h"
#include "platform/text.h"
#include "platform/winsock.h"
#include "terminal/session/encoding/transformer_by_name.h"
#include "terminal/session/send/paced_text_sender.h"
#include "terminal/session/send/session_send.h"

// Stands in for a session and its connection, so that send tests need no window and no network.
// Bytes end up in the stream's written or direct string, and requests to the session are noted in
// the host's call list or kept in fields, while the answers come from fields a test sets. Pastes
// and pause ticks reach a SessionSend only after Attach.
int FakeSendStream::Write(const char* bytes, int count) {
    // The hook runs even for a write that is then refused, and it may set blocked for this same
    // write.
    if (onWrite) {
        onWrite();
    }
    if (blocked) {
        return 0;
    }
    // With a limit of 3, a write of 10 bytes takes 3 and leaves 7 for the caller to keep.
    int taken = writeLimit < 0 ? count : std::min(count, writeLimit);
    written.append(bytes, static_cast<std::size_t>(taken));
    return taken;
}

int FakeSendStream::WriteDirect(const char* bytes, int count) {
    // The direct way obeys blocked but not writeLimit, and it does not run onWrite.
    if (blocked) {
        return 0;
    }
    direct.append(bytes, static_cast<std::size_t>(count));
    return count;
}

bool FakeSendStream::OfferKey(platform::UINT virtualKey, platform::UINT, platform::UINT) {
    // The sign is tested first because -1 would turn into a large unsigned key code in the cast.
    return takenKey >= 0 && virtualKey == static_cast<platform::UINT>(takenKey);
}

std::u16string FakeSendSources::GetFirstAddress(int family) {
    return family == platform::AF_INET6 ? ipv6 : ipv4;
}

FakeSendSession::FakeSendSession()
    : stream_(new FakeSendStream(), true), transformer_(CreateTransformerByName("None")) {}

FakeSendSession::~FakeSendSession() = default;

void FakeSendSession::SetConnected(bool connected) {
    connected_ = connected;
}

void FakeSendSession::SetTransformer(std::string_view name) {
    transformer_ = CreateTransformerByName(name);
}

void FakeSendSession::Attach(SessionSend* send) {
    send_ = send;
    // Reads send_ when the paste happens; the SessionSend is not owned and must still exist then.
    host.onPaste = [this](std::u16string_view linePrefix) {
        if (send_ != nullptr && !clipboardText.empty()) {
            send_->StartConfiguredPacedSend(
                PacedTextSender::PacedTextSenderFromText(send_->GetPacedSendHost(), clipboardText),
                platform::FromUtf16(linePrefix));
        }
    };
}

void FakeSendSession::FirePauseTimer() {
    if (send_ != nullptr) {
        send_->Strings().OnPauseTimer();
    }
}

YUnknownPointer<TermStream> FakeSendSession::TakeConnection() {
    // Being disconnected wins over a connection set by SetConnection.
    if (!connected_) {
        return YUnknownPointer<TermStream>();
    }
    return YUnknownPointer<TermStream>(connection_.IsValid() ? connection_.Get() : stream_.Get());
}

bool FakeSendSession::Reconnect() {
    Note("reconnect");
    return true;
}

void FakeSendSession::SetHoldScreen(bool hold) {
    holdScreen = hold;
    Note(hold ? "hold-screen 1" : "hold-screen 0");
}

void FakeSendSession::SetFlowHold(bool hold) {
    Note(hold ? "flow-hold 1" : "flow-hold 0");
}

bool FakeSendSession::CancelTransfer() {
    Note("cancel-transfer");
    return transferRunning;
}

void FakeSendSession::Sleep(platform::DWORD milliseconds) {
    // Just recorded, so tests with delays take no time.
    sleeps.push_back(milliseconds);
}

bool FakeSendSession::WaitForSession(int& outcome) {
    Note("wait");
    if (onWait) {
        onWait();
    }
    // Read after the hook, so onWait can decide how this very wait ends.
    outcome = waitAnswer;
    return waitAnswer != 0;
}

bool FakeSendSession::SetSendPauseTimer(platform::UINT milliseconds) {
    // No timer is started; the tick comes when a test calls FirePauseTimer.
    Note("pause-timer " + std::to_string(milliseconds));
    return true;
}
