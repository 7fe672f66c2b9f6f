// SessionTransfers: the file transfers of one session: the one running transfer, which the
// receive pump steps, the Zmodem transfer that a sender's or receiver's start pattern
// starts, the window's Xmodem and Ymodem commands, the passes after a Zmodem transfer that
// strip the cancel and erase bytes the far end sends, the upload list and folders, and what
// the engines ask of the session (ITransferSession).
//
// Everything runs on the session's window thread, except IsRunning (the receive room the
// connection asks for on its own thread).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "terminal/emulation/emulation_services.h"
#include "terminal/session/session_core.h"
#include "terminal/session/transfer/file_transfer.h"
#include "terminal/session/transfer/transfer_session.h"

class SendPath;
class SessionScriptHost;
class SessionTransfers;
class TermStream;

// Makes the Zmodem transfer that the start pattern starts, for a session; the pump looks
// for the pattern only while one is set (a session has the Zmodem engine's from the start).
using ZmodemReceiveFactory = std::function<std::unique_ptr<FileTransfer>(SessionTransfers&)>;

class SessionTransfers final : public ITransferSession, public IDownloadFolder {
public:
    // The passes after a Zmodem transfer that strip CAN and BS bytes.
    static constexpr int kStripPasses = 2;
    // The transfer commands' dialogs.
    static constexpr const char16_t* kReceiveXmodemTitle =
        u"Specify Filename to Receive using Xmodem";
    static constexpr const char16_t* kSendXmodemTitle = u"Select File to Send using Xmodem";
    static constexpr const char16_t* kUploadSelectionTitle = u"Select Files to Send using %1";
    static constexpr const char16_t* kDownloadFolderTitle =
        u"Select a folder to be used as the download directory:";

    // The engines write through `path`; `script` hears when a transfer ends.
    SessionTransfers(ISessionCore& session, SessionScriptHost& script, SendPath& path);
    SessionTransfers(const SessionTransfers&) = delete;
    SessionTransfers& operator=(const SessionTransfers&) = delete;

    // Makes the transfer the session's, calls Begin and hands it what has been received;
    // one that is finished then is deleted again. Null starts nothing.
    void Start(std::unique_ptr<FileTransfer> transfer);
    bool HasTransfer() const { return transfer_ != nullptr; }
    // True while a transfer that finished outside a step (cancelled, timed out) awaits
    // the step that deletes it.
    bool HasEndedTransfer() const { return transfer_ != nullptr && transfer_->IsFinished(); }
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
    // The session moves to another window's thread: a running transfer's timers go along.
    bool MoveToThread(platform::DWORD threadId) {
        return transfer_ == nullptr || transfer_->MoveToThread(threadId);
    }

    void SetZmodemReceiveFactory(ZmodemReceiveFactory factory) {
        zmodemFactory_ = std::move(factory);
    }
    bool CanStartZmodemReceive() const { return static_cast<bool>(zmodemFactory_); }
    // The Zmodem transfer: it reads the start pattern and what follows.
    void StartZmodemReceive();

    // --- The window's transfer commands (each does nothing while a transfer runs)

    // Send Xmodem: an open-file dialog, then the file goes out.
    void SendXmodem();
    // Receive Xmodem: a save-file dialog in the download folder, then the file comes in.
    void ReceiveXmodem();
    // Send Ymodem: the upload selection, then the whole upload list goes out (and the list
    // is emptied).
    void SendYmodem();
    // Receive Ymodem: files come into the download folder.
    void ReceiveYmodem();
    // The same without dialogs (scripts, tests): false when a transfer runs already.
    bool StartXmodemSend(const std::u16string& path);
    bool StartXmodemReceive(const std::u16string& path);
    bool StartYmodemSend(std::vector<std::u16string> paths);
    bool StartYmodemReceive(const std::u16string& folder);

    // A Zmodem transfer ended: the next kStripPasses passes strip CAN and BS bytes.
    void StripCancelBytesNextPasses() override { stripPasses_ = kStripPasses; }
    // True (one pass used) when this pass strips.
    bool TakeStripPass();

    // The files chosen for a Ymodem or Zmodem upload, in order.
    std::vector<std::u16string>& GetUploadList() override { return uploadList_; }
    // "Download Directory" and "Upload Directory", expanded (absolute; empty when unset).
    std::u16string GetDownloadFolder() override;
    std::u16string GetUploadFolder();
    // The Zmodem engine's options of the session's configuration.
    ZmodemOptions GetZmodemOptions();

    // What the engines it makes reach: this role, the session itself and the script host.
    TransferParts GetTransferParts();

    // IFileTransferSink.
    bool CanTransferSend() override;
    int TransferWrite(const char* bytes, int count) override;
    void SetTransferMode(bool on) override;

    // ITransferSession.
    int TransferWriteDirect(const char* bytes, int count) override;
    int GetTransferMode() override;
    bool SelectUploadFiles(std::u16string_view protocolWord) override;
    bool ChooseDownloadFolder() override;
    void ShowTransferMessage(const std::u16string& text) override;
    void ReportTransferError(const YReportMessageParams& report) override;
    void WriteToTerminal(std::string_view bytes) override;
    void ShowTerminalCursor(bool show) override;
    bool HasConfiguration() override;

private:
    void SetTransfer(std::unique_ptr<FileTransfer> transfer);
    int GetXmodemPacketSize();

    ISessionCore& session_;
    SessionScriptHost& script_;
    SendPath& path_;
    std::unique_ptr<FileTransfer> transfer_;
    std::atomic<bool> running_{false};
    ZmodemReceiveFactory zmodemFactory_;
    int stripPasses_ = 0;
    std::vector<std::u16string> uploadList_;
};
