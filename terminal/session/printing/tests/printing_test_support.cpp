// Stand-ins for the printer streams' tests.
#include "terminal/session/printing/tests/printing_test_support.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "platform/printing/printer_defaults.h"
#include "platform/text.h"

namespace printing_test {

// Lets the tests watch what a printer stream does to its surroundings. The session notes each
// printer selection before passing it on, the connection collects written bytes under a lock and
// can refuse them for a while, and the installer puts a recording print back end in place for as
// long as it lives. PageRows then turns the recorded drawing commands back into lines of text.
int RecordingPrintSession::SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                                         int paperSource) {
    selections.push_back(platform::FromUtf16(name, platform::CP_UTF8) + " " +
                         std::to_string(orientation) + " " + std::to_string(paperSize) + " " +
                         std::to_string(paperSource));
    return platform::SelectPrinter(name, static_cast<platform::SHORT>(orientation),
                                   static_cast<platform::SHORT>(paperSize),
                                   static_cast<platform::SHORT>(paperSource));
}

int RecordingConnection::Write(const char* bytes, int count) {
    std::lock_guard guard(lock_);
    // A blocked connection takes nothing and says so with 0, leaving the bytes with the caller.
    if (blocked_) {
        return 0;
    }
    written_.append(bytes, static_cast<std::size_t>(count));
    changed_.notify_all();
    return count;
}

bool RecordingConnection::CanSend() {
    std::lock_guard guard(lock_);
    return !blocked_;
}

void RecordingConnection::WriteDiagnostic(int, const char16_t* format,
                                          std::initializer_list<const char16_t*> inserts) {
    std::lock_guard guard(lock_);
    std::u16string line = format;
    // Inserts are appended rather than formatted in: a format F with inserts a and b is kept as
    // "F|a|b".
    for (const char16_t* insert : inserts) {
        line += u"|";
        line += insert;
    }
    diagnostics_.push_back(line);
}

void RecordingConnection::SetBlocked(bool blocked) {
    {
        std::lock_guard guard(lock_);
        blocked_ = blocked;
    }
    // Done after the lock is released, because a notified sink may call Write or CanSend, which
    // take the same lock.
    if (!blocked) {
        NotifySinks();
    }
}

std::string RecordingConnection::WaitForWritten(std::size_t count) {
    std::unique_lock lock(lock_);
    // Gives up after 5 seconds and returns what has arrived, so a missing answer fails the
    // comparison instead of hanging the test. A count of 0 returns at once.
    changed_.wait_for(lock, std::chrono::seconds(5), [&] { return written_.size() >= count; });
    return written_;
}

std::vector<std::u16string> RecordingConnection::Diagnostics() {
    std::lock_guard guard(lock_);
    return diagnostics_;
}

InstalledRecordingPrinters::InstalledRecordingPrinters(std::vector<std::u16string> printers)
    : backend_(std::make_shared<platform::RecordingPrintBackend>(std::move(printers))),
      previous_(platform::SetPrintBackend(backend_)) {}

InstalledRecordingPrinters::~InstalledRecordingPrinters() {
    platform::SetPrintBackend(previous_);
}

std::map<int, std::u16string> PageRows(const std::vector<std::string>& lines) {
    // Lines of the form: text X,Y "C" font ...
    std::map<int, std::map<int, std::u16string>> cells;
    for (const std::string& line : lines) {
        int x = 0;
        int y = 0;
        int consumed = 0;
        // %n does not add to the result of sscanf, so 2 stands for both coordinates. consumed
        // stays 0 when the opening quote does not follow, and such lines are skipped along with
        // fills and lines.
        if (std::sscanf(line.c_str(), "text %d,%d \"%n", &x, &y, &consumed) != 2 || consumed == 0) {
            continue;
        }
        const std::size_t close = line.find('"', static_cast<std::size_t>(consumed));
        const std::string text = line.substr(static_cast<std::size_t>(consumed),
                                             close - static_cast<std::size_t>(consumed));
        // Keyed by y and then x, so the rows read from top to bottom and left to right whatever
        // order they were drawn in. Text drawn again at the same spot is appended, which makes
        // double drawing visible.
        cells[y][x] += platform::ToUtf16(text, platform::CP_UTF8);
    }
    std::map<int, std::u16string> rows;
    for (const auto& [y, row] : cells) {
        for (const auto& [x, text] : row) {
            rows[y] += text;
        }
    }
    return rows;
}

}  // namespace printing_test
