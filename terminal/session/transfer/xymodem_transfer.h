// XYModemTransfer: sending and receiving files with Xmodem (one file; checksum, CRC-16 and
// 1024-byte blocks) and Ymodem (a batch, each file announced by a header block 0 holding
// its name, size and modification time; an empty header ends the batch).
//
// One engine per transfer, made for one direction: XYModemSender or XYModemReceiver. It
// lives on the received bytes and the connection's readiness that the session hands it
// and on its wait timer (timer 6 of its hidden window, on the session's thread). Its
// states are numbered as below. Every wait is bounded: the eleventh time-out of a wait in a
// row ends the transfer with a report, so a peer that stops answering never keeps the
// session busy. Every byte goes out through TransferOutput, so a connection that takes a
// block only in part still sends all of it. Entering the done or aborted state ends the
// progress display and tells the session.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/notification_sink.h"
#include "terminal/session/transfer/file_transfer.h"
#include "terminal/session/transfer/file_transfer_ui.h"
#include "terminal/session/transfer/transfer_output.h"
#include "terminal/session/transfer/transfer_session.h"

class XYModemTransfer : public FileTransfer, protected YNotificationSink {
public:
    enum State {
        kNotStarted = 0,
        kSendWaitingForStart = 1,       // sender: waiting for the receiver's "C", NAK or ACK
        kSendWaitingForAnswer = 2,      // sender: block sent, waiting for its answer
        kSendBlockReady = 3,            // sender: block ready, waiting for the connection
        kSendWaitingForEotAck = 4,      // sender: EOT sent, waiting for ACK
        kReceiveWaitingForCrc = 5,      // receiver: "C" sent, waiting for the first block
        kReceiveWaitingChecksum = 6,    // receiver: NAK sent (checksum), waiting for it
        kReceiveBlock = 7,              // receiver: receiving a block
        kReceivePurging = 8,            // receiver: bad data, purging for 3 seconds
        kReceivePurged = 9,             // receiver: purge over, NAK sent
        kReceiveWaitingForNext = 10,    // receiver: block acknowledged, waiting for the next
        kReceiveWaitingSecondEot = 11,  // receiver: first EOT answered with NAK
        kAborted = 12,
        kDone = 13,
        kSendClosingHeader = 14,  // Ymodem sender: the empty header that ends the batch sent
        kSendFileHeader = 15,     // Ymodem sender: a file's header sent
        kSendHeaderAcked = 16,    // Ymodem sender: header acknowledged, waiting for "C" or NAK
        kReceiveWaitingForHeader = 17,  // Ymodem receiver: waiting for the next header
    };

    // The wait timer and its periods.
    static constexpr platform::UINT_PTR kWaitTimerId = 6;
    static constexpr platform::UINT kWaitMilliseconds = 10000;
    static constexpr platform::UINT kPurgeMilliseconds = 3000;
    // Time-outs of one wait in a row before the transfer ends (the next one ends it).
    static constexpr int kMaxTimeouts = 10;
    // Present (any value) when the engine is made: a sender keeps 1024-byte blocks to the
    // end of a file and in Ymodem headers.
    static constexpr char16_t kKeepBlockSizeVariable[] =
        u"YORLITH_DONT_CHANGE_XMODEM_SEND_PACKET_SIZE";

    // Reports.
    // The receiver never answered the start, or kept answering with unexpected bytes.
    static constexpr platform::DWORD kReceiverNeverAnsweredReport = 0xE100000F;
    // The receiver's own "C" came back (an echoing host).
    static constexpr platform::DWORD kStartEchoedReport = 0xE100000E;
    // Four CAN bytes from the remote.
    static constexpr platform::DWORD kRemoteCancelReport = 0xA1000010;
    // The peer stopped answering (a wait timed out kMaxTimeouts + 1 times in a row).
    static constexpr platform::DWORD kPeerStoppedReport = 0xE1000051;

    // The engines of the session's transfer commands. packetSize is "XModem Send Packet
    // Size" (not 0: 1024-byte blocks).
    static std::unique_ptr<XYModemTransfer> SendXmodem(const TransferParts& parts,
                                                       std::unique_ptr<IFileTransferUI> ui,
                                                       int packetSize, std::u16string path);
    static std::unique_ptr<XYModemTransfer> SendYmodem(const TransferParts& parts,
                                                       std::unique_ptr<IFileTransferUI> ui,
                                                       int packetSize,
                                                       std::vector<std::u16string> paths);
    static std::unique_ptr<XYModemTransfer> ReceiveXmodem(const TransferParts& parts,
                                                          std::unique_ptr<IFileTransferUI> ui,
                                                          std::u16string path);
    static std::unique_ptr<XYModemTransfer> ReceiveYmodem(const TransferParts& parts,
                                                          std::unique_ptr<IFileTransferUI> ui,
                                                          std::u16string folder);

    ~XYModemTransfer() override;

    // FileTransfer. Begin tells the progress display and starts: a sender waits for the
    // receiver's start byte, a receiver opens its file and asks for the first block.
    bool IsFinished() override { return state_ == kAborted || state_ == kDone; }
    // The cancel sequence (eight CAN, ten BS, a NUL) goes out; the transfer is aborted.
    void Cancel() override;
    void OnReadyToSend() override;
    void Begin() override;
    bool MoveToThread(platform::DWORD threadId) override {
        return YNotificationSink::MoveToThread(threadId);
    }

    int GetState() const { return state_; }
    bool IsYmodem() const { return ymodem_; }
    bool UsesCrc() const { return crc_; }

protected:
    XYModemTransfer(const TransferParts& parts, std::unique_ptr<IFileTransferUI> ui, bool ymodem);

    // The direction's start (from Begin), time-out (from the wait timer) and end (entering
    // the done or aborted state).
    virtual void Start() = 0;
    virtual void OnTimeout() = 0;
    virtual void OnEnded() {}
    // The connection can take output again.
    virtual void OnOutputReady() {}

    void SetState(int state);
    void Wait(platform::UINT milliseconds);
    void StopWait();
    void SendByte(std::uint8_t byte) {
        output_.Send(std::string_view(reinterpret_cast<char*>(&byte), 1));
    }
    // Reports a message id or a system error code to the user.
    void Report(platform::DWORD code);
    // Ends the transfer with a report (and, with tellRemote, the cancel sequence).
    void Fail(platform::DWORD code, bool tellRemote);
    // One more time-out of the current wait: true when it was one too many (the transfer
    // has ended with kPeerStoppedReport).
    bool CountTimeout();

    ITransferSession& session_;
    ITransferSessionCore& core_;
    ITransferEndListener& ended_;
    std::unique_ptr<IFileTransferUI> ui_;
    TransferOutput output_;
    const bool ymodem_;
    bool crc_ = true;
    // Time-outs (and, for a sender, unexpected answers) since the last progress.
    int retries_ = 0;
    // Read once, when the engine is made.
    const bool keepBlockSize_;

private:
    platform::LRESULT OnTimer(platform::UINT_PTR id) override;

    int state_ = kNotStarted;
    bool waiting_ = false;
};
