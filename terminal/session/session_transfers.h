// SessionTransfers: the file transfers of one session: the one running transfer, which the
// receive pump steps, the Zmodem receive that a sender's start pattern starts, the passes
// after a Zmodem transfer that strip the cancel and erase bytes the far end sends, the
// upload list and folders, and what an engine uses of the session (IFileTransferSink).
//
// Everything runs on the session's window thread, except IsRunning (the receive room the
// connection asks for on its own thread).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "terminal/session/transfer/file_transfer.h"

class TermSession;
class TermStream;

// Makes the receiving side of a Zmodem transfer for a session (the engine and its progress
// display); the pump looks for a sender's start pattern only while one is set.
using ZmodemReceiveFactory = std::function<std::unique_ptr<FileTransfer>(TermSession&)>;

class SessionTransfers final : public IFileTransferSink {
public:
    // The passes after a Zmodem transfer that strip CAN and BS bytes.
    static constexpr int kStripPasses = 2;

    explicit SessionTransfers(TermSession& session) : session_(session) {}
    SessionTransfers(const SessionTransfers&) = delete;
    SessionTransfers& operator=(const SessionTransfers&) = delete;

    // Makes the transfer the session's, calls Begin and hands it what has been received;
    // one that is finished then is deleted again. Null starts nothing.
    void Start(std::unique_ptr<FileTransfer> transfer);
    bool HasTransfer() const { return transfer_ != nullptr; }
    // True while a transfer runs (any thread).
    bool IsRunning() const { return running_.load(); }
    // The pump's transfer step: a finished transfer is deleted (true: the pass goes on);
    // otherwise it takes the received bytes, and the pass goes on only when that finished
    // it (it is deleted at the next pass). True when no transfer runs.
    bool Step(TermStream* connection);
    // The connection can take more: false when no transfer runs to take it.
    bool OnReadyToSend();
    // Ctrl+C: a transfer that has not finished is told to cancel; false when none.
    bool Cancel();
    // The close-down: a running transfer goes.
    void Release() { SetTransfer(nullptr); }

    void SetZmodemReceiveFactory(ZmodemReceiveFactory factory) {
        zmodemFactory_ = std::move(factory);
    }
    bool CanStartZmodemReceive() const { return static_cast<bool>(zmodemFactory_); }
    // The Zmodem receive: it reads the start pattern and what follows.
    void StartZmodemReceive();

    // A Zmodem transfer ended: the next kStripPasses passes strip CAN and BS bytes.
    void StripCancelBytesNextPasses() { stripPasses_ = kStripPasses; }
    // True (one pass used) when this pass strips.
    bool TakeStripPass();

    // The files chosen for a Ymodem or Zmodem upload, in order.
    std::vector<std::u16string>& GetUploadList() { return uploadList_; }
    // "Download Directory" and "Upload Directory", expanded (absolute; empty when unset).
    std::u16string GetDownloadFolder();
    std::u16string GetUploadFolder();

    // IFileTransferSink.
    bool CanTransferSend() override;
    void OnTransferEnded() override;
    int TransferWrite(const char* bytes, int count) override;
    void SetTransferMode(bool on) override;
    IEncodingTransformer& GetTransformer() override;

private:
    void SetTransfer(std::unique_ptr<FileTransfer> transfer);

    TermSession& session_;
    std::unique_ptr<FileTransfer> transfer_;
    std::atomic<bool> running_{false};
    ZmodemReceiveFactory zmodemFactory_;
    int stripPasses_ = 0;
    std::vector<std::u16string> uploadList_;
};
