// FileTransferScreen: the progress of a transfer, written into the session's terminal as
// if it had been received.
//
// Begin raises the session's busy count (typed keys are held back) and hides the cursor,
// then writes "Starting PROTOCOL transfer.  Press Ctrl+C to cancel."; each file starts a
// "Transferring NAME..." line (its control characters left out, so a name the remote chose
// cannot send sequences to the terminal), followed by one progress line that is rewritten
// in place: bytes, rate, elapsed time and errors when the size is unknown; percent, size,
// rate, the estimated time left (the elapsed time at the end) and errors when it is known,
// at most once a second except the final line. End leaves two line breaks, shows the
// cursor and lowers the busy count again.
//
// Times come from the message clock in whole seconds (a virtual clock in tests).
#pragma once

#include <cstdint>
#include <string>

#include "terminal/session/transfer/file_transfer_ui.h"
#include "terminal/session/transfer/transfer_session.h"

class FileTransferScreen final : public IFileTransferUI {
public:
    // protocolWord: "zmodem", "xmodem" or "ymodem".
    FileTransferScreen(const TransferParts& parts, std::u16string protocolWord);
    FileTransferScreen(const FileTransferScreen&) = delete;
    FileTransferScreen& operator=(const FileTransferScreen&) = delete;

    void OnError() override { ++errors_; }
    void OnProgress(std::uint64_t start, std::uint64_t done, std::uint64_t total) override;
    void SetFileName(const std::u16string& name) override { fileName_ = name; }
    void OnNextFile() override { nextFile_ = true; }
    void Begin() override;
    void End() override;

private:
    void WriteProgressLine(std::uint64_t start, std::uint64_t done, std::uint64_t total,
                           std::uint64_t now);
    void Write(const std::string& bytes);

    ITransferSession& session_;
    ITransferSessionCore& core_;
    const std::u16string protocolWord_;
    std::u16string fileName_;
    std::uint64_t startSecond_ = 0;
    std::uint64_t lastLineSecond_ = 0;
    int errors_ = 0;
    bool nextFile_ = false;
    bool started_ = false;
};
