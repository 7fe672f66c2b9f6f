// The receive pump: the session's idle work and one pass over the received bytes, which
// go in turn to a running transfer, the scripting hooks, the Zmodem start detector, the
// Receive ASCII capture, the host's receive file and the interpreter.
#include "foundation/drop_lock_pointer.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/security.h"
#include "terminal/session/log/session_log_control.h"
#include "terminal/session/send/session_send.h"
#include "terminal/session/term_session.h"

namespace {

constexpr const char16_t* kCaptureTitle = u"Specify Filename to Receive as ASCII";
constexpr const char16_t* kCaptureButton = u"Receive";
constexpr const char16_t* kCaptureFilter = u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||";
constexpr const char16_t* kCaptureOpenFailed = u"Unable to open %1 for writing";

std::span<const platform::BYTE> UnreadBytes(TermStreamBuffer& buffer) {
    return {buffer.UnreadData(), static_cast<std::size_t>(buffer.UnreadCount())};
}

}  // namespace

bool TermSession::DoIdleWork() {
    bool worked = false;
    if (send_->IsPasting() && IsConnected()) {
        send_->AdvancePaste();
        worked = true;
    }
    if (holdScreen_) {
        return worked;
    }
    const YUnknownPointer<TermStream> stream = TakeConnection();
    if (stream.Get() == nullptr || stream->GetBuffer().UnreadCount() <= 0) {
        return worked;
    }
    if (HasScriptThread() || stream->GetBuffer().GetAppendCount() != lastAppendCount_) {
        PumpReceivedData(false);
        return true;
    }
    return worked;
}

bool TermSession::RunTransferStep() {
    if (transfer_ == nullptr) {
        return true;
    }
    if (!transfer_->IsFinished()) {
        transfer_->Step();
        // The transfer read what it wanted of the buffer: what is left is new to the
        // detector and the capture.
        zmodem_.Reset();
        seenUnread_ = 0;
        if (!transfer_->IsFinished()) {
            return false;
        }
    }
    SetTransfer(nullptr);
    return true;
}

void TermSession::PumpReceivedData(bool drain) {
    if (holdScreen_ || IsInputPaused()) {
        return;
    }
    if (!RunTransferStep()) {
        return;
    }
    if (!drain) {
        SetNewOutput(true);
    }
    const YUnknownPointer<TermStream> stream = TakeConnection();
    if (stream.Get() == nullptr) {
        return;
    }
    TermStreamBuffer& buffer = stream->GetBuffer();
    lastAppendCount_ = buffer.GetAppendCount();
    if (HoldsReceivedData()) {
        return;
    }
    OnReceivedDataStart();

    std::optional<std::size_t> zmodemStart;
    if (zmodemFactory_ && !config_->Get(opt::DisableZModem)) {
        zmodemStart = zmodem_.Scan(UnreadBytes(buffer));
        if (zmodemStart) {
            buffer.LimitTo(static_cast<int>(*zmodemStart) - 1);
        }
    }
    if (buffer.UnreadCount() > 0) {
        if (IsInputPaused() && host_.app != nullptr) {
            host_.app->RunModalLoop([this] { return IsInputPaused(); });
        }
        // Bytes the interpreter left unread in an earlier pass were logged and captured
        // then.
        std::span<const platform::BYTE> fresh = UnreadBytes(buffer);
        fresh = fresh.subspan(std::min(fresh.size(), static_cast<std::size_t>(seenUnread_)));
        if (log_ != nullptr && log_->IsRaw()) {
            LogReceivedBytes(*log_, fresh);
        }
        if (ScriptRecorder* recorder = recording_.GetRecorder()) {
            recorder->RecordReceivedText(platform::ToUtf16(
                std::string_view(reinterpret_cast<const char*>(fresh.data()), fresh.size())));
        }
        if (hostReceiveFile_.IsOpen() && !hostReceiveFile_.IsConsuming()) {
            CaptureReceivedData(fresh);
        }
        if (stripPasses_ > 0) {
            buffer.StripCancelAndBackspace();
            --stripPasses_;
        }
        RunEmulator(*stream.Get());
    }
    if (zmodemStart) {
        buffer.EndLimit();
        zmodem_.Reset();
        seenUnread_ = 0;
        StartTransfer(zmodemFactory_(*this));
    } else {
        zmodem_.SetScannedUnread(static_cast<std::size_t>(std::max(buffer.UnreadCount(), 0)));
        seenUnread_ = std::max(buffer.UnreadCount(), 0);
    }
    RunLogonList();
    AfterReceivePass();
}

void TermSession::RunEmulator(TermStream& stream) {
    const bool active = host_.view != nullptr && host_.view->HasFrame() &&
                        host_.document != nullptr && host_.document->IsActiveSession();
    if (active) {
        host_.view->ShowCursor(false);
    }
    TermStreamBuffer& buffer = stream.GetBuffer();
    // The interpreter reads the unread bytes in place; a message loop inside the run (a
    // message box) may deliver more of them, which must not move those bytes.
    const TermStreamBuffer::SpanHold hold(buffer);
    // The host's receive file takes the bytes while it is open; the interpreter opens and
    // the file's SUB closes it, so the two take turns until neither takes more.
    for (;;) {
        if (hostReceiveFile_.IsOpen() && hostReceiveFile_.IsConsuming()) {
            buffer.Read(nullptr, static_cast<int>(CaptureReceivedData(UnreadBytes(buffer))));
            if (hostReceiveFile_.IsOpen() || buffer.UnreadCount() <= 0) {
                break;
            }
        }
        emulator_->Run(nullptr, GetReceiveObserver());
        if (!hostReceiveFile_.IsOpen() || !hostReceiveFile_.IsConsuming() ||
            buffer.UnreadCount() <= 0) {
            break;
        }
    }
    if (active && host_.document->IsActiveSession()) {
        host_.view->ShowCursor(true);
    }
}

std::size_t TermSession::CaptureReceivedData(std::span<const platform::BYTE> bytes) {
    std::size_t count = 0;
    if (hostReceiveFile_.Capture(bytes, count) == HostReceiveFile::Result::WriteFailed) {
        YReportMessageParams report(platform::GetLastError());
        if (host_.app != nullptr) {
            host_.app->ReportToUser(report);
        }
    }
    return count;
}

void TermSession::SetTransfer(std::unique_ptr<ISessionTransfer> transfer) {
    transferRunning_ = transfer != nullptr;
    transfer_ = std::move(transfer);
}

void TermSession::StartTransfer(std::unique_ptr<ISessionTransfer> transfer) {
    if (transfer == nullptr) {
        return;
    }
    SetTransfer(std::move(transfer));
    transfer_->Start();
    transfer_->Step();
    if (transfer_->IsFinished()) {
        SetTransfer(nullptr);
    }
}

bool TermSession::CancelTransfer() {
    if (transfer_ == nullptr || transfer_->IsFinished()) {
        return false;
    }
    transfer_->Cancel();
    return true;
}

void TermSession::ToggleReceiveCapture() {
    if (hostReceiveFile_.IsOpen()) {
        hostReceiveFile_.Close();
        return;
    }
    if (host_.app == nullptr) {
        return;
    }
    const std::u16string path =
        host_.app->AskSaveFile(kCaptureTitle, kCaptureButton, kCaptureFilter);
    if (path.empty()) {
        return;
    }
    auto file = std::make_unique<YFile>();
    if (!file->Open(YUnicodeString(path.c_str()), platform::GENERIC_WRITE,
                    platform::CREATE_ALWAYS)) {
        YUnicodeString text;
        text.Format(kCaptureOpenFailed, YUnicodeString(path.c_str()));
        host_.app->ShowMessage(
            std::u16string(static_cast<const char16_t*>(text), text.GetLength()));
        return;
    }
    hostReceiveFile_.Begin(std::move(file), false, false);
}
