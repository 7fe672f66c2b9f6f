// The trace file: made on first use in the user's private folder, written in UTF-16LE.
#include "foundation/trace.h"

#include <atomic>
#include <mutex>
#include <string>

#include "foundation/file.h"
#include "foundation/folders.h"
#include "foundation/paths.h"
#include "platform/files.h"
#include "platform/private_file.h"
#include "platform/runtime_folder.h"
#include "platform/text.h"

using namespace platform;

namespace {

// Appends text as UTF-16LE to one log file per process, created when first needed. WriteTrace
// checks the enabled flag, gets the handle from OpenTraceFile and hands both to Write. All state
// sits in one function-local static: the mutex covers the opening and the path, while the atomic
// flag is read without it. Writing happens after the mutex is released.
struct TraceFile {
    std::atomic<bool> enabled{false};
    std::mutex lock;  // guards the opening
    bool tried = false;
    HANDLE handle = INVALID_HANDLE_VALUE;
    YUnicodeString path;
};

TraceFile& TraceState() {
    static TraceFile trace;
    return trace;
}

void Write(HANDLE file, const std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        // Low byte first whatever the host's byte order, so U+FEFF becomes FF FE.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// The trace file's handle, made on the first call; INVALID_HANDLE_VALUE when it cannot be.
HANDLE OpenTraceFile(TraceFile& trace) {
    std::lock_guard guard(trace.lock);
    if (trace.tried) {
        return trace.handle;
    }
    // Set before the attempt, so after a failure later calls return the invalid handle at once
    // instead of trying again.
    trace.tried = true;
    std::string folder;
    if (!GetRuntimeFolder(&folder)) {
        return INVALID_HANDLE_VALUE;
    }
    YUnicodeString program;
    SplitParent(GetModuleFileNamePath(), program);
    // The first dot counts, not the last: "app.v2.exe" gives "app.trace.log".
    const int dot = program.Find(u'.');
    if (dot >= 0) {
        program = program.Left(dot);
    }
    program.Append(u".trace.log");
    const std::u16string wideFolder = ToUtf16(folder, CP_UTF8);
    const YUnicodeString path = CombinePath(ToYUnicodeString(wideFolder), program);
    const HANDLE file = CreatePrivateFileW(path);
    if (file == INVALID_HANDLE_VALUE) {
        return file;
    }
    // Written while the mutex is still held and before the handle is stored, so no other thread's
    // text can come ahead of the byte-order mark.
    Write(file, u"\uFEFF");
    trace.path = path;
    trace.handle = file;
    return file;
}

}  // namespace

void EnableTrace(bool enabled) {
    TraceState().enabled = enabled;
}

bool IsTraceEnabled() {
    return TraceState().enabled;
}

YUnicodeString GetTraceFilePath() {
    TraceFile& trace = TraceState();
    std::lock_guard guard(trace.lock);
    return trace.path;
}

void WriteTrace(const YUnicodeString& text) {
    TraceFile& trace = TraceState();
    if (!trace.enabled) {
        return;
    }
    const HANDLE file = OpenTraceFile(trace);
    if (file != INVALID_HANDLE_VALUE) {
        Write(file, ToU16View(text));
    }
}
