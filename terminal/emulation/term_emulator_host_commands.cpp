// TermEmulator: the host command channel (ESC & &B command LF, Wyse ESC e X), which the
// user allows with the global "Execute Escape Sequence".
//
// The host's text never reaches a shell: programs, documents, addresses and scripts go to
// the application's and document's launchers as an argument vector or a single argument,
// and the files of "send" and "receive" are bare names inside the session's download
// folder (download_folder.h). Results go back to the host as "S" or "F".
#include <memory>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/text_file.h"
#include "platform/errors.h"
#include "platform/shell_launch.h"
#include "platform/text.h"
#include "terminal/emulation/download_folder.h"
#include "terminal/emulation/host_receive_file.h"
#include "terminal/emulation/term_emulator.h"

namespace {

// The report topic "warn".
constexpr platform::LONG kTopicWarn = 201;
// The orientation, paper size and paper source a host's printer choice is made with.
constexpr int kHostPrinterOrientation = 1;
constexpr int kHostPrinterPaperSize = 1;
constexpr int kHostPrinterPaperSource = 7;
// The text after "receive " that asks for BinHex data.
constexpr std::string_view kBinHexSuffix = " BINHEX";

// True when the text starts with the prefix, compared without regard to case; the
// argument is then the text after it.
bool TakePrefix(std::string_view text, std::string_view prefix, std::string_view& argument) {
    if (text.size() < prefix.size() ||
        platform::CompareNoCase(text.substr(0, prefix.size()), prefix) != 0) {
        return false;
    }
    argument = text.substr(prefix.size());
    return true;
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view Trim(std::string_view text) {
    text = TrimEnd(text);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    return text;
}

// Opens a file the host names in the session's download folder. A name the host may not
// use, or a file outside the folder, is refused and the user told.
bool OpenHostFile(ITermSessionServices& session, const std::u16string& name, bool forWriting,
                  YFile& file) {
    const platform::DWORD error =
        OpenInDownloadFolder(session.GetDownloadFolder(), name, forWriting, file);
    if (error == platform::ERROR_INVALID_NAME || error == platform::ERROR_ACCESS_DENIED ||
        error == platform::ERROR_PATH_NOT_FOUND) {
        ReportMessage(kTopicWarn, error, name.c_str());
    }
    return error == platform::ERROR_SUCCESS;
}

}  // namespace

// The command is recognised by its prefix, in this order; anything else goes to the
// connection.
void TermEmulator::ExecuteHostCommand(std::string_view command) {
    command = command.substr(0, command.find('\r'));
    if (command.empty()) {
        ReportHostCommandResult(true);
        return;
    }
    std::string_view argument;
    if (TakePrefix(command, "url ", argument)) {
        HostOpenUrl(argument);
    } else if (TakePrefix(command, "open ", argument)) {
        HostOpenDocument(argument);
    } else if (TakePrefix(command, "printer ", argument)) {
        HostSelectPrinter(argument);
    } else if (TakePrefix(command, "shell ", argument)) {
        HostLaunchProgram(argument);
    } else if (TakePrefix(command, "script ", argument)) {
        HostRunScript(argument);
    } else if (TakePrefix(command, "version", argument)) {
        HostSendVersion();
    } else if (TakePrefix(command, "send ", argument)) {
        HostSend(argument);
    } else if (TakePrefix(command, "receive ", argument)) {
        HostReceive(argument);
    } else if (TakePrefix(command, "endreceive", argument)) {
        HostEndReceive();
    } else {
        session_.PassHostCommand(command);
    }
}

void TermEmulator::ReportHostCommandResult(bool success) {
    if (!options_.suppressExecuteEscapeSequenceExitCodes) {
        session_.SendBytes(success ? "S" : "F", 1);
    }
}

void TermEmulator::HostOpenUrl(std::string_view argument) {
    ReportHostCommandResult(app_ != nullptr && app_->OpenUrlInBrowser(DecodeText(argument)));
}

void TermEmulator::HostOpenDocument(std::string_view argument) {
    // The shell's result: above 32 is success.
    ReportHostCommandResult(document_ != nullptr &&
                            document_->ShellOpen(DecodeText(argument)) > 32);
}

void TermEmulator::HostSelectPrinter(std::string_view argument) {
    ReportHostCommandResult(app_ != nullptr &&
                            app_->SelectPrinter(DecodeText(argument), kHostPrinterOrientation,
                                                kHostPrinterPaperSize,
                                                kHostPrinterPaperSource) != 0);
}

// The text is split into the program and its arguments as the platform splits a command
// line; the program is started without a shell.
void TermEmulator::HostLaunchProgram(std::string_view argument) {
    const std::vector<std::u16string> arguments =
        platform::CommandLineToArgvW(DecodeText(argument));
    ReportHostCommandResult(app_ != nullptr && !arguments.empty() &&
                            app_->LaunchProgram(arguments) == platform::ERROR_SUCCESS);
}

void TermEmulator::HostRunScript(std::string_view argument) {
    if (document_ == nullptr) {
        ReportHostCommandResult(false);
        return;
    }
    document_->RunScript(DecodeText(argument));
    ReportHostCommandResult(true);
}

void TermEmulator::HostSendVersion() {
    if (app_ == nullptr) {
        ReportHostCommandResult(false);
        return;
    }
    session_.SendText(platform::ToUtf16(app_->GetVersionText(), platform::CP_UTF8));
    session_.SendBytes("\r", 1);
    ReportHostCommandResult(true);
}

// "send NAME": the file of the download folder goes to the session's paced sender, which
// types it to the host line by line and ends with SUB. Only a failure is answered.
void TermEmulator::HostSend(std::string_view argument) {
    const std::u16string name = DecodeText(Trim(argument));
    auto file = std::make_unique<YTextFile>();
    if (!OpenHostFile(session_, name, false, *file)) {
        ReportHostCommandResult(false);
        return;
    }
    session_.StartPacedSend(std::move(file));
}

// "receive NAME[ BINHEX]": the session writes the data that follows, up to SUB, into a
// new file of the download folder. The run ends after the command, so that the session's
// receive pump hands the data to the file and not to the screen.
void TermEmulator::HostReceive(std::string_view argument) {
    HostReceiveFile& receiveFile = session_.GetHostReceiveFile();
    receiveFile.Close();
    std::string_view nameText = TrimEnd(argument);
    const bool binHex = nameText.ends_with(kBinHexSuffix);
    if (binHex) {
        nameText = TrimEnd(nameText.substr(0, nameText.size() - kBinHexSuffix.size()));
    }
    const std::u16string name = DecodeText(nameText);
    auto file = std::make_unique<YFile>();
    if (!OpenHostFile(session_, name, true, *file)) {
        receiveFile.Fail();
        ReportHostCommandResult(false);
        return;
    }
    receiveFile.Begin(std::move(file), binHex);
    ReportHostCommandResult(true);
    stop_ = true;
}

// "endreceive": the size of the last received file, then "F" when its data was malformed
// or could not be written.
void TermEmulator::HostEndReceive() {
    const HostReceiveFile& receiveFile = session_.GetHostReceiveFile();
    const std::string text = std::to_string(receiveFile.GetLastByteCount()) + " bytes\r";
    session_.SendText(platform::ToUtf16(text, platform::CP_UTF8));
    ReportHostCommandResult(!receiveFile.HasError());
}
