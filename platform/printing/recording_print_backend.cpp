// The recording back end of printing.
#include "platform/printing/recording_print_backend.h"

#include <algorithm>
#include <limits>

#include "platform/errors.h"
#include "platform/printing/printer_context.h"

namespace platform {

// Plays the print system in memory, so that what was printed can be looked at afterwards. The back
// end and its job writers hold this one state by shared pointer, so a writer can outlive the back
// end object. StartJob adds a job to the list and returns a writer that fills that same job,
// taking the lock for each call. Page contexts all draw into the one log, which AddPage empties
// into the job whose page ends.
struct RecordingPrintBackend::Shared {
    std::mutex lock;
    std::vector<PrinterModel> printers;
    std::vector<std::shared_ptr<RecordedPrintJob>> jobs;
    // The drawing of the page contexts made, moved into a job at the end of each page.
    std::shared_ptr<DrawingLog> drawing = std::make_shared<DrawingLog>();
    bool failStarts = false;
    // The largest value stands for no limit until FailWritesAfter sets one.
    std::size_t writeLimit = std::numeric_limits<std::size_t>::max();
    std::size_t written = 0;
};

namespace {

class RecordedJobWriter : public PrintJob {
public:
    RecordedJobWriter(std::shared_ptr<RecordingPrintBackend::Shared> shared,
                      std::shared_ptr<RecordedPrintJob> job)
        : shared_(std::move(shared)), job_(std::move(job)) {}

    bool Write(std::span<const BYTE> bytes) override {
        std::lock_guard guard(shared_->lock);
        // Subtracting avoids the overflow that adding the sizes could cause, and written never
        // passes writeLimit, so the difference is never negative. With a limit of 10 and 6
        // written, 4 more bytes are taken, but 5 fail and none of them is kept. The count runs
        // over all jobs together.
        if (bytes.size() > shared_->writeLimit - shared_->written) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        shared_->written += bytes.size();
        job_->data.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }

    bool AddPage(DrawingContext& /*page*/) override {
        std::lock_guard guard(shared_->lock);
        // The page argument is not needed, as the log is common to all contexts. For the same
        // reason, lines drawn on two contexts at once would land in whichever page ends first.
        job_->pages.push_back(std::move(shared_->drawing->lines));
        // A moved-from vector has no promised content, so it is emptied explicitly for the next
        // page.
        shared_->drawing->lines.clear();
        return true;
    }

    bool Finish() override {
        std::lock_guard guard(shared_->lock);
        job_->finished = true;
        return true;
    }

    void Abort() override {
        std::lock_guard guard(shared_->lock);
        job_->aborted = true;
    }

private:
    std::shared_ptr<RecordingPrintBackend::Shared> shared_;
    std::shared_ptr<RecordedPrintJob> job_;
};

}  // namespace

RecordingPrintBackend::RecordingPrintBackend(std::vector<std::u16string> printers)
    : shared_(std::make_shared<Shared>()) {
    for (std::u16string& name : printers) {
        shared_->printers.push_back(PrinterModel{std::move(name)});
    }
}

RecordingPrintBackend::RecordingPrintBackend(std::vector<PrinterModel> printers)
    : shared_(std::make_shared<Shared>()) {
    shared_->printers = std::move(printers);
}

std::u16string RecordingPrintBackend::DefaultPrinter() {
    std::lock_guard guard(shared_->lock);
    return shared_->printers.empty() ? std::u16string() : shared_->printers.front().name;
}

std::vector<std::u16string> RecordingPrintBackend::Printers() {
    std::lock_guard guard(shared_->lock);
    std::vector<std::u16string> names;
    for (const PrinterModel& printer : shared_->printers) {
        names.push_back(printer.name);
    }
    return names;
}

bool RecordingPrintBackend::HasPrinter(std::u16string_view name) {
    std::lock_guard guard(shared_->lock);
    return std::any_of(shared_->printers.begin(), shared_->printers.end(),
                       [name](const PrinterModel& printer) { return printer.name == name; });
}

PrinterModel RecordingPrintBackend::ModelOf(std::u16string_view name) {
    std::lock_guard guard(shared_->lock);
    for (const PrinterModel& printer : shared_->printers) {
        if (printer.name == name) {
            return printer;
        }
    }
    // An unknown name still gets a model, with the defaults for everything but the name;
    // HasPrinter is the call that tells whether the printer exists.
    return PrinterModel{std::u16string(name)};
}

std::unique_ptr<DrawingContext> RecordingPrintBackend::MakePageContext(const PageMetrics& page) {
    return MakeRecordingPageContext(shared_->drawing, page);
}

std::unique_ptr<PrintJob> RecordingPrintBackend::StartJob(std::u16string_view printer,
                                                          std::u16string_view document) {
    std::lock_guard guard(shared_->lock);
    // Refused before a job is made, so a failed start does not show up in Jobs.
    if (shared_->failStarts) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto job = std::make_shared<RecordedPrintJob>();
    job->printer = printer;
    job->document = document;
    shared_->jobs.push_back(job);
    return std::make_unique<RecordedJobWriter>(shared_, std::move(job));
}

std::vector<std::shared_ptr<RecordedPrintJob>> RecordingPrintBackend::Jobs() {
    std::lock_guard guard(shared_->lock);
    return shared_->jobs;
}

void RecordingPrintBackend::FailJobStarts(bool fail) {
    std::lock_guard guard(shared_->lock);
    shared_->failStarts = fail;
}

void RecordingPrintBackend::FailWritesAfter(std::size_t bytes) {
    std::lock_guard guard(shared_->lock);
    shared_->writeLimit = bytes;
    // The count starts again, so the limit covers the bytes written from this call on; a limit of
    // 0 lets only empty writes through.
    shared_->written = 0;
}

}  // namespace platform
