// Starting session logs and feeding them.
#include "terminal/session/log/session_log_control.h"

#include <string>

#include "platform/text.h"
#include "terminal/emulation/screen/term_line.h"
#include "terminal/emulation/screen/term_screen.h"

namespace {

// Opens the log, and while that fails asks for another file, until it opens or the user
// cancels.
std::unique_ptr<SessionLog> OpenLogAskingAgain(std::unique_ptr<SessionLog> log,
                                               const YUnicodeString& fileName,
                                               platform::DWORD flags) {
    bool cancelled = false;
    bool opened = log->Open(fileName, flags, cancelled, true);
    while (!opened) {
        // Open returns false for a cancelled dialog and for a failed opening alike; only this
        // flag, reset by each Open, tells them apart.
        if (cancelled) {
            return nullptr;
        }
        // Without the added prompt flag a name that cannot be opened would fail again and again
        // with no way out. The retry starts from the original name; if that is empty, the stored
        // default is proposed, which may by now be the file just chosen.
        opened = log->Open(fileName, flags | kLogPrompt, cancelled, true);
    }
    return log;
}

// Cells 0..last of the line in the ANSI code page: converted as a whole, so that double-byte
// characters stay whole, with the characters the line keeps beyond its code page as
// themselves; bytes the code pages cannot convert are kept as they are.
std::string LogLineInAnsi(const TermLine& line, int last, platform::UINT codePage) {
    const std::string bytes = line.GetText(0, last);
    const platform::UINT ansi = platform::GetACP();
    // CP_ACP is an alias of the code page GetACP returns, so both count as the same. The stored
    // bytes then serve as they are, unless the line holds code points that they cannot express.
    const bool sameCodePage = codePage == platform::CP_ACP || codePage == ansi;
    if (bytes.empty() || (sameCodePage && !line.HasCodePoints())) {
        return bytes;
    }
    const std::u16string text = line.GetTextW(0, last, codePage);
    if (text.empty()) {
        return bytes;
    }
    return platform::FromUtf16(text, ansi);
}

}  // namespace

std::unique_ptr<SessionLog> StartSessionLog(const SessionLogSettings& settings,
                                            ILogFileNameStore& fileNameStore) {
    auto log = std::make_unique<SessionLog>(fileNameStore);
    // Has to precede opening, because the dialog's proposal is expanded with the host and session
    // names.
    log->Configure(settings.connectMessage, settings.disconnectMessage, settings.eachLineMessage,
                   settings.hostName, settings.sessionName, settings.onlyCustom);
    platform::DWORD flags = 0;
    flags |= settings.append ? kLogAppend : 0;
    flags |= settings.raw ? kLogRaw : 0;
    flags |= settings.prompt ? kLogPrompt : 0;
    flags |= settings.multipleSessions ? kLogMultipleSessions : 0;
    return OpenLogAskingAgain(std::move(log), settings.fileName, flags);
}

std::unique_ptr<SessionLog> StartRawSessionLog(const SessionLogSettings& settings,
                                               ILogFileNameStore& fileNameStore) {
    // Configure is not called for this log, so its custom texts are empty and Write passes the
    // received bytes on without additions.
    platform::DWORD flags = kLogRaw | kLogPrompt | kLogRawSession;
    if (settings.multipleSessions) {
        flags |= kLogMultipleSessions;
    }
    return OpenLogAskingAgain(std::make_unique<SessionLog>(fileNameStore), settings.fileName,
                              flags);
}

void LogScreenLine(SessionLog& log, const TermScreen& screen, platform::UINT codePage) {
    if (log.IsRaw()) {
        return;
    }
    // Takes the row the cursor is on now, so a completed line has to be logged before the cursor
    // leaves it.
    const TermLine* line = screen.GetLine(screen.GetCursorRow());
    if (line == nullptr) {
        return;
    }
    int count = line->GetLastUsedColumn() + 1;
    if (count > kLogMaxLineCells) {
        count = kLogMaxLineCells;
        int first = 0;
        int last = 0;
        // If a double-byte character covers cells 1023 and 1024, last is 1024, beyond the final
        // allowed index 1023; count drops to 1023 and the whole character is left out.
        line->GetDbcsCell(count - 1, codePage, first, last);
        if (last > count - 1) {
            count = first;
        }
    }
    // An empty row gives an empty text but still gets its CR LF below, so blank lines show in the
    // log.
    std::string text = count > 0 ? LogLineInAnsi(*line, count - 1, codePage) : "";
    if (!line->IsWrapped()) {
        text += "\r\n";
    }
    log.Write(text.data(), text.size());
}

void LogReceivedBytes(SessionLog& log, std::span<const platform::BYTE> bytes) {
    // The opposite test to the one in LogScreenLine, so a log takes either lines or bytes, not
    // both. Empty input is stopped here because Write would still put out an each-line text for
    // it.
    if (!log.IsRaw() || bytes.empty()) {
        return;
    }
    log.Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Judged by kLogRawSession, not kLogRaw: an ordinary log with raw output still belongs to this
// command. With a raw session running and nothing locked, this gives disabled and unchecked, and
// the function below enabled and checked.
LogMenuState GetLogSessionMenuState(const SessionLog* log, bool locked) {
    const bool rawSession = log != nullptr && log->IsRawSession();
    return LogMenuState{!locked && !rawSession, log != nullptr && !rawSession};
}

LogMenuState GetRawLogSessionMenuState(const SessionLog* log, bool locked) {
    const bool otherLog = log != nullptr && !log->IsRawSession();
    return LogMenuState{!locked && !otherLog, log != nullptr && log->IsRawSession()};
}
