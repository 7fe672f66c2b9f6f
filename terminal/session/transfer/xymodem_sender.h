// XYModemSender: the sending side of Xmodem and Ymodem.
//
// It waits for the receiver's start byte ("C" asks for CRC-16 blocks, NAK or ACK for
// checksum blocks), then sends the file block by block, each once the previous one was
// acknowledged (NAK sends it again), then EOT until it is acknowledged. 1024-byte blocks
// (a non-zero packet size) drop to 128-byte blocks for the last part of a file shorter than
// 1024 bytes, and for the whole file when the receiver answers its first block three times
// with something else than ACK or NAK; the keep-block-size variable keeps them. Ymodem
// announces each file with a header block 0 ("name", NUL, decimal size, space, octal
// modification time) and ends the batch with an empty one. Four CAN bytes in a row from
// the receiver cancel the transfer.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "terminal/session/transfer/xymodem_transfer.h"

class XYModemSender final : public XYModemTransfer {
public:
    // Protocol errors (unexpected answers) in a row that end a transfer: a Ymodem header's
    // answers, and any block's once it is past the fall-back to 128-byte blocks.
    static constexpr int kMaxHeaderErrors = 3;
    static constexpr int kMaxBlockErrors = 10;
    // Unexpected answers to a file's first 1024-byte block before it restarts with
    // 128-byte blocks.
    static constexpr int kLargeBlockErrors = 2;

    XYModemSender(const TransferParts& parts, std::unique_ptr<IFileTransferUI> ui, bool ymodem,
                  bool largeBlocks, std::vector<std::u16string> paths);
    ~XYModemSender() override;

    void OnDataReceived(IReceiveSource& received) override;

private:
    void Start() override;
    void OnTimeout() override;
    void OnEnded() override { file_.Close(); }
    void OnOutputReady() override { OfferBlock(); }

    // Handles one answer byte (ACK, NAK or "C").
    void HandleAnswer(std::uint8_t answer);
    // Opens the next path of the list; false (the transfer aborted) when it cannot be.
    bool OpenNextFile();
    // Ymodem: the header of the next file, or the empty one when none is left.
    void SendHeader();
    // Reads the next block of the file (EOT at its end) and offers it.
    void SendNextBlock();
    // The ready block goes out when the connection can take it.
    void OfferBlock();
    // The first block of the file again, with 128-byte blocks.
    void RestartWithSmallBlocks();
    void ProtocolError(int limit);

    std::deque<std::u16string> paths_;
    YFile file_;
    std::uint64_t fileSize_ = 0;
    std::uint64_t bytesDone_ = 0;
    std::uint8_t blockKind_;
    std::uint8_t blockNumber_ = 0;
    // The file's first block was a 1024-byte one (a fall-back to 128 bytes is possible).
    bool largeFirstBlock_ = false;
    std::string block_;
};
