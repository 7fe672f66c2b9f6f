// The receiving side of Xmodem and Ymodem.
#include "terminal/session/transfer/xymodem_receiver.h"

#include <algorithm>

#include "platform/errors.h"
#include "terminal/session/transfer/transfer_names.h"
#include "terminal/session/transfer/xymodem_block.h"

using namespace xymodem;

namespace {

// How many CAN bytes in a row cancel the transfer.
constexpr int kReceiverCancelBytes = 4;
// The part of a header block that holds the name.
constexpr std::size_t kHeaderNameBytes = 128;

}  // namespace

XYModemReceiver::XYModemReceiver(const TransferParts& parts, std::unique_ptr<IFileTransferUI> ui,
                                 bool ymodem, std::u16string target)
    : XYModemTransfer(parts, std::move(ui), ymodem), target_(std::move(target)) {}

// Destroy() comes first, so that no wait timer calls OnTimeout on a half-destroyed receiver. A
// receiver dropped in mid-transfer never passed through SetState, so OnEnded has not run and the
// file is abandoned here.
XYModemReceiver::~XYModemReceiver() {
    Destroy();
    file_.Abandon(false);
}

// Xmodem already knows its path, so the file is opened before the sender is asked for anything,
// and a failed open ends the transfer with nothing sent. Ymodem learns the name from block 0, so
// its file is opened in HandleHeader. That is why expected_ starts at 1 for Xmodem and at 0 for
// Ymodem.
void XYModemReceiver::Start() {
    if (ymodem_) {
        expected_ = 0;
        headerExpected_ = true;
    } else {
        const platform::DWORD error = file_.OpenAtPath(target_);
        if (error != 0) {
            SetState(kAborted);
            Report(error);
            return;
        }
        ui_->SetFileName(file_.GetName());
        ui_->OnProgress(0, 0, 0);
        expected_ = 1;
    }
    crc_ = true;
    SendByte(WANT_CRC);
    SetState(kReceiveWaitingForCrc);
    Wait(kWaitMilliseconds);
}

// SetState calls this for kDone as well as kAborted, so it also runs after Complete() has
// succeeded.
void XYModemReceiver::OnEnded() {
    file_.Abandon(false);
}

// Works byte by byte, since a read may end anywhere in a block or hold several answers. An empty
// block_ means "between blocks": only then are bytes taken as control bytes. The handlers can
// change the state or end the transfer, so both are looked at again before each byte.
void XYModemReceiver::OnDataReceived(IReceiveSource& received) {
    const std::span<const platform::BYTE> bytes = received.Read();
    std::size_t used = 0;
    while (used < bytes.size() && !IsFinished()) {
        if (GetState() == kReceivePurging) {
            // Whatever arrives while purging is dropped, and the quiet time starts again.
            used = bytes.size();
            Wait(kPurgeMilliseconds);
            break;
        }
        const std::uint8_t byte = bytes[used++];
        // Within a block every value is data, even one equal to CAN or EOT; only the length ends
        // it. An SOH block is 3 + 128 + 2 = 133 bytes with CRC and 132 with a checksum. crc_
        // changes only on a time-out in kReceiveWaitingForCrc, when no block is under way, so the
        // expected length can't shift in mid-block.
        if (!block_.empty()) {
            block_.push_back(byte);
            if (block_.size() == BlockSize(block_[0], crc_)) {
                HandleBlock();
            }
            continue;
        }
        // The count is a member, so four CAN bytes split over several reads still cancel. Any
        // other byte between blocks sets it back to 0.
        if (byte == CAN) {
            if (++cancels_ == kReceiverCancelBytes) {
                Cancel();
                Report(kRemoteCancelReport);
            }
            continue;
        }
        cancels_ = 0;
        if (byte == EOT) {
            HandleEot();
            if (GetState() == kReceiveWaitingForHeader) {
                // What came before the next file's header is dropped.
                used = bytes.size();
            }
        } else if (GetState() == kReceiveWaitingForCrc && byte == WANT_CRC) {
            Cancel();
            Report(kStartEchoedReport);
        } else if (byte == SOH || byte == STX) {
            // The timer is set at the header byte and not again for the bytes that follow, so the
            // whole block has 10 seconds to arrive.
            block_.push_back(byte);
            SetState(kReceiveBlock);
            // A sender that stops within a block is noticed too.
            Wait(kWaitMilliseconds);
        } else if (byte != CR) {
            // Any other byte between blocks means the two sides are out of step. A lone CR is let
            // through without a purge.
            StartPurge();
            used = bytes.size();
        }
    }
    received.Consume(used);
}

// Takes the collected bytes out of block_ at once, because the next byte is read as a control byte
// only if block_ is empty. `data` below points into the local copy, which lives until the method
// returns.
void XYModemReceiver::HandleBlock() {
    const std::vector<std::uint8_t> block = std::move(block_);
    block_.clear();
    if (!IsIntact(block, crc_)) {
        StartPurge();
        return;
    }
    const std::uint8_t number = block[1];
    const std::span<const std::uint8_t> data(block.data() + 3, DataSize(block[0]));
    // The cast keeps the comparison in 8 bits: when expected_ has wrapped to 0, the block before
    // it is 255. acceptedBlock_ keeps a stray block 0 at the start of an Xmodem file from passing
    // as a repeat. After a Ymodem header expected_ is 1, so a repeated header 0 is acknowledged
    // here and not opened twice.
    if (acceptedBlock_ && number == static_cast<std::uint8_t>(expected_ - 1) && !headerExpected_) {
        // The sender did not hear the last ACK: the block is acknowledged again.
        Acknowledge();
        return;
    }
    if (number != expected_) {
        StartPurge();
        return;
    }
    retries_ = 0;
    acceptedBlock_ = true;
    // Data block numbers wrap from 255 to 0 too, so the number alone does not make a header;
    // headerExpected_ tells them apart.
    if (headerExpected_ && number == 0) {
        HandleHeader(data);
        return;
    }
    WriteData(data);
    // A failed write has already cancelled the transfer, and its block must not be acknowledged.
    if (IsFinished()) {
        return;
    }
    ++expected_;
    Acknowledge();
}

void XYModemReceiver::Acknowledge() {
    SendByte(ACK);
    SetState(kReceiveWaitingForNext);
    Wait(kWaitMilliseconds);
}

// Trims the padding when the size is known. With an announced size of 1000, seven 128-byte blocks
// make 896, and the eighth keeps 104. Later blocks keep 0 bytes but are still acknowledged.
// bytesDone_ never passes the announced size, so the subtraction can't wrap. Without a size, as in
// Xmodem, the padding stays in the file.
void XYModemReceiver::WriteData(std::span<const std::uint8_t> data) {
    std::size_t keep = data.size();
    if (announcedSize_) {
        keep =
            static_cast<std::size_t>(std::min<std::uint64_t>(keep, *announcedSize_ - bytesDone_));
    }
    if (keep > 0 && !file_.Write(data.data(), keep)) {
        // The error is read before Cancel(), whose own calls could overwrite it.
        const platform::DWORD error = platform::GetLastError();
        Cancel();
        Report(error);
        return;
    }
    bytesDone_ += keep;
    ui_->OnProgress(0, bytesDone_, announcedSize_.value_or(0));
}

// An empty name ends the batch. Otherwise the file is opened before the header is acknowledged, so
// a sender never starts on a file that has nowhere to go.
void XYModemReceiver::HandleHeader(std::span<const std::uint8_t> data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const FileAnnouncement announcement = ReadFileAnnouncement(text);
    const std::string_view nameBytes =
        announcement.nameBytes.substr(0, std::min(announcement.nameBytes.size(), kHeaderNameBytes));
    if (nameBytes.empty()) {
        SendByte(ACK);
        SetState(kDone);
        return;
    }
    announcedSize_ = announcement.size;
    announcedTime_ = announcement.modified;
    const std::u16string name = BytesToName(core_.GetTransformer(), nameBytes);
    const platform::DWORD error = file_.OpenInFolder(target_, name, false);
    if (error != 0) {
        Cancel();
        Report(error);
        return;
    }
    headerExpected_ = false;
    bytesDone_ = 0;
    ui_->SetFileName(file_.GetName());
    ui_->OnProgress(0, 0, announcedSize_.value_or(0));
    ++expected_;
    // The order matters to a sender such as XYModemSender: the ACK moves it to kSendHeaderAcked,
    // and only there does the following "C" or NAK release block 1.
    SendByte(ACK);
    RequestBlock();
    SetState(kReceiveWaitingForNext);
    Wait(kWaitMilliseconds);
}

// An EOT is a single byte without a check, so only a second one ends the file. A block that begins
// in between changes the state, and the next EOT then counts as a first one again.
void XYModemReceiver::HandleEot() {
    if (GetState() == kReceiveWaitingForHeader) {
        // The sender did not hear that the last file was complete: it hears it again.
        SendByte(ACK);
        RequestBlock();
        Wait(kWaitMilliseconds);
        return;
    }
    if (GetState() != kReceiveWaitingSecondEot) {
        SendByte(NAK);
        SetState(kReceiveWaitingSecondEot);
        Wait(kWaitMilliseconds);
        return;
    }
    retries_ = 0;
    SendByte(ACK);
    file_.SetModificationTime(announcedTime_);
    const platform::DWORD error = file_.Complete();
    if (error != 0) {
        Fail(error, true);
        return;
    }
    if (!ymodem_) {
        SetState(kDone);
        return;
    }
    // Back to the state of a fresh batch: block numbers start over at 0, and nothing of the next
    // file has been accepted yet. bytesDone_ is reset when its header arrives.
    expected_ = 0;
    headerExpected_ = true;
    acceptedBlock_ = false;
    announcedSize_.reset();
    SendByte(WANT_CRC);
    ui_->OnNextFile();
    SetState(kReceiveWaitingForHeader);
    Wait(kWaitMilliseconds);
}

void XYModemReceiver::StartPurge() {
    block_.clear();
    ui_->OnError();
    SetState(kReceivePurging);
    Wait(kPurgeMilliseconds);
}

void XYModemReceiver::AskAgain() {
    // An Xmodem sender that has had no "C" answer yet may not have heard the first one. In
    // Ymodem the header fixed the mode, and a "C" would tell the sender to go on.
    SendByte(!ymodem_ && crc_ && expected_ == 1 ? WANT_CRC : NAK);
}

void XYModemReceiver::RequestBlock() {
    SendByte(crc_ ? WANT_CRC : NAK);
}

// Each case asks again in its own way and falls through to the common Wait() below. A case that
// ended the transfer returns instead, so that no timer is set for a finished engine.
void XYModemReceiver::OnTimeout() {
    switch (GetState()) {
        case kReceivePurging:
            SetState(kReceivePurged);
            AskAgain();
            break;
        case kReceiveWaitingForCrc:
            ++retries_;
            ui_->OnError();
            // Start() sent the first "C". Time-outs 1 to 3 send three more, and the fourth, after
            // 40 seconds, switches to checksum blocks. retries_ starts over there, so the checksum
            // wait gets its full count of time-outs.
            if (retries_ < kCrcRequests) {
                SendByte(WANT_CRC);
            } else {
                retries_ = 0;
                crc_ = false;
                SendByte(NAK);
                SetState(kReceiveWaitingChecksum);
            }
            break;
        case kReceiveBlock:
            // The sender stopped within a block: it is dropped and asked for again.
            if (CountTimeout()) {
                return;
            }
            block_.clear();
            SetState(kReceivePurged);
            SendByte(NAK);
            break;
        case kReceiveWaitingForNext:
            if (CountTimeout()) {
                return;
            }
            // In Xmodem the ACK may have been lost, so it is repeated. In Ymodem with checksums
            // the NAK makes the sender repeat its last block, which HandleBlock recognises as a
            // repeat.
            if (ymodem_) {
                RequestBlock();
            } else {
                SendByte(ACK);
            }
            break;
        default:
            // Waiting for checksum blocks, after a purge, for the second EOT or for the next
            // header: ask again.
            if (CountTimeout()) {
                return;
            }
            if (GetState() == kReceiveWaitingForHeader) {
                RequestBlock();
            } else if (GetState() == kReceiveWaitingChecksum) {
                SendByte(NAK);
            } else {
                AskAgain();
            }
            break;
    }
    Wait(kWaitMilliseconds);
}
