// The receive pump: the session's idle work and one pass over the received bytes, which
// go in turn to a running transfer, the scripting hooks, the Zmodem start detector, the
// raw log, the recorder, the text capture and the interpreter.
#include <optional>

#include "platform/text.h"
#include "platform/window/message_clock.h"
#include "terminal/session/connection/held_receive_source.h"
#include "terminal/session/term_session.h"

namespace {

std::span<const platform::BYTE> UnreadBytes(TermStreamBuffer& buffer) {
    return {buffer.UnreadData(), static_cast<std::size_t>(buffer.UnreadCount())};
}

}  // namespace

void TermSession::InjectReceivedData(std::string_view bytes) {
    const YUnknownPointer<TermStream> stream = GetStream();
    if (stream.IsValid() && !bytes.empty()) {
        stream->GetBuffer().Append(bytes.data(), static_cast<int>(bytes.size()));
    }
}

void TermSession::NoteTypedSend() {
    const YUnknownPointer<TermStream> stream = GetStream();
    if (!stream.IsValid()) {
        return;
    }
    echoAwaited_ = true;
    typedEchoTaken_ = false;
    typedSentAt_ = platform::GetTickCount();
    appendCountAtTypedSend_ = stream->GetBuffer().GetAppendCount();
}

platform::DWORD TermSession::EchoWaitLeft() {
    if (!echoAwaited_) {
        return 0;
    }
    const YUnknownPointer<TermStream> stream = GetStream();
    const platform::DWORD waited = platform::GetTickCount() - typedSentAt_;
    if (!stream.IsValid() || stream->GetBuffer().GetAppendCount() != appendCountAtTypedSend_ ||
        waited >= kEchoWaitMilliseconds) {
        echoAwaited_ = false;
        return 0;
    }
    return kEchoWaitMilliseconds - waited;
}

bool TermSession::HasUntakenEcho() {
    if (!echoAwaited_) {
        return false;
    }
    const YUnknownPointer<TermStream> stream = GetStream();
    if (!stream.IsValid()) {
        return false;
    }
    const TermStreamBuffer& buffer = stream->GetBuffer();
    const int appended = buffer.GetAppendCount();
    return buffer.UnreadCount() > 0 && appended != appendCountAtTypedSend_ &&
           appended != lastAppendCount_;
}

bool TermSession::TakeTypedEcho() {
    if (typedEchoTaken_ || !HasUntakenEcho()) {
        return false;
    }
    typedEchoTaken_ = true;
    return true;
}

bool TermSession::DoIdleWork() {
    bool worked = false;
    if (send_->IsPasting() && IsConnected()) {
        send_->AdvancePaste();
        worked = true;
    }
    if (holdScreen_) {
        return worked;
    }
    const YUnknownPointer<TermStream> stream = GetStream();
    if (!stream.IsValid() || stream->GetBuffer().UnreadCount() <= 0) {
        return worked;
    }
    if (script_.HasScriptThread() || stream->GetBuffer().GetAppendCount() != lastAppendCount_ ||
        transfers_.HasEndedTransfer()) {
        PumpReceivedData(false);
        return true;
    }
    return worked;
}

void TermSession::PumpReceivedData(bool drain) {
    if (holdScreen_ || IsInputPaused()) {
        return;
    }
    const YUnknownPointer<TermStream> stream = GetStream();
    const bool transferRan = transfers_.HasTransfer();
    const PassStart start = stream.IsValid() ? PassStart{stream->GetBuffer().UnreadCount(),
                                                         stream->GetBuffer().GetNoticeCount()}
                                             : PassStart{};
    if (!transfers_.Step(stream.Get())) {
        // The transfer keeps what it cannot use yet (a frame cut short by a read) until
        // more arrives: no pass runs again for these bytes.
        if (stream.IsValid()) {
            lastAppendCount_ = stream->GetBuffer().GetAppendCount();
            WakeReaderWhenRoomReopened(stream->GetBuffer(), start);
        }
        return;
    }
    if (transferRan) {
        // The transfer read what it wanted of the buffer: what is left is new to the
        // detector and the capture.
        zmodem_.Reset();
    }
    if (!drain) {
        window_.SetNewOutput(true);
    }
    if (!stream.IsValid()) {
        return;
    }
    TermStreamBuffer& buffer = stream->GetBuffer();
    lastAppendCount_ = buffer.GetAppendCount();
    if (script_.HoldsReceivedData()) {
        return;
    }
    // Bytes the interpreter left unread in an earlier pass were logged, recorded and
    // captured then.
    const std::size_t seenUnread = zmodem_.GetScannedUnread();
    std::optional<std::size_t> zmodemStart;
    if (transfers_.CanStartZmodemReceive() && !config_->Get(opt::DisableZModem)) {
        zmodemStart = zmodem_.Scan(UnreadBytes(buffer));
        if (zmodemStart) {
            buffer.LimitTo(static_cast<int>(*zmodemStart) - 1);
        }
    }
    if (buffer.UnreadCount() > 0) {
        if (IsInputPaused()) {
            host_->RunModalLoop([this] { return IsInputPaused(); });
        }
        std::span<const platform::BYTE> fresh = UnreadBytes(buffer);
        fresh = fresh.subspan(std::min(fresh.size(), seenUnread));
        script_.OnReceivedDataStart(fresh);
        log_.WriteRaw(fresh);
        if (ScriptRecorder* recorder = window_.GetRecorder()) {
            recorder->RecordReceivedText(platform::ToUtf16(
                std::string_view(reinterpret_cast<const char*>(fresh.data()), fresh.size())));
        }
        HostReceiveFile& capture = log_.GetReceiveCapture();
        if (capture.IsOpen() && !capture.IsConsuming()) {
            log_.Capture(fresh);
        }
        if (transfers_.TakeStripPass()) {
            buffer.StripCancelAndBackspace();
        }
        outputShown_ = true;
        RunEmulator(*stream.Get());
    }
    if (zmodemStart) {
        buffer.EndLimit();
        zmodem_.Reset();
        transfers_.StartZmodemReceive();
    } else {
        zmodem_.SetScannedUnread(static_cast<std::size_t>(std::max(buffer.UnreadCount(), 0)));
    }
    WakeReaderWhenRoomReopened(buffer, start);
    script_.RunLogonList();
    script_.AfterReceivePass();
}

void TermSession::WakeReaderWhenRoomReopened(const TermStreamBuffer& buffer, PassStart start) {
    // The buffer's notice comes only after every so many consumed bytes; a pass that took
    // fewer but left the connection room again (it had none while too much was unread)
    // must wake it, or it would wait for bytes that only its own reading brings.
    if (start.unread > kTermStreamNoticeBytes && buffer.UnreadCount() <= kTermStreamNoticeBytes &&
        buffer.GetNoticeCount() == start.notices) {
        PostConsumedNotice();
    }
}

void TermSession::RunEmulator(TermStream& stream) {
    TermStreamBuffer& buffer = stream.GetBuffer();
    // The interpreter reads the unread bytes in place; a message loop inside the run (a
    // message box) may deliver more of them, which must not move those bytes.
    HeldReceiveSource received(buffer);
    // The host's receive file takes the bytes while it is open; the interpreter opens and
    // the file's SUB closes it, so the two take turns until neither takes more.
    HostReceiveFile& capture = log_.GetReceiveCapture();
    for (;;) {
        if (capture.IsOpen() && capture.IsConsuming()) {
            received.Consume(log_.Capture(received.Read()));
            if (capture.IsOpen() || buffer.UnreadCount() <= 0) {
                break;
            }
        }
        emulator_->RunReceived(received, script_.GetReceiveObserver());
        if (!capture.IsOpen() || !capture.IsConsuming() || buffer.UnreadCount() <= 0) {
            break;
        }
    }
}
