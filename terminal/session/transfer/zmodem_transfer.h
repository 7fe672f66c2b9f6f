// ZModemTransfer: sending and receiving files with Zmodem, one engine for both directions:
// the first ZRQINIT (a sender's request) makes it the receiver, the first ZRINIT (a
// receiver's readiness) the sender. The session makes one when its receive pump finds a
// sender's or receiver's start; it runs on the received bytes, the connection's readiness
// and two timers of its hidden window on the session's thread.
//
// Receiving: ZRINIT answers ZRQINIT; a ZFILE announces a file (its name, size and time;
// resume and newline conversion as options); ZRPOS asks for its data from where the
// partial file ends; data subpackets are written while their position is the file's;
// ZEOF at the file's end completes the file (ReceivedFile: it takes a free final name in
// the download folder); ZFIN ends the batch with "OO". A damaged header is answered with
// ZNAK, damaged data with ZRPOS from the last good byte.
// Sending: on ZRINIT the next path of the session's upload list (the upload selection
// first when the list was empty at the start) is announced with ZFILE; ZRPOS starts the
// data at a position, streamed in subpackets while the connection takes them; ZEOF ends a
// file and ZFIN the batch.
//
// Every wait is bounded: eleven time-outs of 10 seconds in a row, or more than eleven
// requests for the same position, end the transfer with a report and the cancel sequence. Bytes the
// connection did not take go out first when it is ready again (TransferOutput).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/file.h"
#include "foundation/notification_sink.h"
#include "terminal/session/transfer/file_transfer.h"
#include "terminal/session/transfer/file_transfer_ui.h"
#include "terminal/session/transfer/received_file.h"
#include "terminal/session/transfer/transfer_output.h"
#include "terminal/session/transfer/transfer_session.h"
#include "terminal/session/transfer/zmodem_frames.h"
#include "terminal/session/transfer/zmodem_reader.h"

class ZModemTransfer final : public FileTransfer, private YNotificationSink {
public:
    enum State {
        kUnknown = 0,
        kWaitingZrpos = 1,
        kSending = 2,
        kWaitingToReceive = 3,
        kReceiving = 4,
        kWaitingZrinit = 5,
        kWaitingZfile = 6,
        kProcessingZrinit = 7,
        kProcessingZfile = 8,
        kWaitingZfin = 9,
        kWaitingOo = 10,
        kAbortSent = 11,
        kAborted = 12,
        kDone = 13,
    };
    enum Role { kNoRole = 0, kReceiver = 1, kSender = 2 };

    // Timer 6: the waits (the "OO", the answer to our abort, the peer's answers); timer
    // 77: a ZRQINIT when no header came at all.
    static constexpr platform::UINT_PTR kWaitTimerId = 6;
    static constexpr platform::UINT_PTR kStartTimerId = 77;
    static constexpr platform::UINT kStartMilliseconds = 5000;
    static constexpr platform::UINT kWaitMilliseconds = 10000;
    static constexpr platform::UINT kAbortMilliseconds = 3000;
    // A sender waiting for the receiver's ZFIN repeats its own well before the receiver's
    // wait for "OO" (kWaitMilliseconds from its ZFIN) runs out: a lost answer is then asked
    // for again while the receiver still listens, not at the moment it gives up.
    static constexpr platform::UINT kFinRepeatMilliseconds = 5000;
    // Time-outs in a row before the transfer ends; requests for one position (beyond the
    // first) before it ends likewise.
    static constexpr int kMaxRetries = 10;
    // Subpackets sent in one go before the engine lets the session's thread read what came
    // in (and goes on from its own message).
    static constexpr int kSubpacketsPerTurn = 64;

    // Reports.
    static constexpr platform::DWORD kRemoteCancelReport = 0xA1000050;
    static constexpr platform::DWORD kIllegalEscapeReport = 0xE1000011;
    static constexpr platform::DWORD kReceiverFileErrorReport = 0xE100000A;
    static constexpr platform::DWORD kPeerStoppedReport = 0xE1000051;
    static constexpr platform::DWORD kPositionPastEndReport = 0xE1000052;

    // Makes its progress display (the protocol word "zmodem") and sets the connection's
    // transfer mode.
    ZModemTransfer(const TransferParts& parts, const ZmodemOptions& options);
    ~ZModemTransfer() override;
    ZModemTransfer(const ZModemTransfer&) = delete;
    ZModemTransfer& operator=(const ZModemTransfer&) = delete;

    // FileTransfer.
    bool IsFinished() override { return state_ == kAborted || state_ == kDone; }
    // The next passes strip the far end's cancel bytes; a receiver sends ZABORT and waits 3
    // seconds for the answer, a sender the cancel sequence.
    void Cancel() override;
    void OnDataReceived(IReceiveSource& received) override;
    void OnReadyToSend() override;
    void Begin() override { ui_->Begin(); }
    bool MoveToThread(platform::DWORD threadId) override {
        return YNotificationSink::MoveToThread(threadId);
    }

    int GetState() const { return state_; }
    int GetRole() const { return role_; }

private:
    platform::LRESULT OnTimer(platform::UINT_PTR id) override;
    platform::LRESULT OnNotify(platform::UINT message, platform::WPARAM wParam,
                               platform::LPARAM lParam) override;

    // --- the receive loop
    void HandleHeader(const zmodem::Header& header);
    void HandleSubpacket(std::uint8_t end);
    // A damaged subpacket: the rest of what came is dropped and the data asked for again.
    void Recover(std::span<const std::uint8_t> bytes, std::size_t& at);
    void HandleRemoteCancel();
    void HandleWaitingOo(IReceiveSource& received);

    // --- receiving
    void HandleFileAnnouncement();
    void OpenReceivedFile(const std::u16string& name, bool resume);
    void HandleDataHeader(const zmodem::Header& header);
    void WriteReceivedData();
    void HandleEndOfFile(const zmodem::Header& header);
    void AskForPosition();

    // --- sending
    void HandleReceiverReady(const zmodem::Header& header);
    void SendNextFile();
    void StartFile(const std::u16string& path);
    void RestartAt(std::uint32_t position);
    void SendData();
    void SendFin();
    // The peer did not get our ZFIN (it asks for it, repeats its ZRINIT or its ZFIN, or
    // stays silent): it goes out again, a bounded number of times; then the transfer is
    // done, since every file was delivered before.
    void RepeatFin();

    // --- both
    void RepeatLastStep(const zmodem::Header& header);
    // What a ZNAK and a time-out both repeat: our ZFILE, ZRPOS, ZEOF or ZRINIT.
    void RepeatRequest();
    void SendHex(const zmodem::Header& header);
    void SendBinaryHeader(const zmodem::Header& header);
    void SendZrinit();
    // Frames use CRC-32: a receiver offers it when the option is on, a sender uses it when
    // the receiver offered it too.
    bool UsesCrc32() const;
    // Ends the transfer: the cancel sequence `times` times.
    void Abort(int times);
    // Ends the transfer with a report, telling the remote.
    void Fail(platform::DWORD code);
    void Fail(const YReportMessageParams& report);
    void SetState(int state);
    bool IsAborting() const { return state_ == kAbortSent || state_ == kAborted; }
    void Wait(platform::UINT milliseconds);
    void StopWait();
    // A frame from the peer came: its waits start again.
    void NoteActivity();
    void OnWaitTimeout();

    ITransferSession& session_;
    ITransferSessionCore& core_;
    ITransferEndListener& ended_;
    const ZmodemOptions options_;
    std::unique_ptr<IFileTransferUI> ui_;
    TransferOutput output_;
    zmodem::ZmodemFrameWriter writer_;
    zmodem::ZmodemReader reader_;
    const bool uploadListWasEmpty_;

    int state_ = kUnknown;
    int role_ = kNoRole;
    bool finSent_ = false;
    int finRepeats_ = 0;
    bool waiting_ = false;
    int timeouts_ = 0;

    // The frame being read: a binary header that carries data (ZFILE, ZSINIT, ZCOMMAND,
    // ZDATA) and its subpackets (the reader holds the one being decoded).
    bool inData_ = false;
    bool dataCrc32_ = false;
    zmodem::Header dataHeader_;
    // Subpackets of a ZDATA at the wrong position are read but not written.
    bool discardData_ = false;
    bool recovering_ = false;

    // Receiving.
    ReceivedFile file_;
    std::uint64_t filePosition_ = 0;
    std::uint64_t fileStart_ = 0;
    std::uint64_t announcedSize_ = 0;
    std::int64_t announcedTime_ = 0;
    bool convertNewlines_ = false;
    // Requests for the data at one position in a row.
    std::uint64_t requestedPosition_ = 0;
    int requests_ = 0;

    // Sending.
    bool escapeControls_ = false;
    bool receiverCrc32_ = false;
    bool selectionShown_ = false;
    std::u16string sendPath_;
    YFile sendFile_;
    std::uint64_t sendSize_ = 0;
    std::uint64_t sent_ = 0;
    std::vector<std::uint8_t> readAhead_;
    std::size_t readAheadAt_ = 0;
    std::string frame_;
};
