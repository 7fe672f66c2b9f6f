// The shared part of the Xmodem and Ymodem engines: states, the wait timer, output,
// reports and the end of a transfer.
#include "terminal/session/transfer/xymodem_transfer.h"

#include "platform/environment.h"
#include "terminal/session/transfer/xymodem_block.h"
#include "terminal/session/transfer/xymodem_receiver.h"
#include "terminal/session/transfer/xymodem_sender.h"

XYModemTransfer::XYModemTransfer(const TransferParts& parts, std::unique_ptr<IFileTransferUI> ui,
                                 bool ymodem)
    : session_(parts.session),
      core_(parts.core),
      ended_(parts.ended),
      ui_(std::move(ui)),
      output_([&session = parts.session](const char* bytes, int count) {
          return session.TransferWrite(bytes, count);
      }),
      ymodem_(ymodem),
      keepBlockSize_(platform::GetEnvironmentValue(kKeepBlockSizeVariable).has_value()) {
    // The wait timer belongs to the window made here, so it must exist before Begin() starts the
    // first wait.
    Create();
    session_.SetTransferMode(true);
}

// For a transfer that has already ended, SetState has called End() before, so the display must
// accept a second call.
XYModemTransfer::~XYModemTransfer() {
    Destroy();
    ui_->End();
}

std::unique_ptr<XYModemTransfer> XYModemTransfer::SendXmodem(const TransferParts& parts,
                                                             std::unique_ptr<IFileTransferUI> ui,
                                                             int packetSize, std::u16string path) {
    return std::make_unique<XYModemSender>(parts, std::move(ui), false, packetSize != 0,
                                           std::vector<std::u16string>{std::move(path)});
}

std::unique_ptr<XYModemTransfer> XYModemTransfer::SendYmodem(const TransferParts& parts,
                                                             std::unique_ptr<IFileTransferUI> ui,
                                                             int packetSize,
                                                             std::vector<std::u16string> paths) {
    return std::make_unique<XYModemSender>(parts, std::move(ui), true, packetSize != 0,
                                           std::move(paths));
}

std::unique_ptr<XYModemTransfer> XYModemTransfer::ReceiveXmodem(const TransferParts& parts,
                                                                std::unique_ptr<IFileTransferUI> ui,
                                                                std::u16string path) {
    return std::make_unique<XYModemReceiver>(parts, std::move(ui), false, std::move(path));
}

std::unique_ptr<XYModemTransfer> XYModemTransfer::ReceiveYmodem(const TransferParts& parts,
                                                                std::unique_ptr<IFileTransferUI> ui,
                                                                std::u16string folder) {
    return std::make_unique<XYModemReceiver>(parts, std::move(ui), true, std::move(folder));
}

void XYModemTransfer::Begin() {
    // A transfer cancelled before it began stays ended: nothing is shown and no file is opened.
    if (IsFinished()) {
        return;
    }
    ui_->Begin();
    Start();
}

void XYModemTransfer::Cancel() {
    if (IsFinished()) {
        return;
    }
    // The state comes first, so the files are closed and the session is told before the sequence
    // goes out. The engine is still used after that, so the end listener must not delete it from
    // within OnTransferEnded().
    SetState(kAborted);
    output_.Send(xymodem::CancelSequence());
}

void XYModemTransfer::OnReadyToSend() {
    // Flush() also runs for a finished transfer, since the cancel sequence may still be waiting to
    // go out. Only a transfer still running is offered the chance to send more.
    if (output_.Flush() && !IsFinished()) {
        OnOutputReady();
    }
}

// kAborted and kDone are final: later calls change nothing, so the end is announced once and the
// first outcome stands. The timer is stopped before OnEnded so that no time-out follows the end.
void XYModemTransfer::SetState(int state) {
    if (IsFinished()) {
        return;
    }
    state_ = state;
    if (IsFinished()) {
        StopWait();
        OnEnded();
        ended_.OnTransferEnded();
        ui_->End();
    }
}

void XYModemTransfer::Wait(platform::UINT milliseconds) {
    // Setting the same timer id again replaces the running wait, so callers need not stop the old
    // one.
    waiting_ = SetTimer(kWaitTimerId, milliseconds);
}

void XYModemTransfer::StopWait() {
    if (waiting_) {
        KillTimer(kWaitTimerId);
        waiting_ = false;
    }
}

platform::LRESULT XYModemTransfer::OnTimer(platform::UINT_PTR id) {
    if (id != kWaitTimerId) {
        return 0;
    }
    // Each wait fires once; the handler sets the next one.
    StopWait();
    if (!IsFinished()) {
        OnTimeout();
    }
    return 0;
}

void XYModemTransfer::Report(platform::DWORD code) {
    session_.ReportTransferError(YReportMessageParams(code));
}

// The check means that only the first failure is reported. Report() comes after the state change
// and doesn't look at the state, so it still works for an ended transfer.
void XYModemTransfer::Fail(platform::DWORD code, bool tellRemote) {
    if (IsFinished()) {
        return;
    }
    if (tellRemote) {
        Cancel();
    } else {
        SetState(kAborted);
    }
    Report(code);
}

// With kMaxTimeouts at 10, the eleventh time-out in a row ends the transfer, after 110 seconds of
// 10-second waits. A caller that gets true must return without a new Wait(), or the timer would
// run on for an ended transfer.
bool XYModemTransfer::CountTimeout() {
    ++retries_;
    ui_->OnError();
    if (retries_ > kMaxTimeouts) {
        Fail(kPeerStoppedReport, true);
        return true;
    }
    return false;
}
