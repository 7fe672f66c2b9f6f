// What the session log's tests share besides the prompts and folders of
// scripted_prompts.h: a memory store of the default log file name, the fixtures, a fixed
// clock, and a screen that logs lines as the emulator does.
#pragma once

#include <string>

#include "platform/types.h"
#include "terminal/emulation/screen/term_screen.h"
#include "terminal/scripting/tests/scripted_prompts.h"
#include "terminal/session/log/log_file_name_store.h"
#include "terminal/session/log/session_log.h"

// Reads a fixture file whole.
std::string ReadLogFixture(const std::string& name);

class MemoryLogFileNameStore : public ILogFileNameStore {
public:
    YUnicodeString GetLogFileName() override { return value; }
    void SetLogFileName(const YUnicodeString& name) override {
        value = name;
        ++sets;
    }

    YUnicodeString value;
    int sets = 0;
};

// 2026-12-15 12:34:56.789
void LogTestClock(platform::SYSTEMTIME* time);

// A screen of 3 rows and 1500 columns that writes its lines into a log as the emulator
// does: the cursor line is logged at its end, and a wrapped one is continued.
class LogTestScreen {
public:
    explicit LogTestScreen(platform::UINT codePage = 1252);
    // Writes the bytes on a fresh cursor line and logs it; the first cells keep the code
    // points of `kept` that are not 0 (characters beyond the code page).
    void Line(SessionLog& log, const std::string& bytes, bool wrapped = false,
              std::u32string_view kept = {});

private:
    TermScreen screen_;
    platform::UINT codePage_;
};
