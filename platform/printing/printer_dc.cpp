// Printers' device contexts and their documents.
#include "platform/printing/printer_dc.h"

#include <atomic>
#include <memory>
#include <string>

#include "platform/drawing/gdi_contexts.h"
#include "platform/errors.h"
#include "platform/printing/printer_context.h"
#include "platform/printing/spooler.h"

namespace platform {
namespace {

// The document side of a printer's context, or null (ERROR_INVALID_HANDLE) for any other
// context.
PrinterPages* PrinterPagesOf(HDC dc) {
    // A cast sideways: PrinterContext derives from both a drawing context and PrinterPages, so
    // contexts of other kinds give null.
    auto* pages = dynamic_cast<PrinterPages*>(DrawingContextOf(dc));
    if (pages == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return pages;
}

int PrinterDcOutOfOrder() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
}

}  // namespace

// The new context keeps its back end and printer name, so its documents still go there after
// SetPrintBackend installs another.
HDC CreateDCW(const char16_t* /*driver*/, const char16_t* device, const char16_t* /*output*/,
              const DEVMODEW* mode) {
    std::shared_ptr<PrintBackend> backend = CurrentPrintBackend();
    const std::u16string printer = device != nullptr ? device : u"";
    if (printer.empty() || !backend->HasPrinter(printer)) {
        SetLastError(ERROR_INVALID_PRINTER_NAME);
        return nullptr;
    }
    PageMetrics page = backend->ModelOf(printer).PageFor(mode != nullptr ? mode->dmPaperSize : 0);
    // PageFor answers in portrait, so the paper is settled first and the turn comes last: 1700 x
    // 2200 becomes 2200 x 1700.
    if (mode != nullptr && mode->dmOrientation == DMORIENT_LANDSCAPE) {
        page = Landscape(page);
    }
    std::unique_ptr<DrawingContext> context = backend->MakePageContext(page);
    // Points into the object that context owns, so the fields below are set before it is handed
    // over.
    auto* pages = dynamic_cast<PrinterPages*>(context.get());
    if (pages == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    pages->backend = std::move(backend);
    pages->printer = printer;
    return AdoptDeviceContext(std::move(context));
}

int StartDocW(HDC dc, const DOCINFOW* info) {
    static std::atomic<int> lastJobNumber{0};
    PrinterPages* pages = PrinterPagesOf(dc);
    if (pages == nullptr) {
        return SP_ERROR;
    }
    // A context holds one document at a time; EndDoc or AbortDoc must come before the next.
    if (info == nullptr || pages->job) {
        return PrinterDcOutOfOrder();
    }
    // On failure job stays null, so StartDocW can be tried again.
    pages->job = pages->backend->StartJob(pages->printer,
                                          info->lpszDocName != nullptr ? info->lpszDocName : u"");
    if (!pages->job) {
        return SP_ERROR;
    }
    // Numbers start at 1 and run across all contexts of the process.
    return ++lastJobNumber;
}

int StartPage(HDC dc) {
    PrinterPages* pages = PrinterPagesOf(dc);
    if (pages == nullptr) {
        return SP_ERROR;
    }
    if (!pages->job || pages->pageOpen) {
        return PrinterDcOutOfOrder();
    }
    pages->pageOpen = true;
    return 1;
}

int EndPage(HDC dc) {
    PrinterPages* pages = PrinterPagesOf(dc);
    if (pages == nullptr) {
        return SP_ERROR;
    }
    if (!pages->pageOpen) {
        return PrinterDcOutOfOrder();
    }
    // Cleared before AddPage, so the page counts as closed even when it could not be taken.
    pages->pageOpen = false;
    return pages->job->AddPage(*DrawingContextOf(dc)) ? 1 : SP_ERROR;
}

int EndDoc(HDC dc) {
    PrinterPages* pages = PrinterPagesOf(dc);
    if (pages == nullptr) {
        return SP_ERROR;
    }
    if (!pages->job) {
        return PrinterDcOutOfOrder();
    }
    // A page still open is ended for the caller; if that fails, the whole job is abandoned and not
    // printed in part.
    if (pages->pageOpen && EndPage(dc) == SP_ERROR) {
        pages->job->Abort();
        pages->job.reset();
        return SP_ERROR;
    }
    // Taken out first, so the context is ready for another StartDocW whatever Finish answers.
    std::unique_ptr<PrintJob> job = std::move(pages->job);
    return job->Finish() ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc) {
    PrinterPages* pages = PrinterPagesOf(dc);
    if (pages == nullptr) {
        return SP_ERROR;
    }
    if (!pages->job) {
        return PrinterDcOutOfOrder();
    }
    pages->job->Abort();
    pages->job.reset();
    // Left true, it would make StartPage refuse the next document's first page.
    pages->pageOpen = false;
    return 1;
}

}  // namespace platform
