// The back ends of printing: where a print job's bytes and pages go.
//
// A print job is either raw (bytes written through the spooler, spooler.h) or drawn (pages
// drawn on a printer's device context, printer_dc.h). A printer's model (ModelOf) is its
// page (resolution, sheet and unprintable strips in portrait) and the paper sizes and
// sources it offers; the file back end gives every printer the same fixed page
// (kPrinterPage), so that layouts are the same on every machine, with the paper of the
// print system's printer (CUPS: lpoptions), and tests configure printers of their own in
// the recording back end.
//
// Two back ends exist: the file back end (file_print_backend.h), installed unless another
// is, and the recording back end for tests (recording_print_backend.h). SetPrintBackend
// installs one for the whole process; calls in progress keep the one they started with.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/drawing_context.h"
#include "platform/printing/paper.h"
#include "platform/types.h"

namespace platform {

// A printer's page in device units (dots): its resolution, the sheet, the unprintable
// margin at the left and top, and the printable area that drawing covers (its origin is
// the printable area's top-left corner).
struct PageMetrics {
    int dotsPerInch;
    int physicalWidth;
    int physicalHeight;
    int offsetX;
    int offsetY;
    int printableWidth;
    int printableHeight;
};

// US Letter at 200 dots per inch with a quarter-inch margin all round.
inline constexpr PageMetrics kPrinterPage{200, 1700, 2200, 50, 50, 1600, 2100};

// The page turned a quarter: the sheet's and printable area's width and height, and the
// unprintable strips at the left and top, change places.
constexpr PageMetrics Landscape(const PageMetrics& page) {
    return PageMetrics{page.dotsPerInch, page.physicalHeight,  page.physicalWidth, page.offsetY,
                       page.offsetX,     page.printableHeight, page.printableWidth};
}

// The page put on another paper size: the same resolution and unprintable strips on that
// paper's sheet; the page unchanged when the paper's sheet is not known.
PageMetrics PageOnPaper(const PageMetrics& page, SHORT paperSize);

// A printer of a back end: its name, its page in portrait on its own paper size, and the
// paper sizes and sources it offers.
struct PrinterModel {
    std::u16string name;
    PageMetrics page = kPrinterPage;
    SHORT paperSize = DMPAPER_LETTER;
    std::vector<PaperChoice> paperSizes = StandardPaperSizes();
    std::vector<PaperChoice> paperSources = StandardPaperSources();

    // The page on the given paper size: `page` on the printer's own paper or on one it
    // does not offer, else PageOnPaper.
    PageMetrics PageFor(SHORT paper) const;
};

// One job on one printer. Calls come from one thread at a time (the spooler and the
// device contexts serialise them).
class PrintJob {
public:
    virtual ~PrintJob() = default;

    // Appends raw bytes; false with the last error when they were not all taken.
    virtual bool Write(std::span<const BYTE> bytes) = 0;
    // Takes a drawn page: the context the page was drawn on (a printer context of this
    // back end, printer_context.h), which is blank again afterwards.
    virtual bool AddPage(DrawingContext& page) = 0;
    // Ends the job, which then prints; false with the last error when it could not.
    virtual bool Finish() = 0;
    // Abandons the job: nothing prints.
    virtual void Abort() = 0;
};

class PrintBackend {
public:
    virtual ~PrintBackend() = default;

    // The system's default printer; empty when there is none.
    virtual std::u16string DefaultPrinter() = 0;
    // The printers to offer a person, the default one first.
    virtual std::vector<std::u16string> Printers() = 0;
    // True when a printer of that name can be opened.
    virtual bool HasPrinter(std::u16string_view name) = 0;
    // The model of a printer that HasPrinter accepts.
    virtual PrinterModel ModelOf(std::u16string_view name) = 0;
    // A blank page of the given metrics to draw a drawn job on.
    virtual std::unique_ptr<DrawingContext> MakePageContext(const PageMetrics& page) = 0;
    // A new job named `document` on the printer; null with the last error.
    virtual std::unique_ptr<PrintJob> StartJob(std::u16string_view printer,
                                               std::u16string_view document) = 0;
};

// Installs the back end for the process and returns the one before it; null installs the
// file back end on the default spool folder again.
std::shared_ptr<PrintBackend> SetPrintBackend(std::shared_ptr<PrintBackend> backend);
// The installed back end (the file back end unless another was installed).
std::shared_ptr<PrintBackend> CurrentPrintBackend();

}  // namespace platform
