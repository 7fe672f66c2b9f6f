// A printer's device context: a drawing context of one of the drawing layer's back ends
// whose capabilities are those of a printer's page (resolution, sheet, margins, printable
// area), with the state of the document drawn on it (printer_dc.h drives it).
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/drawing/drawing_backends.h"
#include "platform/drawing/drawing_context.h"
#include "platform/printing/print_backend.h"

namespace platform {

// The document side of a printer's context: its printer, its job while a document is
// open, and whether a page is open. An unfinished job is abandoned with the context.
class PrinterPages {
public:
    explicit PrinterPages(const PageMetrics& page) : page_(page) {}
    virtual ~PrinterPages();

    const PageMetrics& Page() const { return page_; }
    // The device capability of the page, or `screen` for one the page does not change.
    int PageCaps(int index, int screen) const;

    std::shared_ptr<PrintBackend> backend;
    std::u16string printer;
    std::unique_ptr<PrintJob> job;
    bool pageOpen = false;

private:
    PageMetrics page_;
};

template <class Base>
class PrinterContext : public Base, public PrinterPages {
public:
    template <class... Arguments>
    explicit PrinterContext(const PageMetrics& page, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), PrinterPages(page) {}

    int DeviceCaps(int index) const override { return PageCaps(index, Base::DeviceCaps(index)); }
};

// A page of the recording back end: its drawing goes to the log.
std::unique_ptr<DrawingContext> MakeRecordingPageContext(std::shared_ptr<DrawingLog> log,
                                                         const PageMetrics& page);
// A page of the raster back end: white pixels of the printable area.
std::unique_ptr<DrawingContext> MakeRasterPageContext(const PageMetrics& page);

}  // namespace platform
