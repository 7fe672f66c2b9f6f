// The session's side of its log: starting a log with the session's settings (asking for
// another file until one opens or the user cancels), the screen line the emulator
// completed, the received bytes of a raw log, and the states of the File menu's log
// commands.
#pragma once

#include <memory>
#include <span>

#include "foundation/strings.h"
#include "platform/types.h"
#include "terminal/session/log/session_log.h"

class TermScreen;

// The session's log settings.
struct SessionLogSettings {
    YUnicodeString connectMessage;     // "Custom Log Message Connect"
    YUnicodeString disconnectMessage;  // "Custom Log Message Disconnect"
    YUnicodeString eachLineMessage;    // "Custom Log Message Each Line"
    YUnicodeString hostName;           // the terminal connect configuration's host
    YUnicodeString sessionName;
    YUnicodeString fileName;        // the expanded "Log Filename"
    bool onlyCustom = false;        // "Log Only Custom"
    bool append = false;            // "Log Mode"
    bool raw = false;               // "Raw Log"
    bool prompt = false;            // "Log Prompt"
    bool multipleSessions = false;  // "Log Multiple Sessions"
};

// The most cells of a screen line that go to the log.
inline constexpr int kLogMaxLineCells = 1024;

// A new session log (File > Log Session, or at connect): configured with the settings'
// messages and opened with their flags, reporting errors. While opening fails the user is
// asked for another file; null when the user cancelled.
std::unique_ptr<SessionLog> StartSessionLog(const SessionLogSettings& settings,
                                            ILogFileNameStore& fileNameStore);
// A new Raw Log Session (File > Raw Log Session): unconfigured, raw, always asking for the
// file (and appending with "Log Multiple Sessions"); null when the user cancelled.
std::unique_ptr<SessionLog> StartRawSessionLog(const SessionLogSettings& settings,
                                               ILogFileNameStore& fileNameStore);

// The cursor line of the screen, when the log takes screen lines: its cells from column 0
// to the last used one (at most kLogMaxLineCells, never cutting a double-byte character),
// converted as a whole from the session's code page to the ANSI code page, then CR LF
// unless the line wraps into the next.
void LogScreenLine(SessionLog& log, const TermScreen& screen, platform::UINT codePage);
// Received bytes, unchanged, when the log is raw.
void LogReceivedBytes(SessionLog& log, std::span<const platform::BYTE> bytes);

struct LogMenuState {
    bool enabled = false;
    bool checked = false;
};
// Log Session: enabled unless locked or a Raw Log Session runs; checked while another log
// runs. Raw Log Session: enabled unless locked or another log runs; checked while a Raw
// Log Session runs.
LogMenuState GetLogSessionMenuState(const SessionLog* log, bool locked);
LogMenuState GetRawLogSessionMenuState(const SessionLog* log, bool locked);
