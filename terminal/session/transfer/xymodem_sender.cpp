// The sending side of Xmodem and Ymodem.
#include "terminal/session/transfer/xymodem_sender.h"

#include <algorithm>
#include <cstdio>

#include "platform/errors.h"
#include "platform/time.h"
#include "terminal/session/transfer/transfer_names.h"
#include "terminal/session/transfer/xymodem_block.h"

using namespace xymodem;

namespace {

// How many CAN bytes in a row cancel the transfer.
constexpr int kRemoteCancelBytes = 4;

// "size mtime": the decimal size and the octal modification time a Ymodem header carries
// after the name.
std::string SizeAndTime(std::uint64_t size, const YUnicodeString& path) {
    // A time before 1970 is negative and is sent as 0. A 1000-byte file changed 8 seconds into
    // 1970 gives "1000 10". The longest text is 20 digits, a space, 21 octal digits and the NUL,
    // 43 bytes in all, so it fits the buffer.
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    platform::UnixTimeFromFileTime(YFileStatus(path).GetLastWriteTime(), &seconds, &nanoseconds);
    char text[48];
    std::snprintf(text, sizeof text, "%llu %llo", static_cast<unsigned long long>(size),
                  static_cast<unsigned long long>(std::max<std::int64_t>(seconds, 0)));
    return text;
}

}  // namespace

XYModemSender::XYModemSender(const TransferParts& parts, std::unique_ptr<IFileTransferUI> ui,
                             bool ymodem, bool largeBlocks, std::vector<std::u16string> paths)
    : XYModemTransfer(parts, std::move(ui), ymodem),
      paths_(paths.begin(), paths.end()),
      blockKind_(largeBlocks ? STX : SOH) {}

XYModemSender::~XYModemSender() {
    Destroy();
}

// The receiver speaks first. Its byte also chooses between CRC and checksum, so no block can be
// built before it arrives.
void XYModemSender::Start() {
    SetState(kSendWaitingForStart);
    Wait(kWaitMilliseconds);
}

void XYModemSender::OnDataReceived(IReceiveSource& received) {
    const std::span<const platform::BYTE> bytes = received.Read();
    int cancels = 0;
    std::size_t used = 0;
    while (used < bytes.size() && !IsFinished()) {
        const std::uint8_t byte = bytes[used++];
        if (byte == CAN) {
            if (++cancels == kRemoteCancelBytes) {
                Cancel();
                Report(kRemoteCancelReport);
            }
            continue;
        }
        cancels = 0;
        // Answers are handled strictly in order, so an ACK and a "C" in one read take a Ymodem
        // header through two states: the first acknowledges it, the second asks for block 1.
        if (byte == ACK || byte == NAK || byte == WANT_CRC) {
            HandleAnswer(byte);
        } else if (GetState() == kSendWaitingForEotAck && !ymodem_) {
            // An Xmodem receiver that answers the EOT with anything else has ended. A
            // Ymodem batch goes on: its next file would be lost.
            SetState(kDone);
        }
    }
    received.Consume(used);
}

// What an answer means depends on the state. retries_ goes back to 0 wherever the transfer moves
// on, so the limits count failures in a row. ProtocolError may end the transfer, which is why
// IsFinished() is asked before anything is sent after it.
void XYModemSender::HandleAnswer(std::uint8_t answer) {
    switch (GetState()) {
        // A Ymodem batch comes back here after each file, and SendHeader then announces the next
        // one or closes the batch.
        case kSendWaitingForStart:
            retries_ = 0;
            crc_ = answer == WANT_CRC;
            if (ymodem_) {
                SendHeader();
            } else if (OpenNextFile()) {
                SendNextBlock();
            }
            break;
        case kSendWaitingForAnswer:
            if (answer == ACK || (ymodem_ && answer == WANT_CRC)) {
                retries_ = 0;
                SendNextBlock();
            } else if (answer == NAK) {
                // block_ still holds the bytes sent last. The state has to go back first, because
                // OfferBlock sends only in kSendBlockReady.
                SetState(kSendBlockReady);
                OfferBlock();
            } else if (largeFirstBlock_ && retries_ + 1 > kLargeBlockErrors) {
                // The first two unexpected answers raise retries_ to 1 and 2 through
                // ProtocolError; the third finds 2 + 1 > 2 and comes here.
                ui_->OnError();
                RestartWithSmallBlocks();
            } else {
                ProtocolError(kMaxBlockErrors);
                // bytesDone_ counts what was read, so up to 128 means that only the first small
                // block has gone out. For a 300-byte file it is 128 after block 1 and 256 after
                // block 2, where a "C" is only counted as an error.
                if (!IsFinished() && !largeFirstBlock_ && bytesDone_ <= DataSize(SOH)) {
                    // A CRC receiver asks for a first block it could not read with "C"
                    // again: it goes out once more.
                    SetState(kSendBlockReady);
                    OfferBlock();
                }
            }
            break;
        case kSendWaitingForEotAck:
            if (answer == ACK) {
                retries_ = 0;
                // The same file object serves the next file of the batch, so it is closed before
                // the wait for the next start.
                file_.Close();
                if (!ymodem_) {
                    SetState(kDone);
                    break;
                }
                SetState(kSendWaitingForStart);
                Wait(kWaitMilliseconds);
            } else {
                // A receiver that answers the first EOT with NAK, as XYModemReceiver does, costs
                // one counted error in each normal transfer; the EOT sent next gets its ACK.
                ProtocolError(kMaxBlockErrors);
                if (!IsFinished()) {
                    SendByte(EOT);
                    Wait(kWaitMilliseconds);
                }
            }
            break;
        case kSendClosingHeader:
        case kSendFileHeader:
            if (answer == ACK) {
                if (GetState() == kSendClosingHeader) {
                    SetState(kDone);
                } else {
                    SetState(kSendHeaderAcked);
                    Wait(kWaitMilliseconds);
                }
            } else if (answer == NAK || GetState() == kSendFileHeader) {
                // The receiver could not read the header, or asks for the data while our
                // header's acknowledgement went astray: the header goes out again (a
                // receiver acknowledges a header it has again).
                ProtocolError(kMaxBlockErrors);
                if (!IsFinished()) {
                    output_.Send(block_);
                    Wait(kWaitMilliseconds);
                }
            } else {
                ProtocolError(kMaxHeaderErrors);
            }
            break;
        case kSendHeaderAcked:
            // The data must be asked for in the mode chosen at the start: "C" when crc_ is set,
            // NAK when it is not. A second ACK or the other mode's byte is counted as an error.
            if (answer != ACK && (answer == WANT_CRC) == crc_) {
                retries_ = 0;
                SendNextBlock();
            } else {
                ProtocolError(kMaxHeaderErrors);
            }
            break;
        default:
            // A block still waiting for the connection has had no answer yet.
            break;
    }
}

// Shares retries_ with the time-outs, so silences and unexpected answers add up until the next
// progress. With a limit of 10 the eleventh ends the transfer.
void XYModemSender::ProtocolError(int limit) {
    ui_->OnError();
    if (++retries_ > limit) {
        Fail(kReceiverNeverAnsweredReport, false);
    }
}

// paths_ must not be empty: SendHeader checks it, and an Xmodem sender has exactly one path and
// opens it once. blockNumber_ starts at 0 because SendNextBlock counts up before it sends, which
// makes the first data block number 1.
bool XYModemSender::OpenNextFile() {
    const std::u16string path = paths_.front();
    paths_.pop_front();
    // Sharing for writing lets a file be sent while another program has it open for writing. Its
    // length may then change, while fileSize_ keeps the value read here.
    if (!file_.Open(ToYUnicodeString(path), platform::GENERIC_READ,
                    platform::FILE_SHARE_READ | platform::FILE_SHARE_WRITE, platform::OPEN_EXISTING,
                    platform::FILE_ATTRIBUTE_NORMAL)) {
        const platform::DWORD error = platform::GetLastError();
        SetState(kAborted);
        Report(error);
        return false;
    }
    fileSize_ = file_.GetSize();
    bytesDone_ = 0;
    blockNumber_ = 0;
    largeFirstBlock_ = false;
    ui_->SetFileName(std::u16string(LastPathPart(path)));
    ui_->OnProgress(0, 0, fileSize_);
    return true;
}

void XYModemSender::SendHeader() {
    if (blockKind_ == STX && !keepBlockSize_) {
        // Headers go in 128-byte blocks, and so does the rest of the batch.
        blockKind_ = SOH;
    }
    const std::size_t size = DataSize(blockKind_);
    std::string content;
    int next = kSendClosingHeader;
    if (!paths_.empty()) {
        // The path is copied first, because OpenNextFile takes it off the list.
        const std::u16string path = paths_.front();
        if (!OpenNextFile()) {
            return;
        }
        const std::string name = NameToBytes(core_.GetTransformer(), LastPathPart(path));
        content = name + '\0' + SizeAndTime(fileSize_, ToYUnicodeString(path));
        // At least one NUL must remain at the end of the block. With 128 bytes the content may
        // take 127; if it needs more, the size and time are left out and the name is cut to 126
        // bytes plus its NUL.
        if (content.size() > size - 1) {
            content = name.substr(0, std::min(name.size(), size - 2)) + '\0';
        }
        next = kSendFileHeader;
    }
    // Zero-filled data with no content is the closing header: its name is empty.
    std::vector<std::uint8_t> data(size, 0);
    std::copy(content.begin(), content.end(), data.begin());
    block_ = BuildBlock(blockKind_, 0, data, crc_);
    output_.Send(block_);
    SetState(next);
    Wait(kWaitMilliseconds);
}

// Called for each new block, once the one before has been acknowledged. The block stays in block_
// until the next is built, so that a NAK can have it again. The 8-bit number wraps from 255 to 0.
void XYModemSender::SendNextBlock() {
    ++blockNumber_;
    // A 2500-byte file goes out as two 1024-byte blocks, leaving 452 bytes for four 128-byte ones.
    // The min() gives 0 bytes left, not a huge number, when a file has grown past fileSize_.
    if (blockKind_ == STX && !keepBlockSize_ &&
        fileSize_ - std::min(bytesDone_, fileSize_) < 1024) {
        blockKind_ = SOH;
    }
    if (blockNumber_ == 1) {
        largeFirstBlock_ = blockKind_ == STX;
    }
    const std::size_t size = DataSize(blockKind_);
    std::vector<std::uint8_t> data(size, SUB);
    platform::DWORD read = 0;
    if (!file_.Read(data.data(), static_cast<platform::DWORD>(size), &read)) {
        const platform::DWORD error = platform::GetLastError();
        Cancel();
        Report(error);
        return;
    }
    // The end shows only as a read of 0 bytes, so a file that fills its last block exactly gets no
    // padded extra block, and an empty file gets the EOT at once.
    if (read == 0) {
        SendByte(EOT);
        SetState(kSendWaitingForEotAck);
        Wait(kWaitMilliseconds);
        return;
    }
    // The last block is filled up to its full size: in the 2500-byte example it holds 68 bytes of
    // the file and 60 SUB.
    std::fill(data.begin() + read, data.end(), SUB);
    bytesDone_ += read;
    ui_->OnProgress(0, bytesDone_, fileSize_);
    block_ = BuildBlock(blockKind_, blockNumber_, data, crc_);
    SetState(kSendBlockReady);
    OfferBlock();
}

// May be called at any time, as OnOutputReady does. If the connection is busy, the state stays
// kSendBlockReady and the next OnOutputReady tries again. Leaving that state after the send keeps
// the block from going out twice.
void XYModemSender::OfferBlock() {
    if (GetState() != kSendBlockReady || !output_.IsEmpty() || !session_.CanTransferSend()) {
        return;
    }
    output_.Send(block_);
    SetState(kSendWaitingForAnswer);
    Wait(kWaitMilliseconds);
}

// Everything is reset before SendNextBlock, which builds block 1 again as an SOH block. That
// clears largeFirstBlock_ too, so a file falls back only once.
void XYModemSender::RestartWithSmallBlocks() {
    file_.Seek(0, platform::FILE_BEGIN);
    bytesDone_ = 0;
    blockNumber_ = 0;
    blockKind_ = SOH;
    retries_ = 0;
    SendNextBlock();
}

// A silent receiver does not get its block again: resending is left to its NAK, and the silence is
// only counted. The EOT is the exception and is repeated. A receiver that never starts has its own
// report and gets no cancel sequence; the eleventh time-out ends that wait after 110 seconds.
void XYModemSender::OnTimeout() {
    switch (GetState()) {
        case kSendWaitingForStart:
            ++retries_;
            ui_->OnError();
            if (retries_ > kMaxTimeouts) {
                Fail(kReceiverNeverAnsweredReport, false);
                return;
            }
            break;
        case kSendWaitingForEotAck:
            if (CountTimeout()) {
                return;
            }
            SendByte(EOT);
            break;
        default:
            if (CountTimeout()) {
                return;
            }
            break;
    }
    Wait(kWaitMilliseconds);
}
