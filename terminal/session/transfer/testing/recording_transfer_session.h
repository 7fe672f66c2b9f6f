// RecordingTransferSession: a session as the transfer engines see it, for tests and fuzz
// targets.
//
// The session keeps what the engines write to the connection (`written`) and to the
// terminal (`terminal`), and notes every other call as one text line in `calls` ("ended",
// "mode 1", "message TEXT", "report 0xE100000F", "select Zmodem", "choose folder",
// "strip", "busy 1", "cursor 0"). Tests set its answers: how much of a write the
// connection takes, whether it can send, the upload list, the download folder and what
// the user chooses. Its transformer reads and writes UTF-8.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "terminal/emulation/testing/string_receive_source.h"
#include "terminal/session/transfer/transfer_session.h"

// It plays every part of a session an engine reaches (Parts() hands them over).
class RecordingTransferSession : public ITransferSession,
                                 public ITransferSessionCore,
                                 public ITransferEndListener {
public:
    RecordingTransferSession();
    ~RecordingTransferSession() override;

    TransferParts Parts() { return {*this, *this, *this}; }

    // IFileTransferSink.
    bool CanTransferSend() override { return canSend; }
    int TransferWrite(const char* bytes, int count) override;
    void SetTransferMode(bool on) override { Note(on ? "mode 1" : "mode 0"); }

    // ITransferSessionCore and ITransferEndListener.
    IEncodingTransformer& GetTransformer() override { return *transformer_; }
    void BeginBusy() override { Note("busy 1"); }
    void EndBusy() override { Note("busy 0"); }
    void OnTransferEnded() override { Note("ended"); }

    // ITransferSession.
    int TransferWriteDirect(const char* bytes, int count) override {
        return TransferWrite(bytes, count);
    }
    int GetTransferMode() override { return 0; }
    void StripCancelBytesNextPasses() override { Note("strip"); }
    std::vector<std::u16string>& GetUploadList() override { return uploadList; }
    bool SelectUploadFiles(std::u16string_view protocolWord) override;
    std::u16string GetDownloadFolder() override { return downloadFolder; }
    bool ChooseDownloadFolder() override;
    void ShowTransferMessage(const std::u16string& text) override;
    void ReportTransferError(const YReportMessageParams& report) override;
    void WriteToTerminal(std::string_view bytes) override { terminal.append(bytes); }
    void ShowTerminalCursor(bool show) override { Note(show ? "cursor 1" : "cursor 0"); }
    bool HasConfiguration() override { return true; }

    // The lines of `calls` that start with the prefix.
    std::vector<std::string> Matching(const std::string& prefix) const;
    // Takes what was written so far (the connection's output since the last take).
    std::string TakeWritten();

    // The connection: whether it can send, and the most it takes of one write (negative:
    // all of it).
    bool canSend = true;
    int acceptLimit = -1;
    std::string written;
    std::string terminal;
    std::vector<std::string> calls;
    std::vector<std::u16string> uploadList;
    std::u16string downloadFolder;
    // What the upload selection adds (empty: the user cancels it) and the folder the user
    // chooses (empty: cancelled).
    std::vector<std::u16string> selectedFiles;
    std::u16string chosenFolder;

private:
    void Note(std::string line) { calls.push_back(std::move(line)); }

    std::unique_ptr<IEncodingTransformer> transformer_;
};
