// The recording back end of printing, for tests: jobs are kept in memory, raw bytes as
// they were written and drawn pages as the drawing log lines of each page
// (drawing_backends.h), and the back end fails on demand.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/drawing/drawing_backends.h"
#include "platform/printing/print_backend.h"

namespace platform {

struct RecordedPrintJob {
    std::u16string printer;
    std::u16string document;
    // The raw bytes written.
    std::string data;
    // The log lines of each drawn page.
    std::vector<std::vector<std::string>> pages;
    bool finished = false;
    bool aborted = false;
};

class RecordingPrintBackend : public PrintBackend {
public:
    // The printers that exist, each with the page kPrinterPage and the standard paper sizes
    // and sources, or with their own models; the first is the default printer (none when empty).
    explicit RecordingPrintBackend(std::vector<std::u16string> printers);
    explicit RecordingPrintBackend(std::vector<PrinterModel> printers);

    std::u16string DefaultPrinter() override;
    std::vector<std::u16string> Printers() override;
    bool HasPrinter(std::u16string_view name) override;
    PrinterModel ModelOf(std::u16string_view name) override;
    std::unique_ptr<DrawingContext> MakePageContext(const PageMetrics& page) override;
    std::unique_ptr<PrintJob> StartJob(std::u16string_view printer,
                                       std::u16string_view document) override;

    // The jobs started so far, in order (shared with the jobs, which fill them).
    std::vector<std::shared_ptr<RecordedPrintJob>> Jobs();

    // Failures on demand: starting a job, and writing more than the given number of bytes
    // in all (a write that would pass it takes nothing and fails with ERROR_WRITE_FAULT).
    void FailJobStarts(bool fail);
    void FailWritesAfter(std::size_t bytes);

    // The back end's state, shared with its jobs.
    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
