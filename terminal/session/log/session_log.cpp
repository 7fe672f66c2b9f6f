// The session log's file: opening, the file dialog, and the writes with their messages.
#include "terminal/session/log/session_log.h"

#include <array>
#include <string_view>

#include "foundation/path_variables.h"
#include "foundation/report.h"
#include "foundation_ui/file_dialog.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/framework/framework_messages.h"
#include "platform/framework/message_box.h"
#include "platform/time.h"
#include "terminal/session/log/log_file_name_store.h"

namespace {

// Takes one log file from opening to its last write. Open settles the name, through a save dialog
// if needed, and creates or extends the file. Write then puts a whole line together in a buffer
// and hands it to the file in one call. The connect and disconnect texts take the same path,
// marked by a flag that Write clears again. Configure has to run before Open if the dialog's
// proposal is to contain the host and session names.
constexpr const char16_t* kLogOpenFailedText = u"Unable to open log file: %1\n%2";
constexpr const char16_t* kLogWriteFailedText =
    u"Unable to write to log file: %1\n\t%2\nNo more data will be logged.";
constexpr const char16_t* kLogDialogTitle = u"Select Log File";
constexpr const char16_t* kLogDialogDefaultName = u"session.log";
constexpr const char16_t* kLogDialogFilter = u"Log Files (*.log)|*.log|All Files (*.*)|*.*||";

// The result points into the argument, so it must not outlive the string passed in.
const char16_t* LogNameOrNull(const YUnicodeString& name) {
    return name.IsEmpty() ? nullptr : static_cast<const char16_t*>(name);
}

}  // namespace

SessionLog::SessionLog(ILogFileNameStore& fileNameStore)
    : fileNameStore_(fileNameStore), clock_(platform::GetLocalTime) {}

void SessionLog::Configure(const YUnicodeString& connectMessage,
                           const YUnicodeString& disconnectMessage,
                           const YUnicodeString& eachLineMessage, const YUnicodeString& hostName,
                           const YUnicodeString& sessionName, bool onlyCustom) {
    connectMessage_ = connectMessage;
    disconnectMessage_ = disconnectMessage;
    eachLineMessage_ = eachLineMessage;
    hostName_ = hostName;
    sessionName_ = sessionName;
    onlyCustom_ = onlyCustom;
}

bool SessionLog::Open(const YUnicodeString& name, platform::DWORD flags, bool& cancelled,
                      bool reportErrors) {
    flags_ = flags;
    fileName_ = name;
    reportErrors_ = reportErrors;
    cancelled = false;
    const bool append = (flags & kLogAppend) != 0;
    platform::DWORD share = platform::FILE_SHARE_READ;
    // Both flags are needed to let other writers in: flags 0x9 share the file for writing and keep
    // its content, while 0x8 alone shares it for reading only and empties it below.
    if (append && (flags & kLogMultipleSessions) != 0) {
        share |= platform::FILE_SHARE_WRITE;
    }
    // The dialog changes fileName_ in place, so GetFileName and the failure messages name the file
    // really chosen.
    if ((fileName_.IsEmpty() || (flags & kLogPrompt) != 0) && !AskForFile(fileName_, cancelled)) {
        return false;
    }
    const platform::DWORD disposition = append ? platform::OPEN_ALWAYS : platform::CREATE_ALWAYS;
    if (!file_.Open(fileName_, platform::GENERIC_WRITE, share, disposition,
                    platform::FILE_ATTRIBUTE_NORMAL)) {
        // Read before the message box, which can overwrite the last error, and set again
        // afterwards for the caller.
        const platform::DWORD error = platform::GetLastError();
        if (reportErrors_) {
            ReportFailure(kLogOpenFailedText, error);
        }
        platform::SetLastError(error);
        return false;
    }
    return true;
}

bool SessionLog::AskForFile(YUnicodeString& name, bool& cancelled) {
    // Only an empty name is filled from the store; a name given together with kLogPrompt is
    // proposed unchanged. A stored %S.log becomes main.log for the session main.
    if (name.IsEmpty()) {
        platform::SYSTEMTIME now{};
        platform::GetSystemTime(&now);
        name = SubstituteVariables(fileNameStore_.GetLogFileName(), LogNameOrNull(hostName_),
                                   LogNameOrNull(sessionName_), &now);
    }
    YFileDialog dialog(false, kLogDialogDefaultName, kLogDialogTitle, u"", u"", name,
                       platform::OFN_HIDEREADONLY | platform::OFN_OVERWRITEPROMPT, kLogDialogFilter,
                       nullptr);
    if (dialog.DoModal() != platform::IDOK) {
        cancelled = true;
        return false;
    }
    const std::u16string& chosen = dialog.GetPathName();
    const YUnicodeString chosenName(chosen.data(), static_cast<int>(chosen.size()));
    // Accepting the proposal leaves the store alone. Otherwise a default such as %S.log would lose
    // its variable and turn into main.log for every later session.
    if (!PathMatches(name, chosenName, LogNameOrNull(hostName_), LogNameOrNull(sessionName_))) {
        fileNameStore_.SetLogFileName(chosenName);
    }
    // The file the user chose is the one opened, even when it differs from the proposal
    // only in letter case (another file on this system).
    name = chosenName;
    return true;
}

YString SessionLog::ExpandMessage(const YUnicodeString& message) const {
    platform::SYSTEMTIME now{};
    clock_(&now);
    return YString(
        SubstituteVariables(message, LogNameOrNull(hostName_), LogNameOrNull(sessionName_), &now));
}

void SessionLog::Write(const char* bytes, std::size_t count) {
    if (writeFailed_ || !file_.IsOpen()) {
        return;
    }
    line_.clear();
    // Custom texts get the each-line text too. With "> " as that text and onlyCustom_ set, a
    // screen line leaves just "> " and CR LF, while the connect text Hi gives "> Hi" and CR LF;
    // its line end comes from WriteCustomMessage, so none is added here.
    if (!eachLineMessage_.IsEmpty() && newLine_) {
        const YString prefix = ExpandMessage(eachLineMessage_);
        line_.append(static_cast<const char*>(prefix),
                     static_cast<std::size_t>(prefix.GetLength()));
        if (onlyCustom_ && !customMessage_) {
            line_ += "\r\n";
        }
    }
    // Set again after the test above, so ContinueLine holds for a single write and must be called
    // before each continued one.
    newLine_ = true;
    if (!onlyCustom_ || customMessage_) {
        line_.append(bytes, count);
    }
    customMessage_ = false;
    // With onlyCustom_ and no each-line text an ordinary line comes to nothing, and the file is
    // not touched.
    if (line_.empty()) {
        return;
    }
    platform::DWORD written = 0;
    // Writing at the end rather than at a kept position is what makes append mode work, and lets
    // sessions that share a file add after each other.
    if (!file_.WriteAt(line_.data(), static_cast<platform::DWORD>(line_.size()), YFile::kEndOfFile,
                       &written) ||
        written != line_.size()) {
        writeError_ = platform::GetLastError();
        // A short write counts as a failure even when the system gives no error; the substitute
        // keeps GetWriteError from returning 0 after a failed write.
        if (writeError_ == 0) {
            writeError_ = platform::ERROR_DISK_FULL;
        }
        // Set before the message box opens: its message loop can bring in further lines, which the
        // check at the top of Write then drops instead of raising more boxes.
        writeFailed_ = true;
        if (reportErrors_) {
            ReportFailure(kLogWriteFailedText, writeError_);
        }
    }
}

void SessionLog::WriteCustomMessage(const YUnicodeString& message) {
    // Leaves before the flag is raised; a flag left standing would let the next ordinary line
    // through as a custom one.
    if (message.IsEmpty()) {
        return;
    }
    customMessage_ = true;
    YString text = ExpandMessage(message);
    text += YString("\r\n");
    Write(static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength()));
}

void SessionLog::WriteConnectMessage() {
    WriteCustomMessage(connectMessage_);
}

void SessionLog::WriteDisconnectMessage() {
    WriteCustomMessage(disconnectMessage_);
}

void SessionLog::ReportFailure(const char16_t* format, platform::DWORD error) const {
    std::u16string systemText(YReportMessageParams(error).GetText());
    // System texts end in a line break, which would leave a blank line before the last sentence of
    // the write failure text.
    while (!systemText.empty() && (systemText.back() == u'\n' || systemText.back() == u'\r')) {
        systemText.pop_back();
    }
    const std::array<platform::FormatArg, 2> inserts{
        platform::FormatArg(static_cast<const char16_t*>(fileName_)),
        platform::FormatArg(systemText)};
    std::u16string text;
    platform::FormatMessageW(platform::FORMAT_MESSAGE_FROM_STRING, format, text, inserts);
    platform::AfxMessageBox(text, platform::MB_OK | platform::MB_ICONERROR);
}
