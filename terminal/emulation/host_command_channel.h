// HostCommandChannel: the host command channel. The host writes ESC & (Wyse 60: ESC e X),
// a text and LF; when the user allows it with the global "Execute Escape Sequence" and the
// text begins with "&B", the rest is a command: open an address, a document or a script,
// choose a printer, start a program, send the version, send or receive a file, or pass the
// command on to the connection. Results go back to the host as "S" or "F" unless the
// global "Suppress Execute Escape Sequence Exit Codes" is on.
//
// It is the one path from the host to programs and files, so the host's text never reaches
// a shell: programs, documents, addresses and scripts go to the application's and the
// document's launchers as an argument vector or a single argument, and the files of "send"
// and "receive" are bare names inside the session's download folder (download_folder.h).
#pragma once

#include <string>
#include <string_view>

#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/sequence_parser.h"

class HostCommandChannel {
public:
    // The options are the interpreter's, read when a command ends; document and app may be
    // null (every command that needs one fails).
    HostCommandChannel(IHostLink& link, IHostCommandServices& services, IDownloadFolder& downloads,
                       const EmulationOptions& options, const EmulationHost& host);

    // Starts collecting a command (ESC &, ESC e X), dropping one in progress.
    void Open();
    // Drops a command in progress.
    void Close();
    bool IsOpen() const { return open_; }

    // One byte while open: LF ends the text and executes it when allowed; a text longer
    // than SequenceParser::kMaxStringLength is dropped. True when the
    // run of the interpreter must end after this byte (a "receive" began: the bytes that
    // follow belong to the file).
    bool TakeByte(int b, IEncodingTransformer& transformer);

    // Executes a command (the text after "&B", up to an optional CR), its texts decoded
    // through the transformer; true when the run must end.
    bool Execute(std::string_view command, IEncodingTransformer& transformer);

private:
    void ReportResult(bool success);
    void OpenUrl(const std::u16string& argument);
    void OpenDocument(const std::u16string& argument);
    void SelectPrinter(const std::u16string& argument);
    void LaunchProgram(const std::u16string& argument);
    void RunScript(const std::u16string& argument);
    void SendVersion();
    void Send(const std::u16string& name);
    bool Receive(std::string_view argument, IEncodingTransformer& transformer);
    void EndReceive();
    void SendReply(std::string_view reply);

    IHostLink& link_;
    IHostCommandServices& services_;
    IDownloadFolder& downloads_;
    const EmulationOptions& options_;
    const EmulationHost& host_;
    bool open_ = false;
    std::string text_;
};
