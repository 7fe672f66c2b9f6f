// Shared helpers of the session log's tests.
#include "terminal/session/log/tests/log_test_support.h"

#include "terminal/emulation/screen/term_line.h"
#include "terminal/session/log/session_log_control.h"

// Supplies the log tests with expected file contents, a constant time and a one-row source of
// screen lines. Each call of Line refills row 0 and passes the screen to LogScreenLine, so one
// LogTestScreen serves for a whole sequence of lines.
std::string ReadLogFixture(const std::string& name) {
    return ScratchFolder::ReadWholeFile(std::filesystem::path(ONDREL_SESSION_LOG_FIXTURES) / name);
}

void LogTestClock(platform::SYSTEMTIME* time) {
    *time = platform::SYSTEMTIME{};
    time->wYear = 2026;
    time->wMonth = 12;
    time->wDay = 15;
    time->wHour = 12;
    time->wMinute = 34;
    time->wSecond = 56;
    time->wMilliseconds = 789;
}

LogTestScreen::LogTestScreen(platform::UINT codePage)
    : screen_(3, 1500, 1500, 0, false, false), codePage_(codePage) {}

void LogTestScreen::Line(SessionLog& log, const std::string& bytes, bool wrapped,
                         std::u32string_view kept) {
    screen_.EraseInDisplay(2, true);
    screen_.MoveCursorTo(0, 0, false);
    screen_.PutRun(reinterpret_cast<const platform::BYTE*>(bytes.data()),
                   static_cast<int>(bytes.size()), 0);
    screen_.FlushRun();
    // Done after the bytes are put, so that they cannot overwrite these cells. For "caf?" with
    // kept {0, 0, 0, U+00E9}, only column 3 changes.
    for (std::size_t column = 0; column < kept.size(); ++column) {
        if (kept[column] != 0) {
            screen_.GetLine(0)->SetCodePoint(static_cast<int>(column), kept[column]);
        }
    }
    screen_.GetLine(0)->SetWrapped(wrapped);
    LogScreenLine(log, screen_, codePage_);
    if (wrapped) {
        log.ContinueLine();
    }
}
