// XYModemReceiver: the receiving side of Xmodem and Ymodem.
//
// It asks for CRC-16 blocks with "C" (four times, 10 seconds apart, then checksum blocks
// with NAK), acknowledges each good block and writes its data, answers the first EOT with
// NAK and the second with ACK, which completes the file. A bad block (wrong number,
// complement or check) is purged: what arrives for 3 seconds is dropped, then NAK asks for
// it again; a repeated block (the sender missed an ACK) is acknowledged again and not
// written twice. Ymodem reads each file's name and size from its header block 0 and trims
// the file to that size; an empty header ends the batch. The file goes into a partial file
// that takes its final name only when complete (ReceivedFile): an Xmodem file the path the
// user chose, a Ymodem file a free name in the folder. The remote's "C" coming back (an
// echoing host) and four CAN bytes in a row end the transfer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/session/transfer/received_file.h"
#include "terminal/session/transfer/xymodem_transfer.h"

class XYModemReceiver final : public XYModemTransfer {
public:
    // "C" requests before the receiver falls back to checksum blocks.
    static constexpr int kCrcRequests = 4;

    // Xmodem receives into the path `target`; Ymodem into the folder `target`.
    XYModemReceiver(const TransferParts& parts, std::unique_ptr<IFileTransferUI> ui, bool ymodem,
                    std::u16string target);
    ~XYModemReceiver() override;

    void OnDataReceived(IReceiveSource& received) override;

private:
    void Start() override;
    void OnTimeout() override;
    void OnEnded() override;

    // A whole block arrived.
    void HandleBlock();
    void HandleHeader(std::span<const std::uint8_t> data);
    void HandleEot();
    void WriteData(std::span<const std::uint8_t> data);
    // Drops the partial block and what is buffered, and waits 3 quiet seconds.
    void StartPurge();
    void Acknowledge();
    // "C" in CRC mode, else NAK.
    void RequestBlock();
    // Asks for the expected block again after bad data or a silence.
    void AskAgain();

    const std::u16string target_;
    ReceivedFile file_;
    std::vector<std::uint8_t> block_;
    std::uint8_t expected_ = 1;
    // Ymodem: block 0 is the next file's header.
    bool headerExpected_ = false;
    // A block of this file (or its header) was accepted, so the one before the expected
    // one can come again.
    bool acceptedBlock_ = false;
    std::optional<std::uint64_t> announcedSize_;
    std::int64_t announcedTime_ = 0;
    std::uint64_t bytesDone_ = 0;
    int cancels_ = 0;
};
