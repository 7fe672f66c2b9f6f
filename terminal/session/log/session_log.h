// SessionLog: writes what a session shows (its screen lines) or what it receives (the raw
// bytes) to a log file, with custom texts at connect, at disconnect and before each line.
//
// Each Write is one logical line: the each-line message (expanded at the moment of
// writing) goes before it, unless the previous write was a screen line that wrapped into
// this one (ContinueLine). With "Log Only Custom" only the custom texts are written: the
// each-line message, followed by CR LF, stands for each line. Messages expand environment
// variables, the date and time tokens (local time), %S (session) and %H (host).
//
// Opening asks the user for the file (a "Select Log File" save dialog) when told to or
// when no name is given; a chosen file that is not what the name expands to is stored as
// the program's default log file name. The file is shared for reading, and for writing
// too when appending with "Log Multiple Sessions", so several sessions can append to one
// file while any other second writer is refused with the system's sharing error.
//
// The first failed write stops the log for good: nothing is written afterwards, and the
// failure is reported once (a message box when reporting errors; HasWriteFailed and
// GetWriteError for the holder either way).
#pragma once

#include <cstddef>
#include <string>

#include "foundation/file.h"
#include "foundation/strings.h"
#include "platform/types.h"

class ILogFileNameStore;

// The flags of SessionLog::Open.
inline constexpr platform::DWORD kLogAppend = 0x1;            // "Log Mode": append
inline constexpr platform::DWORD kLogRaw = 0x2;               // "Raw Log": received bytes
inline constexpr platform::DWORD kLogPrompt = 0x4;            // "Log Prompt": ask for the file
inline constexpr platform::DWORD kLogMultipleSessions = 0x8;  // "Log Multiple Sessions"
inline constexpr platform::DWORD kLogRawSession = 0x10000;    // a Raw Log Session

class SessionLog {
public:
    // The local time of a message's tokens; replaceable for tests.
    using Clock = void (*)(platform::SYSTEMTIME* time);

    // The store keeps the default log file name (used when asking for a file).
    explicit SessionLog(ILogFileNameStore& fileNameStore);
    SessionLog(const SessionLog&) = delete;
    SessionLog& operator=(const SessionLog&) = delete;

    void Configure(const YUnicodeString& connectMessage, const YUnicodeString& disconnectMessage,
                   const YUnicodeString& eachLineMessage, const YUnicodeString& hostName,
                   const YUnicodeString& sessionName, bool onlyCustom);
    void SetClock(Clock clock) { clock_ = clock; }

    // Opens the file (see above). False when the user cancelled the dialog (cancelled set)
    // or the file cannot be opened (reported in a message box with reportErrors).
    bool Open(const YUnicodeString& name, platform::DWORD flags, bool& cancelled,
              bool reportErrors);

    // Writes one logical line (see above).
    void Write(const char* bytes, std::size_t count);
    // The connect or disconnect message, when set, with CR LF, as a write of its own.
    void WriteConnectMessage();
    void WriteDisconnectMessage();
    // The next write continues a wrapped line: no each-line message before it.
    void ContinueLine() { newLine_ = false; }

    platform::DWORD GetFlags() const { return flags_; }
    bool IsRaw() const { return (flags_ & kLogRaw) != 0; }
    bool IsRawSession() const { return (flags_ & kLogRawSession) != 0; }
    const YUnicodeString& GetFileName() const { return fileName_; }
    bool HasWriteFailed() const { return writeFailed_; }
    // The system error of the failed write, or 0.
    platform::DWORD GetWriteError() const { return writeError_; }

private:
    bool AskForFile(YUnicodeString& name, bool& cancelled);
    void WriteCustomMessage(const YUnicodeString& message);
    YString ExpandMessage(const YUnicodeString& message) const;
    void ReportFailure(const char16_t* format, platform::DWORD error) const;

    ILogFileNameStore& fileNameStore_;
    Clock clock_;
    platform::DWORD flags_ = 0;
    YFile file_;
    std::string line_;
    YUnicodeString fileName_;
    YUnicodeString connectMessage_;
    YUnicodeString disconnectMessage_;
    YUnicodeString eachLineMessage_;
    YUnicodeString hostName_;
    YUnicodeString sessionName_;
    platform::DWORD writeError_ = 0;
    bool writeFailed_ = false;
    bool reportErrors_ = true;
    bool customMessage_ = false;
    bool onlyCustom_ = false;
    bool newLine_ = true;
};
