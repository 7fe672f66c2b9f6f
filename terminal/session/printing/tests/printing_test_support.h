// Stand-ins for the printer streams' tests: a session that records the printers the
// streams choose and what they report, a connection that records what it is sent, the
// recording print back end installed for a test, and the text that a recorded page shows.
// The received bytes are a StringReceiveSource.
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/printing/recording_print_backend.h"
#include "terminal/emulation/emulation_services.h"
#include "terminal/emulation/testing/string_receive_source.h"
#include "terminal/session/connection/term_stream.h"
#include "terminal/session/printing/print_session.h"

namespace printing_test {

class RecordingPrintSession : public IPrintSession {
public:
    PrintSettings GetPrintSettings() override { return settings; }
    // Records "NAME ORIENTATION PAPER-SIZE PAPER-SOURCE" and chooses the printer on the
    // print back end (no aliases).
    int SelectPrinter(std::u16string_view name, int orientation, int paperSize,
                      int paperSource) override;
    // Records the report's code and its text with the inserts.
    void ReportPrintFailure(const PrinterMessage& message,
                            const std::vector<std::u16string>& inserts) override {
        reports.push_back({message.code, FormatPrinterMessage(message, inserts)});
    }
    void ShowPrintMessage(std::u16string_view text) override { messages.emplace_back(text); }
    void ShowPrintStatus(std::u16string_view text) override { statuses.emplace_back(text); }
    void SetSelectionPause(bool paused) override { pauses.push_back(paused); }

    struct Report {
        platform::DWORD code;
        std::u16string text;
    };
    PrintSettings settings;
    std::vector<std::string> selections;
    std::vector<Report> reports;
    std::vector<std::u16string> messages;
    std::vector<std::u16string> statuses;
    std::vector<bool> pauses;
};

// A connection that records what is written to it from any thread, and takes nothing
// while it is blocked.
class RecordingConnection : public TermStream {
public:
    ~RecordingConnection() override { StopNotifications(); }
    void Disconnect() override {}
    bool Connect() override { return true; }
    int Write(const char* bytes, int count) override;
    bool IsWriteBlocked(int) override { return !CanSend(); }
    bool CanSend() override;
    void WriteDiagnostic(int level, const char16_t* format,
                         std::initializer_list<const char16_t*> inserts) override;

    // Blocks or unblocks; unblocking tells the observers.
    void SetBlocked(bool blocked);
    // Waits up to five seconds until the bytes written hold `count` bytes; what they hold.
    std::string WaitForWritten(std::size_t count);
    std::vector<std::u16string> Diagnostics();

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::string written_;
    bool blocked_ = false;
    std::vector<std::u16string> diagnostics_;
};

// Installs a recording back end with the given printers (the first the default) for the
// life of the object.
class InstalledRecordingPrinters {
public:
    explicit InstalledRecordingPrinters(std::vector<std::u16string> printers = {u"Laser"});
    ~InstalledRecordingPrinters();
    InstalledRecordingPrinters(const InstalledRecordingPrinters&) = delete;
    InstalledRecordingPrinters& operator=(const InstalledRecordingPrinters&) = delete;

    platform::RecordingPrintBackend& operator*() { return *backend_; }
    platform::RecordingPrintBackend* operator->() { return backend_.get(); }

private:
    std::shared_ptr<platform::RecordingPrintBackend> backend_;
    std::shared_ptr<platform::PrintBackend> previous_;
};

// The text a recorded page shows, row by row from the top: each row the characters drawn
// on it from left to right (keyed by the row's y). Every drawn character counts (a bold
// one twice).
std::map<int, std::u16string> PageRows(const std::vector<std::string>& lines);

}  // namespace printing_test
