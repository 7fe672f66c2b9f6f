// The test doubles of the send road.
#include "terminal/session/send/tests/fake_send_session.h"

#include <algorithm>

#include "foundation/report.h"
#include "platform/text.h"
#include "platform/winsock.h"
#include "terminal/session/encoding/transformer_by_name.h"
#include "terminal/session/send/paced_text_sender.h"
#include "terminal/session/send/session_send.h"

int FakeSendStream::Write(const char* bytes, int count) {
    if (blocked) {
        return 0;
    }
    int taken = writeLimit < 0 ? count : std::min(count, writeLimit);
    written.append(bytes, static_cast<std::size_t>(taken));
    return taken;
}

int FakeSendStream::WriteDirect(const char* bytes, int count) {
    if (blocked) {
        return 0;
    }
    direct.append(bytes, static_cast<std::size_t>(count));
    return count;
}

bool FakeSendStream::OfferKey(platform::UINT virtualKey, platform::UINT, platform::UINT) {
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

void FakeSendSession::FirePauseTimer() {
    if (send_ != nullptr) {
        send_->OnSendPauseTimer();
    }
}

int FakeSendSession::Count(const std::string& prefix) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.compare(0, prefix.size(), prefix) == 0;
    }));
}

YUnknownPointer<TermStream> FakeSendSession::TakeConnection() {
    if (!connected_) {
        return YUnknownPointer<TermStream>();
    }
    return YUnknownPointer<TermStream>(connection_.IsValid() ? connection_.Get() : stream_.Get());
}

void FakeSendSession::ShowReport(IReportMessageParams& report) {
    reportCodes.push_back(report.GetCode());
}

bool FakeSendSession::Reconnect() {
    Note("reconnect");
    return true;
}

void FakeSendSession::OpenChannelTab(int a, int b) {
    Note("channel " + std::to_string(a) + " " + std::to_string(b));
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

bool FakeSendSession::ScrollView(int code) {
    Note("scroll " + std::to_string(code));
    return code == 12 ||
           std::find(scrollCodes.begin(), scrollCodes.end(), code) != scrollCodes.end();
}

void FakeSendSession::TrackContextMenu(int x, int y) {
    Note("context-menu " + std::to_string(x) + " " + std::to_string(y));
}

void FakeSendSession::RunScript(std::u16string_view path) {
    Note("run " + platform::FromUtf16(path));
}

bool FakeSendSession::LaunchCommand(std::u16string_view command) {
    Note("launch " + platform::FromUtf16(command));
    return true;
}

bool FakeSendSession::PostMenuFunction(int code) {
    if (std::find(menuCodes.begin(), menuCodes.end(), code) == menuCodes.end()) {
        return false;
    }
    Note("menu " + std::to_string(code));
    return true;
}

void FakeSendSession::Paste(std::u16string_view linePrefix) {
    Note("paste");
    if (send_ != nullptr && !clipboardText.empty()) {
        send_->StartConfiguredPacedSend(
            PacedTextSender::PacedTextSenderFromText(send_->GetPacedSendHost(), clipboardText),
            platform::FromUtf16(linePrefix));
    }
}

bool FakeSendSession::DocumentKeyFunction(int code) {
    if (std::find(documentCodes.begin(), documentCodes.end(), code) == documentCodes.end()) {
        return false;
    }
    Note("document " + std::to_string(code));
    return true;
}

void FakeSendSession::Sleep(platform::DWORD milliseconds) {
    sleeps.push_back(milliseconds);
}

int FakeSendSession::WaitForSession() {
    Note("wait");
    if (onWait) {
        onWait();
    }
    return waitAnswer;
}

bool FakeSendSession::SetSendPauseTimer(platform::UINT milliseconds) {
    Note("pause-timer " + std::to_string(milliseconds));
    return true;
}
