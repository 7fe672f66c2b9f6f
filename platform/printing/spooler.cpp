// The spooler's printers and their raw documents.
#include "platform/printing/spooler.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <span>
#include <string>

#include "platform/errors.h"
#include "platform/printing/print_backend.h"

namespace platform {
namespace {

// An open printer: the back end it was opened on, and its document while one is open.
class SpooledPrinter : public KernelObject {
public:
    SpooledPrinter(std::shared_ptr<PrintBackend> backend, std::u16string name)
        : backend(std::move(backend)), name(std::move(name)) {}
    ~SpooledPrinter() override {
        // EndDocPrinter moves the job out before finishing it, so a job found here was never
        // ended.
        if (job) {
            job->Abort();
        }
    }

    // Guards job and pageOpen; backend and name are set by the constructor and only read
    // afterwards.
    std::mutex lock;
    // Held for the life of the handle, so its documents go to the back end it was opened on even
    // after another one is installed.
    std::shared_ptr<PrintBackend> backend;
    std::u16string name;
    std::unique_ptr<PrintJob> job;
    bool pageOpen = false;
};

// The printer a handle names; null (with ERROR_INVALID_HANDLE) for any other handle.
std::shared_ptr<SpooledPrinter> SpoolerPrinterOf(HANDLE printer) {
    return LookupHandleAs<SpooledPrinter>(printer);
}

BOOL SpoolerOutOfOrder() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

}  // namespace

BOOL GetDefaultPrinterW(char16_t* buffer, DWORD* size) {
    if (size == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::u16string name = CurrentPrintBackend()->DefaultPrinter();
    if (name.empty()) {
        *size = 0;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    // The terminating zero counts: "Laser" needs 6.
    const DWORD needed = static_cast<DWORD>(name.size() + 1);
    // Read before the needed size overwrites it, since the same variable carries both.
    const DWORD room = *size;
    *size = needed;
    if (buffer == nullptr || room < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::copy(name.c_str(), name.c_str() + needed, buffer);
    return TRUE;
}

BOOL OpenPrinterW(const char16_t* printerName, HANDLE* printer, const void* /*defaults*/) {
    if (printer == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *printer = nullptr;
    std::shared_ptr<PrintBackend> backend = CurrentPrintBackend();
    // A null name becomes an empty one, which the next check refuses.
    const std::u16string name = printerName != nullptr ? printerName : u"";
    if (name.empty() || !backend->HasPrinter(name)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return FALSE;
    }
    *printer = InsertHandle(std::make_shared<SpooledPrinter>(std::move(backend), name));
    return TRUE;
}

DWORD StartDocPrinterW(HANDLE printer, DWORD level, const DOC_INFO_1W* info) {
    // Numbers run across all printers of the process, from 1. The counter is atomic because each
    // printer has its own lock, and it moves only after a job has started, so a failed start uses
    // up no number.
    static std::atomic<DWORD> lastJobNumber{0};
    std::shared_ptr<SpooledPrinter> open = SpoolerPrinterOf(printer);
    if (!open) {
        return 0;
    }
    if (level != 1 || info == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::lock_guard guard(open->lock);
    if (open->job) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    open->job =
        open->backend->StartJob(open->name, info->pDocName != nullptr ? info->pDocName : u"");
    if (!open->job) {
        return 0;
    }
    return ++lastJobNumber;
}

BOOL StartPagePrinter(HANDLE printer) {
    std::shared_ptr<SpooledPrinter> open = SpoolerPrinterOf(printer);
    if (!open) {
        return FALSE;
    }
    std::lock_guard guard(open->lock);
    // A page needs an open document, and pages do not nest.
    if (!open->job || open->pageOpen) {
        return SpoolerOutOfOrder();
    }
    open->pageOpen = true;
    return TRUE;
}

BOOL WritePrinter(HANDLE printer, const void* bytes, DWORD count, DWORD* written) {
    if (written != nullptr) {
        *written = 0;
    }
    std::shared_ptr<SpooledPrinter> open = SpoolerPrinterOf(printer);
    if (!open) {
        return FALSE;
    }
    // Null bytes with a count of 0 are allowed and reach the job as an empty write.
    if (bytes == nullptr && count > 0) {
        return SpoolerOutOfOrder();
    }
    std::lock_guard guard(open->lock);
    // Only a document is required, so bytes may also be written outside a page.
    if (!open->job) {
        return SpoolerOutOfOrder();
    }
    if (!open->job->Write(std::span(static_cast<const BYTE*>(bytes), count))) {
        return FALSE;
    }
    if (written != nullptr) {
        *written = count;
    }
    return TRUE;
}

BOOL EndPagePrinter(HANDLE printer) {
    std::shared_ptr<SpooledPrinter> open = SpoolerPrinterOf(printer);
    if (!open) {
        return FALSE;
    }
    std::lock_guard guard(open->lock);
    // No separate check for a document is needed: pageOpen is set only while a job is open, and
    // EndDocPrinter clears it.
    if (!open->pageOpen) {
        return SpoolerOutOfOrder();
    }
    open->pageOpen = false;
    return TRUE;
}

BOOL EndDocPrinter(HANDLE printer) {
    std::shared_ptr<SpooledPrinter> open = SpoolerPrinterOf(printer);
    if (!open) {
        return FALSE;
    }
    std::lock_guard guard(open->lock);
    if (!open->job) {
        return SpoolerOutOfOrder();
    }
    // Moved out before Finish, so the document is over even when finishing fails: the handle can
    // start another one, and the destructor will not abort this one.
    std::unique_ptr<PrintJob> job = std::move(open->job);
    // A page left open ends with its document, so the next document can start its first page.
    open->pageOpen = false;
    return job->Finish() ? TRUE : FALSE;
}

BOOL ClosePrinter(HANDLE printer) {
    // Checked first so that a handle of another kind is refused here rather than closed by
    // CloseHandle.
    if (!SpoolerPrinterOf(printer)) {
        return FALSE;
    }
    return CloseHandle(printer);
}

}  // namespace platform
