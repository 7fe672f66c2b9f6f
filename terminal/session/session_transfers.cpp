// The session's file transfers and the sink its engines use.
#include "terminal/session/session_transfers.h"

#include "terminal/session/connection/held_receive_source.h"
#include "terminal/session/term_session.h"

namespace {

std::u16string ExpandedFolder(SessionConfig& config, const YUnicodeString& folderOption) {
    const YUnicodeString folder = config.ExpandPath(folderOption);
    return std::u16string(static_cast<const char16_t*>(folder), folder.GetLength());
}

}  // namespace

void SessionTransfers::SetTransfer(std::unique_ptr<FileTransfer> transfer) {
    running_ = transfer != nullptr;
    transfer_ = std::move(transfer);
}

void SessionTransfers::Start(std::unique_ptr<FileTransfer> transfer) {
    if (transfer == nullptr) {
        return;
    }
    SetTransfer(std::move(transfer));
    transfer_->Begin();
    if (!transfer_->IsFinished()) {
        const YUnknownPointer<TermStream> connection = session_.GetStream();
        if (connection.IsValid()) {
            HeldReceiveSource received(connection->GetBuffer());
            transfer_->OnDataReceived(received);
        }
    }
    if (transfer_->IsFinished()) {
        SetTransfer(nullptr);
    }
}

bool SessionTransfers::Step(TermStream* connection) {
    if (transfer_ == nullptr) {
        return true;
    }
    if (!transfer_->IsFinished()) {
        if (connection != nullptr) {
            HeldReceiveSource received(connection->GetBuffer());
            transfer_->OnDataReceived(received);
        }
        return transfer_->IsFinished();
    }
    SetTransfer(nullptr);
    return true;
}

bool SessionTransfers::OnReadyToSend() {
    if (transfer_ == nullptr) {
        return false;
    }
    transfer_->OnReadyToSend();
    return true;
}

bool SessionTransfers::Cancel() {
    if (transfer_ == nullptr || transfer_->IsFinished()) {
        return false;
    }
    transfer_->Cancel();
    return true;
}

void SessionTransfers::StartZmodemReceive() {
    if (zmodemFactory_) {
        Start(zmodemFactory_(session_));
    }
}

bool SessionTransfers::TakeStripPass() {
    if (stripPasses_ <= 0) {
        return false;
    }
    --stripPasses_;
    return true;
}

std::u16string SessionTransfers::GetDownloadFolder() {
    SessionConfig& config = *session_.GetSessionConfigObject();
    return ExpandedFolder(config, config.Get(opt::DownloadDirectory));
}

std::u16string SessionTransfers::GetUploadFolder() {
    SessionConfig& config = *session_.GetSessionConfigObject();
    return ExpandedFolder(config, config.Get(opt::UploadDirectory));
}

bool SessionTransfers::CanTransferSend() {
    const YUnknownPointer<TermStream> connection = session_.GetStream();
    return connection.IsValid() && connection->CanSend();
}

void SessionTransfers::OnTransferEnded() {
    session_.Script().OnTransferEnded();
}

int SessionTransfers::TransferWrite(const char* bytes, int count) {
    return session_.Send().TransferWrite(bytes, count);
}

void SessionTransfers::SetTransferMode(bool on) {
    const YUnknownPointer<TermStream> connection = session_.GetStream();
    if (connection.IsValid()) {
        connection->SetTransferMode(on ? 1 : 0);
    }
}

IEncodingTransformer& SessionTransfers::GetTransformer() {
    return session_.GetTransformer();
}
