// The process-wide trace file: free-form diagnostic lines for developers.
//
// Tracing is off until EnableTrace turns it on (what is traced, such as the characters a
// session receives, may hold secrets shown on a screen). The file is made on the first
// trace after that, new on every run: "<program>.trace.log" (the program's file name cut
// at its first '.') in the user's private runtime folder (platform/runtime_folder.h), made
// without following a link, with mode 0600, UTF-16LE with a byte-order mark. Each trace
// is one write of the formatted text, unchanged (callers end their formats with LF).
// Write errors are ignored; the file closes when the process ends.
#pragma once

#include "foundation/strings.h"

void EnableTrace(bool enabled);
bool IsTraceEnabled();

// The trace file's path once it is open, else empty.
YUnicodeString GetTraceFilePath();

void WriteTrace(const YUnicodeString& text);

template <class... Args>
void Trace(const char16_t* format, const Args&... args) {
    if (!IsTraceEnabled()) {
        return;
    }
    YUnicodeString text;
    text.Format(format, args...);
    WriteTrace(text);
}
