// HostCommandChannel: collecting the command text and executing its commands.
#include "terminal/emulation/host_command_channel.h"

#include <memory>
#include <string>
#include <vector>

#include "foundation/report.h"
#include "foundation/text_file.h"
#include "platform/errors.h"
#include "platform/shell_launch.h"
#include "platform/text.h"
#include "terminal/emulation/control_bytes.h"
#include "terminal/emulation/download_folder.h"
#include "terminal/emulation/host_receive_file.h"
#include "terminal/emulation/host_text.h"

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
bool OpenHostFile(IDownloadFolder& downloads, const std::u16string& name, bool forWriting,
                  YFile& file) {
    const platform::DWORD error =
        OpenInDownloadFolder(downloads.GetDownloadFolder(), name, forWriting, file);
    if (error == platform::ERROR_INVALID_NAME || error == platform::ERROR_ACCESS_DENIED ||
        error == platform::ERROR_PATH_NOT_FOUND) {
        ReportMessage(kTopicWarn, error, name.c_str());
    }
    return error == platform::ERROR_SUCCESS;
}

}  // namespace

HostCommandChannel::HostCommandChannel(IHostLink& link, IHostCommandServices& services,
                                       IDownloadFolder& downloads, const EmulationOptions& options,
                                       const EmulationHost& host)
    : link_(link), services_(services), downloads_(downloads), options_(options), host_(host) {}

void HostCommandChannel::Open() {
    open_ = true;
    text_.clear();
}

void HostCommandChannel::Close() {
    open_ = false;
    text_.clear();
}

bool HostCommandChannel::TakeByte(int b, IEncodingTransformer& transformer) {
    // A text of the full cap still ends at its LF; one byte more drops it.
    if (b != control_bytes::LF &&
        static_cast<int>(text_.size()) >= SequenceParser::kMaxStringLength) {
        Close();
        return false;
    }
    if (b != control_bytes::LF) {
        text_ += static_cast<char>(b & 0xFF);
        return false;
    }
    std::string text;
    text.swap(text_);
    open_ = false;
    if (options_.executeEscapeSequence && text.starts_with("&B")) {
        return Execute(std::string_view{text}.substr(2), transformer);
    }
    return false;
}

// The command is recognised by its prefix, in this order; anything else goes to the
// connection.
bool HostCommandChannel::Execute(std::string_view command, IEncodingTransformer& transformer) {
    command = command.substr(0, command.find('\r'));
    if (command.empty()) {
        ReportResult(true);
        return false;
    }
    const auto decode = [&transformer](std::string_view text) {
        return DecodeHostText(transformer, text);
    };
    std::string_view argument;
    if (TakePrefix(command, "url ", argument)) {
        OpenUrl(decode(argument));
    } else if (TakePrefix(command, "open ", argument)) {
        OpenDocument(decode(argument));
    } else if (TakePrefix(command, "printer ", argument)) {
        SelectPrinter(decode(argument));
    } else if (TakePrefix(command, "shell ", argument)) {
        LaunchProgram(decode(argument));
    } else if (TakePrefix(command, "script ", argument)) {
        RunScript(decode(argument));
    } else if (TakePrefix(command, "version", argument)) {
        SendVersion();
    } else if (TakePrefix(command, "send ", argument)) {
        Send(decode(Trim(argument)));
    } else if (TakePrefix(command, "receive ", argument)) {
        return Receive(argument, transformer);
    } else if (TakePrefix(command, "endreceive", argument)) {
        EndReceive();
    } else {
        services_.PassHostCommand(command);
    }
    return false;
}

void HostCommandChannel::SendReply(std::string_view reply) {
    link_.SendReply(reply.data(), reply.size());
}

void HostCommandChannel::ReportResult(bool success) {
    if (!options_.suppressExecuteEscapeSequenceExitCodes) {
        SendReply(success ? "S" : "F");
    }
}

void HostCommandChannel::OpenUrl(const std::u16string& argument) {
    ReportResult(host_.app != nullptr && host_.app->OpenUrlInBrowser(argument));
}

void HostCommandChannel::OpenDocument(const std::u16string& argument) {
    // The shell's result: above 32 is success.
    ReportResult(host_.document != nullptr && host_.document->ShellOpen(argument) > 32);
}

void HostCommandChannel::SelectPrinter(const std::u16string& argument) {
    ReportResult(host_.app != nullptr &&
                 host_.app->SelectPrinter(argument, kHostPrinterOrientation, kHostPrinterPaperSize,
                                          kHostPrinterPaperSource) != 0);
}

// The text is split into the program and its arguments as the platform splits a command
// line; the program is started without a shell.
void HostCommandChannel::LaunchProgram(const std::u16string& argument) {
    const std::vector<std::u16string> arguments = platform::CommandLineToArgvW(argument);
    ReportResult(host_.app != nullptr && !arguments.empty() &&
                 host_.app->LaunchProgram(arguments) == platform::ERROR_SUCCESS);
}

void HostCommandChannel::RunScript(const std::u16string& argument) {
    if (host_.document == nullptr) {
        ReportResult(false);
        return;
    }
    host_.document->RunScript(argument);
    ReportResult(true);
}

void HostCommandChannel::SendVersion() {
    if (host_.app == nullptr) {
        ReportResult(false);
        return;
    }
    SendReply(host_.app->GetVersionText() + "\r");
    ReportResult(true);
}

// "send NAME": the file of the download folder goes to the session's paced sender, which
// types it to the host line by line and ends with SUB. Only a failure is answered.
void HostCommandChannel::Send(const std::u16string& name) {
    auto file = std::make_unique<YTextFile>();
    if (!OpenHostFile(downloads_, name, false, *file)) {
        ReportResult(false);
        return;
    }
    services_.StartPacedSend(std::move(file));
}

// "receive NAME[ BINHEX]": the session writes the data that follows, up to SUB, into a
// new file of the download folder. The run ends after the command, so that the session's
// receive pump hands the data to the file and not to the screen.
bool HostCommandChannel::Receive(std::string_view argument, IEncodingTransformer& transformer) {
    HostReceiveFile& receiveFile = services_.GetHostReceiveFile();
    receiveFile.Close();
    std::string_view nameText = TrimEnd(argument);
    const bool binHex = nameText.ends_with(kBinHexSuffix);
    if (binHex) {
        nameText = TrimEnd(nameText.substr(0, nameText.size() - kBinHexSuffix.size()));
    }
    const std::u16string name = DecodeHostText(transformer, nameText);
    auto file = std::make_unique<YFile>();
    if (!OpenHostFile(downloads_, name, true, *file)) {
        receiveFile.Fail();
        ReportResult(false);
        return false;
    }
    receiveFile.Begin(std::move(file), binHex);
    ReportResult(true);
    return true;
}

// "endreceive": the size of the last received file, then "F" when its data was malformed
// or could not be written.
void HostCommandChannel::EndReceive() {
    const HostReceiveFile& receiveFile = services_.GetHostReceiveFile();
    SendReply(std::to_string(receiveFile.GetLastByteCount()) + " bytes\r");
    ReportResult(!receiveFile.HasError());
}
